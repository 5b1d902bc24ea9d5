#include "DescriptionLexer.h"

#include "LogLine.h"

namespace steward {
namespace {

// Classes by byte value in the "C" locale; bytes 0x80 and above count as letters, so names written in
// an 8-bit code page stay one word.
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(unsigned char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}
bool EndsWord(char c) { return c == ',' || c == '\r' || c == ' ' || c == '\t' || c == '\0'; }

}  // namespace

std::string SyntaxErrorReport(int line, std::string_view message, std::string_view tokenText, bool withText) {
  std::string m(message), t(tokenText);
  if (withText) return FormatLogLine("Syntax Error at line %d:\n%s '%s'\n", line, m.c_str(), t.c_str());
  return FormatLogLine("Syntax Error at line %d:\n%s\n", line, m.c_str());
}

DescriptionLexer::DescriptionLexer(std::string_view text, ReportSink report, void* context)
    : text_(text.substr(0, text.find('\0'))), report_(report), context_(context) {}

void DescriptionLexer::Reset() {
  pos_ = 0;
  line_ = 1;
}

void DescriptionLexer::Report(std::string_view message, std::string_view tokenText, bool withText) {
  if (report_) report_(context_, SyntaxErrorReport(line_, message, tokenText, withText));
}

Token DescriptionLexer::Next() {
  for (;;) {
    while (IsSpace(static_cast<unsigned char>(At(pos_)))) {
      if (At(pos_) == '\n') ++line_;
      ++pos_;
    }
    const char c = At(pos_);
    if (c == '\0') return {TokenKind::End, {}};
    const std::string_view rest = std::string_view(text_).substr(pos_);
    if (c == '"') {
      const std::size_t close = rest.find('"', 1);
      if (close == std::string_view::npos) {
        Report("Missing '\"'", {}, false);
        pos_ = text_.size();
        return {TokenKind::Word, rest};
      }
      pos_ += close + 1;
      return {TokenKind::Word, rest.substr(0, close + 1)};
    }
    const auto u = static_cast<unsigned char>(c);
    if (IsAlnum(u) || c == '_' || c == '{' || c == '/' || (c == '-' && IsDigit(static_cast<unsigned char>(At(pos_ + 1))))) {
      std::size_t end = pos_;
      while (!EndsWord(At(end))) ++end;
      const std::size_t length = end - pos_;
      pos_ = end;
      return {TokenKind::Word, rest.substr(0, length)};
    }
    if (c == ';') {
      const std::size_t lf = rest.find('\n');
      if (lf == std::string_view::npos) {
        pos_ = text_.size();
        return {TokenKind::End, {}};
      }
      pos_ += lf + 1;
      ++line_;
      continue;
    }
    ++pos_;
    return {TokenKind::Punct, rest};
  }
}

}  // namespace steward
