#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DescriptionLexer.h"

namespace steward {
namespace {

struct Lexed {
  std::vector<std::string> tokens;  // kind letter + meaningful text
  std::vector<int> lines;           // line number after each token
  std::vector<std::string> reports;
};

Lexed Lex(std::string_view text) {
  Lexed out;
  auto sink = [](void* ctx, std::string_view line) { static_cast<Lexed*>(ctx)->reports.emplace_back(line); };
  DescriptionLexer lexer(text, sink, &out);
  for (int guard = 0; guard < 100; ++guard) {
    Token t = lexer.Next();
    out.lines.push_back(lexer.Line());
    if (t.kind == TokenKind::End) {
      EXPECT_TRUE(t.text.empty());
      out.tokens.push_back("E");
      return out;
    }
    out.tokens.push_back(t.kind == TokenKind::Word ? "W" + std::string(t.text) : "P" + std::string(t.text.substr(0, 1)));
  }
  ADD_FAILURE() << "no End token";
  return out;
}

struct LexCase {
  const char* name;
  std::string text;
  std::vector<std::string> tokens;
};

TEST(DescriptionLexer, SplitsTextIntoTokens) {
  const LexCase cases[] = {
      {"empty", "", {"E"}},
      {"blank and comments", " \t\r\n\v\f; only a comment\r\n;another", {"E"}},
      {"comma behind word", "FRESH /a.zip,1000", {"WFRESH", "W/a.zip", "P,", "W1000", "E"}},
      {"comma with spaces", "/a.zip , 1000", {"W/a.zip", "P,", "W1000", "E"}},
      {"bare LF runs on", "START x.exe\nDATA", {"WSTART", "Wx.exe\nDATA", "E"}},
      {"quote keeps quotes and spaces", "START \"my prog.exe\" x", {"WSTART", "W\"my prog.exe\"", "Wx", "E"}},
      {"quote with comma and line end", "\"a,b;\r\nc\"", {"W\"a,b;\r\nc\"", "E"}},
      {"semicolon inside word", "abc;def ;comment\r\nx", {"Wabc;def", "Wx", "E"}},
      {"minus digit starts word", "-12 -x", {"W-12", "P-", "Wx", "E"}},
      {"word starts", "_a {b} /c 9", {"W_a", "W{b}", "W/c", "W9", "E"}},
      {"quote inside word", "a\"b c", {"Wa\"b", "Wc", "E"}},
      {"punctuation", "= ( ,", {"P=", "P(", "P,", "E"}},
      {"high bytes are letters", "\xC4pfel \xE9t\xE9", {"W\xC4pfel", "W\xE9t\xE9", "E"}},
      {"text ends at NUL", std::string("a\0b", 3), {"Wa", "E"}},
      {"word ends at TAB", "a\tb", {"Wa", "Wb", "E"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lex(c.text).tokens, c.tokens) << c.name;
}

TEST(DescriptionLexer, CountsOnlyLineFeedsSkippedOrEndingComments) {
  // LFs inside a word or a quoted string are not counted.
  const Lexed l = Lex("a\r\n;c\r\n\"x\ny\" b\nc\r\n  d");
  EXPECT_EQ(l.tokens, (std::vector<std::string>{"Wa", "W\"x\ny\"", "Wb\nc", "Wd", "E"}));
  EXPECT_EQ(l.lines, (std::vector<int>{1, 3, 3, 4, 4}));
}

TEST(DescriptionLexer, UnterminatedQuoteIsReportedAndRunsToTheEnd) {
  const Lexed l = Lex("x\r\n\"open, and on\r\n");
  EXPECT_EQ(l.tokens, (std::vector<std::string>{"Wx", "W\"open, and on\r\n", "E"}));
  EXPECT_EQ(l.reports, (std::vector<std::string>{"Syntax Error at line 2:\nMissing '\"'\n"}));
}

TEST(DescriptionLexer, ResetStartsOverAtLineOne) {
  DescriptionLexer lexer("a\r\nb");
  lexer.Next();
  lexer.Next();
  EXPECT_EQ(lexer.Line(), 2);
  lexer.Reset();
  EXPECT_EQ(lexer.Next().text, "a");
  EXPECT_EQ(lexer.Line(), 1);
}

TEST(SyntaxErrorReport, IsCutToTheLogLineBuffer) {
  EXPECT_EQ(SyntaxErrorReport(3, "Unexpected in SYSTEM", "=", true), "Syntax Error at line 3:\nUnexpected in SYSTEM '='\n");
  EXPECT_EQ(SyntaxErrorReport(7, "Unexpected token", "ignored", false), "Syntax Error at line 7:\nUnexpected token\n");
  const std::string longText(2000, 'z');
  EXPECT_EQ(SyntaxErrorReport(1, "Unexpected in SYSTEM", longText, true).size(), 511u);
}

}  // namespace
}  // namespace steward
