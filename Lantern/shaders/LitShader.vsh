; LitShader: one directional light on an ambient base.
; Inputs:  v0 position, v3 normal.
; Constants: c0-c3 world x view x projection (transposed), c5 ambient colour,
;   c6 light direction, c7 light diffuse colour.
vs.1.0
m4x4 oPos, v0, c0
dp3 r0, v3, c6             ; N . L in every component, so lit reads nothing unset
lit r1, r0
mul r2, r1.y, c7
add oD0, r2, c5
