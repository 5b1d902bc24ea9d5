#include "StandinOptions.h"

#include <cstdlib>

namespace standin {
namespace {

bool ParseNumber(const std::string& text, int base, std::uint32_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const unsigned long parsed = std::strtoul(text.c_str(), &end, base);
  if (*end != '\0') return false;
  value = static_cast<std::uint32_t>(parsed);
  return true;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string::npos ? text.size() : comma;
    if (end > start) items.push_back(text.substr(start, end - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

bool ParseWindowList(const std::string& text, bool& basic, bool& advanced, bool& communicator) {
  basic = advanced = communicator = false;
  if (text == "none") return true;
  for (const std::string& item : SplitList(text)) {
    if (item == "basic") basic = true;
    else if (item == "advanced") advanced = true;
    else if (item == "communicator") communicator = true;
    else return false;
  }
  return true;
}

bool ParseCodes(const std::string& text, std::set<std::uint32_t>& codes) {
  codes.clear();
  for (const std::string& item : SplitList(text)) {
    std::uint32_t code = 0;
    if (!ParseNumber(item, 16, code)) return false;
    codes.insert(code);
  }
  return true;
}

bool ParseCommandMode(const std::string& text, Options& options) {
  if (text == "echo") options.commandMode = CommandMode::Echo;
  else if (text == "clear") options.commandMode = CommandMode::Clear;
  else if (text == "ignore") options.commandMode = CommandMode::Ignore;
  else if (text == "fill") options.commandMode = CommandMode::Fill;
  else if (text == "fill-block") options.commandMode = CommandMode::FillBlock;
  else if (text == "measure") options.commandMode = CommandMode::Measure;
  else if (text.rfind("reply:", 0) == 0) {
    options.commandMode = CommandMode::Reply;
    options.replyText = text.substr(6);
  } else if (text.rfind("hang:", 0) == 0) {
    options.commandMode = CommandMode::Hang;
    std::uint32_t ms = 0;
    if (!ParseNumber(text.substr(5), 10, ms)) return false;
    options.hangMs = ms;
  } else {
    return false;
  }
  return true;
}

bool ParseQueryAnswer(const std::string& text, QueryAnswer& answer) {
  if (text == "self") answer = QueryAnswer::Self;
  else if (text == "zero") answer = QueryAnswer::Zero;
  else if (text == "dead") answer = QueryAnswer::Dead;
  else if (text == "other") answer = QueryAnswer::Other;
  else return false;
  return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  bool publishGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (i + 1 >= args.size()) {
      error = "missing value for " + name;
      return false;
    }
    const std::string& value = args[++i];
    bool ok = true;
    if (name == "--windows") ok = ParseWindowList(value, options.basic, options.advanced, options.communicator);
    else if (name == "--publish") {
      publishGiven = true;
      ok = ParseWindowList(value, options.publishBasic, options.publishAdvanced, options.publishCommunicator);
    } else if (name == "--publish-delay") ok = ParseNumber(value, 10, options.publishDelayMs);
    else if (name == "--basic-codes") ok = ParseCodes(value, options.basicCodes);
    else if (name == "--advanced-codes") ok = ParseCodes(value, options.advancedCodes);
    else if (name == "--query-answer") ok = ParseQueryAnswer(value, options.queryAnswer);
    else if (name == "--query-delay") ok = ParseNumber(value, 10, options.queryDelayMs);
    else if (name == "--confirm-answer") ok = ParseNumber(value, 16, options.confirmAnswer);
    else if (name == "--communicator-confirm-answer") ok = ParseNumber(value, 16, options.communicatorConfirmAnswer);
    else if (name == "--command") ok = ParseCommandMode(value, options);
    else if (name == "--availability-hang") ok = ParseNumber(value, 10, options.availabilityHangMs);
    else if (name == "--journal") options.journalPath = value;
    else if (name == "--ready") options.readyPath = value;
    else if (name == "--lifetime") ok = ParseNumber(value, 10, options.lifetimeMs);
    else {
      error = "unknown option " + name;
      return false;
    }
    if (!ok) {
      error = "bad value for " + name + ": " + value;
      return false;
    }
  }
  if (!publishGiven) {
    options.publishBasic = options.basic;
    options.publishAdvanced = options.advanced;
    options.publishCommunicator = options.communicator;
  }
  return true;
}

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> args;
  std::string current;
  bool inQuotes = false, any = false;
  for (char c : text) {
    if (c == '"') {
      inQuotes = !inQuotes;
      any = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (any) args.push_back(current);
      current.clear();
      any = false;
    } else {
      current.push_back(c);
      any = true;
    }
  }
  if (any) args.push_back(current);
  return args;
}

}  // namespace standin
