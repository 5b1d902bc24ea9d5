#pragma once
// Tokens of the update description language. Token texts are views into the lexer's own copy of the
// text and stay valid while the lexer lives (the parser copies what it keeps all the same).
#include <cstddef>
#include <string>
#include <string_view>

namespace steward {

enum class TokenKind { End, Word, Punct };

struct Token {
  TokenKind kind = TokenKind::End;
  // End: empty. Word: the word, number or quoted string (quotes kept). Punct: the rest of the text from
  // that character on; only the first character counts, the rest shows in error reports.
  std::string_view text;
};

// Receives the lexer's and parser's reports, one formatted line at a time.
using ReportSink = void (*)(void* context, std::string_view line);

class DescriptionLexer {
 public:
  // The text ends at its first NUL byte, as the updater's buffer does.
  explicit DescriptionLexer(std::string_view text, ReportSink report = nullptr, void* context = nullptr);

  void Reset();
  Token Next();
  int Line() const { return line_; }

 private:
  void Report(std::string_view message, std::string_view tokenText, bool withText);
  char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

  std::string text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  ReportSink report_;
  void* context_;
  friend class DescriptionParser;
};

// "Syntax Error at line %d:\n%s '%s'\n", or without the quoted part when there is no token text;
// cut to the update log's 512-byte line buffer.
std::string SyntaxErrorReport(int line, std::string_view message, std::string_view tokenText, bool withText);

}  // namespace steward
