#include "DescriptionParser.h"

#include <cstdio>
#include <limits>
#include <memory>

#include "DescriptionLexer.h"
#include "LogLine.h"

namespace steward {
namespace {

bool IsKeyword(const Token& t, std::string_view keyword) {
  if (t.kind != TokenKind::Word || t.text.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    char c = t.text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != keyword[i]) return false;
  }
  return true;
}

class Parser {
 public:
  Parser(std::string_view text, const LogSink& log) : log_(log), lexer_(text, &Parser::Forward, this) {}

  ParseResult Run() {
    ParseResult result;
    UpdateDescription& d = result.description;
    Token t = Plain();
    if (IsKeyword(t, "OK")) {
      d.ignore = true;
      result.ok = true;
      return result;
    }
    while (t.kind == TokenKind::Word) {
      if (IsKeyword(t, "INSTALL")) {
        d.installText = Value(Plain());
      } else if (IsKeyword(t, "START")) {
        d.startCommand = Value(Plain());
      } else if (IsKeyword(t, "SYSTEM")) {
        if (!System(d)) return result;
      } else if (IsKeyword(t, "DATA")) {
        if (!Data(d)) return result;
      } else if (IsKeyword(t, "DELETE")) {
        DeleteEntry entry;
        entry.name = Value(Plain());
        entry.digest = Value(CommaTolerant());
        d.deleteEntries.push_back(std::move(entry));
      } else {
        break;
      }
      t = Plain();
    }
    if (t.kind != TokenKind::End) {
      Fail("Unexpected token", {}, false);
      return result;
    }
    result.ok = true;
    return result;
  }

 private:
  static void Forward(void* self, std::string_view line) {
    auto* p = static_cast<Parser*>(self);
    if (p->log_) p->log_(std::string(line));
  }

  Token Plain() { return lexer_.Next(); }
  Token CommaTolerant() {
    Token t = lexer_.Next();
    if (t.kind == TokenKind::Punct && t.text[0] == ',') t = lexer_.Next();
    return t;
  }
  void Fail(std::string_view message, std::string_view text, bool withText) {
    if (log_) log_(SyntaxErrorReport(lexer_.Line(), message, text, withText));
  }
  void FailInSystem(const Token& t) { Fail("Unexpected in SYSTEM", t.text, !t.text.empty()); }

  bool System(UpdateDescription& d) {
    d.newLevel = AsciiToInt(Plain().text);
    Token t = Plain();
    for (;;) {
      if (t.kind != TokenKind::Word) {
        FailInSystem(t);
        return false;
      }
      if (IsKeyword(t, "FRESH")) {
        d.freshFile = Value(Plain());
        d.freshSize = AsciiToInt(CommaTolerant().text);
        t = Plain();
      } else if (IsKeyword(t, "PATCH")) {
        PatchEntry entry;
        t = Plain();
        while (!IsKeyword(t, "ENDPATCH")) {
          // Running out of text inside the list would otherwise loop for ever.
          if (t.kind == TokenKind::End) {
            FailInSystem(t);
            return false;
          }
          entry.fileNames.push_back(Value(t));
          entry.digests.push_back(Value(CommaTolerant()));
          t = Plain();
        }
        entry.patchFile = Value(Plain());
        entry.patchSize = AsciiToInt(CommaTolerant().text);
        d.patches.push_back(std::move(entry));
        t = Plain();
      } else if (IsKeyword(t, "ENDSYSTEM")) {
        return true;
      } else {
        FailInSystem(t);
        return false;
      }
    }
  }

  bool Data(UpdateDescription& d) {
    Token t = Plain();
    while (!IsKeyword(t, "ENDDATA")) {
      if (t.kind == TokenKind::End) {
        Fail("Unexpected token", {}, false);
        return false;
      }
      DataEntry entry;
      entry.name = Value(t);
      entry.inInstallFolder = entry.name.empty() || entry.name[0] != '{';
      entry.archivePath = Value(CommaTolerant());
      entry.size = AsciiToInt(CommaTolerant().text);
      d.dataEntries.push_back(std::move(entry));
      t = Plain();
    }
    return true;
  }

  // A Punct token taken as a value is its one character, not the rest of the text.
  static std::string Value(const Token& t) {
    return std::string(t.kind == TokenKind::Punct ? t.text.substr(0, 1) : t.text);
  }

  const LogSink& log_;
  DescriptionLexer lexer_;
};

}  // namespace

std::int32_t AsciiToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(std::numeric_limits<std::int32_t>::min())
                                   : std::numeric_limits<std::int32_t>::max();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) {
      value = limit;
      break;
    }
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

ParseResult ParseDescriptionText(std::string_view text, const LogSink& log) { return Parser(text, log).Run(); }

ParseResult ParseDescriptionFile(const std::string& path, const LogSink& log) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return ParseDescriptionText({}, log);
  std::string buffer(kDescriptionBufferBytes, '\0');
  const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
  if (std::ferror(file.get())) {
    if (log) log(FormatLogLine("F Read %s\n", path.c_str()));
    return {};
  }
  if (n == buffer.size()) {
    std::fseek(file.get(), 0, SEEK_END);
    const long size = std::ftell(file.get());
    if (log) log(FormatLogLine("Update file too large %d\n", static_cast<int>(size)));
    return ParseDescriptionText({}, log);
  }
  buffer.resize(n);
  return ParseDescriptionText(buffer, log);
}

}  // namespace steward
