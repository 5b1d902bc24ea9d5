// Resource numbers of the vertex-shader texts carried in the library (RCDATA).
#pragma once

#define LANTERN_LIT_SHADER 102
#define LANTERN_ENVMAP_SHADER 104
#define LANTERN_FUR_SHADER 106

#ifdef __cplusplus
namespace lantern {
constexpr int kLitShaderResource = LANTERN_LIT_SHADER;
constexpr int kEnvMapShaderResource = LANTERN_ENVMAP_SHADER;
constexpr int kFurShaderResource = LANTERN_FUR_SHADER;
}  // namespace lantern
#endif
