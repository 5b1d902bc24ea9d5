#include "d3dx8/ShaderAssembler.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "ShaderTokens.h"

namespace d3dx {
namespace {

using tokens::RegisterType;

struct Instruction {
  std::string_view name;
  std::uint32_t opcode;
  int sources;  // -1: no operands at all
  bool matrixMacro;
};

constexpr Instruction kInstructions[] = {
    {"nop", 0, -1, false},  {"mov", 1, 1, false},   {"add", 2, 2, false},   {"sub", 3, 2, false},
    {"mad", 4, 3, false},   {"mul", 5, 2, false},   {"rcp", 6, 1, false},   {"rsq", 7, 1, false},
    {"dp3", 8, 2, false},   {"dp4", 9, 2, false},   {"min", 10, 2, false},  {"max", 11, 2, false},
    {"slt", 12, 2, false},  {"sge", 13, 2, false},  {"exp", 14, 1, false},  {"log", 15, 1, false},
    {"lit", 16, 1, false},  {"dst", 17, 2, false},  {"frc", 19, 1, false},  {"m4x4", 20, 2, true},
    {"m4x3", 21, 2, true},  {"m3x4", 22, 2, true},  {"m3x3", 23, 2, true},  {"m3x2", 24, 2, true},
    {"expp", 78, 1, false}, {"logp", 79, 1, false},
};

constexpr std::size_t kMaxReportedErrors = 20;

struct Register {
  RegisterType type = RegisterType::Temp;
  unsigned number = 0;
  bool relative = false;
};

struct Operand {
  Register reg;
  bool negate = false;
  // Destination: write mask bits; source: swizzle byte.
  std::uint32_t components = 0;
};

// Thrown inside one statement; the statement is dropped and the next line is read.
struct StatementError {
  std::string message;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 40)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  return out;
}

// One statement's text, read left to right.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  bool AtEnd() {
    SkipSpace();
    return pos_ >= text_.size();
  }
  bool Accept(char c) {
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void Expect(char c, std::string_view what) {
    if (!Accept(c)) throw StatementError{"expected " + std::string(what) + Found()};
  }
  // Letters, digits and underscores.
  std::string_view Word() {
    SkipSpace();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // A float as written in `def`: optional sign, digits, point, exponent, optional f suffix.
  float Number() {
    SkipSpace();
    std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '+') start = ++pos_;
    float value = 0;
    const auto [end, error] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
    if (error != std::errc() || end == text_.data() + start) throw StatementError{"expected a number" + Found()};
    pos_ = static_cast<std::size_t>(end - text_.data());
    if (pos_ < text_.size() && (text_[pos_] == 'f' || text_[pos_] == 'F')) ++pos_;
    return value;
  }
  std::string Found() {
    SkipSpace();
    if (pos_ >= text_.size()) return " at the end of the line";
    return " at \"" + Printable(text_.substr(pos_)) + "\"";
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::optional<unsigned> Decimal(std::string_view digits) {
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + unsigned(c - '0');
  }
  return value;
}

int ComponentIndex(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
  }
}

class Assembler {
 public:
  AssembledShader Run(std::string_view text) {
    // Texts often arrive zero-terminated or with the byte-order mark of an editor.
    text = text.substr(0, text.find('\0'));
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    unsigned line = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++line;
      Statement(line, WithoutComment(text.substr(start, end - start)));
      start = end + 1;
    }
    if (!sawVersion_) Error(1, "missing version line (vs.1.0 or vs.1.1)");
    if (!result_.ok()) {
      result_.tokens.clear();
      result_.constants.clear();
      return std::move(result_);
    }
    result_.tokens.push_back(tokens::kEnd);
    return std::move(result_);
  }

 private:
  static std::string_view WithoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == ';' || (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/')) return line.substr(0, i);
    }
    return line;
  }

  void Error(unsigned line, const std::string& message) {
    ++errorCount_;
    if (errorCount_ <= kMaxReportedErrors) {
      result_.errors += "line " + std::to_string(line) + ": " + message + "\n";
    } else if (errorCount_ == kMaxReportedErrors + 1) {
      result_.errors += "too many errors, stopped reporting\n";
    }
  }

  void Statement(unsigned line, std::string_view text) {
    // The carriage return of CR LF text is white space.
    std::string cleaned(text);
    for (char& c : cleaned)
      if (c == '\r') c = ' ';
    if (cleaned.find_first_not_of(" \t") == std::string::npos) return;
    try {
      Cursor cursor(cleaned);
      if (!sawVersion_) {
        Version(cursor);
      } else {
        const std::string_view word = cursor.Word();
        if (word.empty()) throw StatementError{"expected an instruction" + cursor.Found()};
        if (EqualsNoCase(word, "def")) {
          Define(cursor);
        } else if (EqualsNoCase(word, "vs") || EqualsNoCase(word, "ps")) {
          throw StatementError{"version given twice"};
        } else {
          Operation(cursor, word);
        }
      }
      if (!cursor.AtEnd()) throw StatementError{"unexpected text" + cursor.Found()};
    } catch (const StatementError& e) {
      Error(line, e.message);
    }
  }

  void Version(Cursor& cursor) {
    sawVersion_ = true;  // report a bad version once, then check the rest as vs.1.1
    minor_ = 1;
    const std::string_view kind = cursor.Word();
    if (EqualsNoCase(kind, "ps")) throw StatementError{"pixel shaders are not supported"};
    if (!EqualsNoCase(kind, "vs")) throw StatementError{"expected the version (vs.1.0 or vs.1.1) first"};
    cursor.Expect('.', "'.' in the version");
    const std::string_view major = cursor.Word();
    cursor.Expect('.', "'.' in the version");
    const std::string_view minor = cursor.Word();
    if (major != "1" || (minor != "0" && minor != "1"))
      throw StatementError{"unsupported version vs." + Printable(major) + "." + Printable(minor)};
    minor_ = unsigned(minor[0] - '0');
    result_.tokens.push_back(tokens::VertexShaderVersion(1, minor_));
  }

  void Define(Cursor& cursor) {
    const Operand target = Destination(cursor);
    if (target.reg.type != RegisterType::Const || target.reg.relative || target.components != 0xF)
      throw StatementError{"def needs a constant register without mask"};
    std::array<float, 4> values{};
    for (float& v : values) {
      cursor.Expect(',', "','");
      v = cursor.Number();
    }
    result_.constants.push_back(tokens::DeclareConstants(target.reg.number, 1));
    for (float v : values) {
      std::uint32_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      result_.constants.push_back(bits);
    }
  }

  void Operation(Cursor& cursor, std::string_view word) {
    const Instruction* found = nullptr;
    for (const Instruction& i : kInstructions)
      if (EqualsNoCase(i.name, word)) found = &i;
    if (!found) throw StatementError{"unknown instruction \"" + Printable(word) + "\""};

    std::vector<std::uint32_t> emitted{found->opcode};
    if (found->sources < 0) {
      result_.tokens.insert(result_.tokens.end(), emitted.begin(), emitted.end());
      return;
    }
    const Operand dst = Destination(cursor);
    CheckWritable(dst, *found);
    emitted.push_back(Encode(dst.reg) | (dst.components << tokens::kWriteMaskShift));

    std::vector<Operand> sources;
    for (int i = 0; i < found->sources; ++i) {
      cursor.Expect(',', "','");
      sources.push_back(Source(cursor));
      const Operand& src = sources.back();
      emitted.push_back(Encode(src.reg) | (src.components << tokens::kSwizzleShift) | (src.negate ? tokens::kNegate : 0));
    }
    CheckReadPorts(sources);
    if (found->matrixMacro && sources[0].reg.type == dst.reg.type && sources[0].reg.number == dst.reg.number)
      throw StatementError{std::string(found->name) + " cannot write the register it reads its vector from"};
    result_.tokens.insert(result_.tokens.end(), emitted.begin(), emitted.end());
  }

  static std::uint32_t Encode(const Register& r) {
    return tokens::kParameterBit | (static_cast<std::uint32_t>(r.type) << tokens::kRegisterTypeShift) | r.number |
           (r.relative ? tokens::kRelativeAddress : 0);
  }

  void CheckWritable(const Operand& dst, const Instruction& instruction) const {
    switch (dst.reg.type) {
      case RegisterType::Input:
      case RegisterType::Const:
        throw StatementError{"input and constant registers cannot be written"};
      case RegisterType::Address:
        if (instruction.opcode != 1 || dst.components != 0x1) throw StatementError{"a0 can only be written by mov a0.x"};
        break;
      default:
        break;
    }
  }

  // Only one distinct constant and one distinct input register can be read by one instruction.
  static void CheckReadPorts(const std::vector<Operand>& sources) {
    for (std::size_t i = 0; i < sources.size(); ++i)
      for (std::size_t j = i + 1; j < sources.size(); ++j) {
        const Register& a = sources[i].reg;
        const Register& b = sources[j].reg;
        if (a.type != b.type || (a.type != RegisterType::Const && a.type != RegisterType::Input)) continue;
        if (a.number != b.number || a.relative != b.relative)
          throw StatementError{a.type == RegisterType::Const ? "only one constant register can be read per instruction"
                                                             : "only one input register can be read per instruction"};
      }
  }

  Operand Destination(Cursor& cursor) {
    Cursor probe = cursor;
    if (probe.Accept('-')) throw StatementError{"a destination cannot be negated"};
    Operand op;
    op.reg = RegisterName(cursor);
    op.components = 0xF;
    if (!cursor.Accept('.')) return op;
    const std::string_view letters = cursor.Word();
    if (letters.empty() || letters.size() > 4) throw StatementError{"bad write mask \"" + Printable(letters) + "\""};
    std::uint32_t mask = 0;
    int last = -1;
    for (char c : letters) {
      const int index = ComponentIndex(c);
      if (index <= last) throw StatementError{"bad write mask \"" + Printable(letters) + "\""};
      mask |= 1u << index;
      last = index;
    }
    op.components = mask;
    return op;
  }

  Operand Source(Cursor& cursor) {
    Operand op;
    op.negate = cursor.Accept('-');
    op.reg = RegisterName(cursor);
    switch (op.reg.type) {
      case RegisterType::Temp:
      case RegisterType::Input:
      case RegisterType::Const:
        break;
      case RegisterType::Address:
        throw StatementError{"a0 can only be read as a constant index"};
      default:
        throw StatementError{"output registers cannot be read"};
    }
    op.components = tokens::kIdentitySwizzle;
    if (!cursor.Accept('.')) return op;
    const std::string_view letters = cursor.Word();
    if (letters.empty() || letters.size() > 4) throw StatementError{"bad swizzle \"" + Printable(letters) + "\""};
    std::uint32_t swizzle = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      // Fewer than four letters: the last one repeats.
      const int index = ComponentIndex(letters[i < letters.size() ? i : letters.size() - 1]);
      if (index < 0) throw StatementError{"bad swizzle \"" + Printable(letters) + "\""};
      swizzle |= std::uint32_t(index) << (2 * i);
    }
    op.components = swizzle;
    return op;
  }

  Register RegisterName(Cursor& cursor) {
    const std::string_view word = cursor.Word();
    if (word.empty()) throw StatementError{"expected a register" + cursor.Found()};
    struct Named {
      std::string_view prefix;
      RegisterType type;
      unsigned count;
    };
    static constexpr Named kNamed[] = {
        {"oPos", RegisterType::RasterOut, 0}, {"oFog", RegisterType::RasterOut, 1},
        {"oPts", RegisterType::RasterOut, 2}, {"a0", RegisterType::Address, 0},
    };
    for (const Named& n : kNamed)
      if (EqualsNoCase(word, n.prefix)) {
        if (n.type == RegisterType::Address) {
          RequireAddressRegister();
          return {n.type, 0, false};
        }
        return {n.type, n.count, false};
      }
    static constexpr Named kNumbered[] = {
        {"oD", RegisterType::AttributeOut, 2}, {"oT", RegisterType::TexCoordOut, 8},
        {"r", RegisterType::Temp, 12},         {"v", RegisterType::Input, 16},
        {"c", RegisterType::Const, 256},
    };
    for (const Named& n : kNumbered) {
      if (!StartsWithNoCase(word, n.prefix)) continue;
      const std::string_view digits = word.substr(n.prefix.size());
      if (n.type == RegisterType::Const && digits.empty()) return ConstantIndex(cursor);
      const auto number = Decimal(digits);
      if (!number) break;
      if (*number >= n.count) throw StatementError{"register " + Printable(word) + " does not exist"};
      return {n.type, *number, false};
    }
    throw StatementError{"unknown register \"" + Printable(word) + "\""};
  }

  // c[n], c[a0.x], c[a0.x + n], c[n + a0.x]
  Register ConstantIndex(Cursor& cursor) {
    cursor.Expect('[', "a register number or '['");
    bool relative = false;
    std::optional<unsigned> offset;
    do {
      const std::string_view term = cursor.Word();
      if (EqualsNoCase(term, "a0")) {
        cursor.Expect('.', "a0.x");
        if (!EqualsNoCase(cursor.Word(), "x")) throw StatementError{"only a0.x can index constants"};
        if (relative) throw StatementError{"a0.x given twice"};
        RequireAddressRegister();
        relative = true;
      } else {
        const auto number = Decimal(term);
        if (!number || offset) throw StatementError{"bad constant index" + cursor.Found()};
        offset = number;
      }
    } while (cursor.Accept('+'));
    cursor.Expect(']', "']'");
    const unsigned number = offset.value_or(0);
    if (number >= 256) throw StatementError{"constant index " + std::to_string(number) + " out of range"};
    return {RegisterType::Const, number, relative};
  }

  void RequireAddressRegister() const {
    if (minor_ < 1) throw StatementError{"the address register a0 needs vs.1.1"};
  }

  AssembledShader result_;
  bool sawVersion_ = false;
  unsigned minor_ = 1;
  std::size_t errorCount_ = 0;
};

}  // namespace

AssembledShader AssembleVertexShader(std::string_view text) { return Assembler().Run(text); }

}  // namespace d3dx
