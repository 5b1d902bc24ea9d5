// Sends one numbered command with a text to the running client through NudgeCom2, as a web page's
// script would, and prints what the client answered.
//   cscript //nologo nudge.js ID TEXT
var id = parseInt(WScript.Arguments(0), 10);
var text = WScript.Arguments(1);
try {
  var nudge = new ActiveXObject("NudgeCom2.NudgeComand2");
  WScript.Echo("IsBrowserOnAdvanced() = " + nudge.IsBrowserOnAdvanced());
  var reply = nudge.Execute(id, text, 5000);
  WScript.Echo("Execute(" + id + ", \"" + text + "\", 5000) = \"" + reply + "\"");
} catch (e) {
  WScript.Echo("error 0x" + (e.number >>> 0).toString(16) + " " + e.description);
}
