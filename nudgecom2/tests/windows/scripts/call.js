// Calls one method of NudgeCom2.NudgeComand2 as a web page or script would, and prints the outcome:
//   cscript //nologo call.js METHOD [ARG...]     ARG: n:NUMBER, s:TEXT or null
// prints "ok <type> [<value>]" or "error 0x<HRESULT>".
var args = [];
for (var i = 1; i < WScript.Arguments.length; i++) {
  var a = WScript.Arguments(i);
  if (a == "null") args.push(null);
  else if (a.substr(0, 2) == "n:") args.push(parseInt(a.substr(2), 10));
  else if (a.substr(0, 2) == "s:") args.push(a.substr(2));
  else throw new Error("bad argument " + a);
}
var method = WScript.Arguments(0);
try {
  var nudge = new ActiveXObject("NudgeCom2.NudgeComand2");
  var result;
  switch (args.length) {
    case 0: result = nudge[method](); break;
    case 2: result = nudge[method](args[0], args[1]); break;
    case 3: result = nudge[method](args[0], args[1], args[2]); break;
    default: throw new Error("bad argument count");
  }
  WScript.Echo("ok " + typeof result + (result === undefined ? "" : " " + result));
} catch (e) {
  WScript.Echo("error 0x" + (e.number >>> 0).toString(16));
}
