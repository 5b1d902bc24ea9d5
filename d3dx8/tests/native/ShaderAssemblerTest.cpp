#include "d3dx8/ShaderAssembler.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Tokens = std::vector<std::uint32_t>;

TEST(ShaderAssembler, EncodesShadersAsWorkedOutByHand) {
  struct Case {
    const char* what;
    std::string text;
    Tokens tokens;
  };
  const Case cases[] = {
      {"plain move", "vs.1.1\nmov oPos, v0\n", {0xFFFE0101, 0x00000001, 0xC00F0000, 0x90E40000, 0x0000FFFF}},
      {"version 1.0, mask, constant", "vs.1.0\ndp4 oPos.x, v0, c0",
       {0xFFFE0100, 0x00000009, 0xC0010000, 0x90E40000, 0xA0E40000, 0x0000FFFF}},
      {"masks, swizzles, negation", "vs.1.1\nmad r1.xw, -v3.yzxw, c[4].x, r2.zw",
       {0xFFFE0101, 0x00000004, 0x80090001, 0x91C90003, 0xA0000004, 0x80FE0002, 0x0000FFFF}},
      {"colour letters", "vs.1.1\nmov r1.ga, v3.bgra",
       {0xFFFE0101, 0x00000001, 0x800A0001, 0x90C60003, 0x0000FFFF}},
      {"relative constant", "vs.1.1\nmov a0.x, v1.x\nm4x4 oPos, v0, c[a0.x + 10]\nmov r0, c[ 2 + a0.x ]\nmov r1, c[a0.x]",
       {0xFFFE0101, 0x00000001, 0xB0010000, 0x90000001, 0x00000014, 0xC00F0000, 0x90E40000, 0xA0E4200A,
        0x00000001, 0x800F0000, 0xA0E42002, 0x00000001, 0x800F0001, 0xA0E42000, 0x0000FFFF}},
      {"every output", "vs.1.1\nmov oD1, r11\nmov oT7.xy, c95\nmov oFog, v15.w\nmov oPts.x, -r0",
       {0xFFFE0101, 0x00000001, 0xD00F0001, 0x80E4000B, 0x00000001, 0xE0030007, 0xA0E4005F, 0x00000001,
        0xC00F0001, 0x90FF000F, 0x00000001, 0xC0010002, 0x81E40000, 0x0000FFFF}},
      {"comments, case, CR LF", "; header\r\n// more\r\nVS.1.1 // version\r\n  NOP ; nothing\r\n\tMOV R0, V0\r\n",
       {0xFFFE0101, 0x00000000, 0x00000001, 0x800F0000, 0x90E40000, 0x0000FFFF}},
      {"same constant twice", "vs.1.1\nmad r0, c3, v0, c3",
       {0xFFFE0101, 0x00000004, 0x800F0000, 0xA0E40003, 0x90E40000, 0xA0E40003, 0x0000FFFF}},
  };
  for (const Case& c : cases) {
    const d3dx::AssembledShader shader = d3dx::AssembleVertexShader(c.text);
    EXPECT_EQ(shader.errors, "") << c.what;
    EXPECT_EQ(shader.tokens, c.tokens) << c.what;
    EXPECT_TRUE(shader.constants.empty()) << c.what;
  }
}

TEST(ShaderAssembler, KnowsEveryVertexShaderInstruction) {
  struct Case {
    const char* name;
    std::uint32_t opcode;
    int sources;
  };
  const Case cases[] = {
      {"mov", 1, 1},   {"add", 2, 2},   {"sub", 3, 2},   {"mad", 4, 3},   {"mul", 5, 2},   {"rcp", 6, 1},
      {"rsq", 7, 1},   {"dp3", 8, 2},   {"dp4", 9, 2},   {"min", 10, 2},  {"max", 11, 2},  {"slt", 12, 2},
      {"sge", 13, 2},  {"exp", 14, 1},  {"log", 15, 1},  {"lit", 16, 1},  {"dst", 17, 2},  {"frc", 19, 1},
      {"m4x4", 20, 2}, {"m4x3", 21, 2}, {"m3x4", 22, 2}, {"m3x3", 23, 2}, {"m3x2", 24, 2}, {"expp", 78, 1},
      {"logp", 79, 1},
  };
  const std::uint32_t sourceTokens[] = {0x80E40002, 0x80E40003, 0x80E40004};
  for (const Case& c : cases) {
    std::string text = std::string("vs.1.1\n") + c.name + " r1";
    Tokens expected{0xFFFE0101, c.opcode, 0x800F0001};
    for (int i = 0; i < c.sources; ++i) {
      text += ", r" + std::to_string(i + 2);
      expected.push_back(sourceTokens[i]);
    }
    expected.push_back(0x0000FFFF);
    const d3dx::AssembledShader shader = d3dx::AssembleVertexShader(text);
    EXPECT_EQ(shader.errors, "") << c.name;
    EXPECT_EQ(shader.tokens, expected) << c.name;
  }
}

TEST(ShaderAssembler, DefinitionsBecomeDeclarationConstants) {
  const d3dx::AssembledShader shader =
      d3dx::AssembleVertexShader("vs.1.1\ndef c12, 1.0, -0.5f, 2, 0\ndef c0, +0.25, 1e1, -0, 3.5\nmov r0, c12");
  EXPECT_EQ(shader.errors, "");
  EXPECT_EQ(shader.tokens, (Tokens{0xFFFE0101, 0x00000001, 0x800F0000, 0xA0E4000C, 0x0000FFFF}));
  EXPECT_EQ(shader.constants, (Tokens{0x8200000C, 0x3F800000, 0xBF000000, 0x40000000, 0x00000000, 0x82000000,
                                      0x3E800000, 0x41200000, 0x80000000, 0x40600000}));
}

TEST(ShaderAssembler, ReportsErrorsWithTheirLines) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "line 1: missing version line (vs.1.0 or vs.1.1)\n"},
      {"; only a comment\n", "line 1: missing version line (vs.1.0 or vs.1.1)\n"},
      {"mov r0, v0", "line 1: expected the version (vs.1.0 or vs.1.1) first\n"},
      {"\nvs.2.0", "line 2: unsupported version vs.2.0\n"},
      {"ps.1.1", "line 1: pixel shaders are not supported\n"},
      {"vs.1.1\nvs.1.1", "line 2: version given twice\n"},
      {"vs.1.1\nmovx r0, v0", "line 2: unknown instruction \"movx\"\n"},
      {"vs.1.1\n\nmov r0", "line 3: expected ',' at the end of the line\n"},
      {"vs.1.1\nmov r0, v0, v1", "line 2: unexpected text at \", v1\"\n"},
      {"vs.1.1\nmov r12, v0", "line 2: register r12 does not exist\n"},
      {"vs.1.1\nmov r0, v16", "line 2: register v16 does not exist\n"},
      {"vs.1.1\nmov oT8, v0", "line 2: register oT8 does not exist\n"},
      {"vs.1.1\nmov r0, x5", "line 2: unknown register \"x5\"\n"},
      {"vs.1.1\nmov v0, r0", "line 2: input and constant registers cannot be written\n"},
      {"vs.1.1\nmov c1, r0", "line 2: input and constant registers cannot be written\n"},
      {"vs.1.1\nadd r0, c0, c1", "line 2: only one constant register can be read per instruction\n"},
      {"vs.1.1\nmad r0, v0, r1, v1", "line 2: only one input register can be read per instruction\n"},
      {"vs.1.1\nmov r0, oPos", "line 2: output registers cannot be read\n"},
      {"vs.1.1\nmov -r0, v0", "line 2: a destination cannot be negated\n"},
      {"vs.1.1\nmov r0.yx, v0", "line 2: bad write mask \"yx\"\n"},
      {"vs.1.1\nmov r0.xx, v0", "line 2: bad write mask \"xx\"\n"},
      {"vs.1.1\nmov r0, v0.xq", "line 2: bad swizzle \"xq\"\n"},
      {"vs.1.1\nmov r0, v0.xyzwx", "line 2: bad swizzle \"xyzwx\"\n"},
      {"vs.1.1\nm4x4 r0, r0, c0", "line 2: m4x4 cannot write the register it reads its vector from\n"},
      {"vs.1.0\nmov a0.x, v0.x", "line 2: the address register a0 needs vs.1.1\n"},
      {"vs.1.1\nmov a0, v0.x", "line 2: a0 can only be written by mov a0.x\n"},
      {"vs.1.1\nadd a0.x, v0.x, r0", "line 2: a0 can only be written by mov a0.x\n"},
      {"vs.1.1\nmov r0, a0.x", "line 2: a0 can only be read as a constant index\n"},
      {"vs.1.1\nmov r0, c[a0.y]", "line 2: only a0.x can index constants\n"},
      {"vs.1.1\nmov r0, c[a0.x + a0.x]", "line 2: a0.x given twice\n"},
      {"vs.1.1\nmov r0, c[300]", "line 2: constant index 300 out of range\n"},
      {"vs.1.1\nmov r0, c[1 + 2]", "line 2: bad constant index at \"]\"\n"},
      {"vs.1.1\nmov r0, c[1", "line 2: expected ']' at the end of the line\n"},
      {"vs.1.1\ndef c0, 1, 2, 3", "line 2: expected ',' at the end of the line\n"},
      {"vs.1.1\ndef c0, 1, 2, x, 4", "line 2: expected a number at \"x, 4\"\n"},
      {"vs.1.1\ndef r0, 1, 2, 3, 4", "line 2: def needs a constant register without mask\n"},
      {"vs.1.1\ndef c0.x, 1, 2, 3, 4", "line 2: def needs a constant register without mask\n"},
      {std::string("vs.1.1\nmov r0,\0 v0", 18), "line 2: expected a register at \"? v0\"\n"},
      {"vs.1.1\nfoo\nmov r0, v0\nbar r1\n", "line 2: unknown instruction \"foo\"\nline 4: unknown instruction \"bar\"\n"},
  };
  for (const Case& c : cases) {
    const d3dx::AssembledShader shader = d3dx::AssembleVertexShader(c.text);
    EXPECT_EQ(shader.errors, c.error) << c.text;
    EXPECT_TRUE(shader.tokens.empty()) << c.text;
    EXPECT_FALSE(shader.ok()) << c.text;
  }
}

TEST(ShaderAssembler, StopsListingAfterTwentyErrors) {
  std::string text = "vs.1.1\n";
  for (int i = 0; i < 30; ++i) text += "bad\n";
  const std::string errors = d3dx::AssembleVertexShader(text).errors;
  EXPECT_NE(errors.find("line 21: unknown instruction \"bad\"\n"), std::string::npos);
  EXPECT_EQ(errors.find("line 22:"), std::string::npos);
  EXPECT_TRUE(errors.ends_with("too many errors, stopped reporting\n"));
}

}  // namespace

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShaderAssembler, RendererShadersAssemble) {
  struct Case {
    const char* file;
    std::uint32_t version;
  };
  const Case cases[] = {
      {"FurShader.vsh", 0xFFFE0101}, {"EnvMapShader.vsh", 0xFFFE0100}, {"LitShader.vsh", 0xFFFE0100}};
  for (const Case& c : cases) {
    const std::string text = ReadFile(std::string(LANTERN_SHADER_DIR "/") + c.file);
    ASSERT_FALSE(text.empty()) << c.file;
    const d3dx::AssembledShader shader = d3dx::AssembleVertexShader(text);
    EXPECT_EQ(shader.errors, "") << c.file;
    ASSERT_FALSE(shader.tokens.empty()) << c.file;
    EXPECT_EQ(shader.tokens.front(), c.version) << c.file;
  }
}

}  // namespace
