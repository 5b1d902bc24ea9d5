; FurShader: one shell of carpet fur, lifted above the base mesh.
; Inputs:  v0 position (w is 1: the declaration gives three floats), v3 normal, v7 texture coordinate.
; Constants: c0-c3 world (transposed), c4-c7 view x projection (transposed),
;   c8 light direction, c9 (height offset, alpha, -, -), c10 ambient colour, c11 light diffuse colour.
; The light term uses the object-space normal.
vs.1.1
m4x4 r0, v0, c0            ; world position
add r0.y, r0.y, c9.x       ; lifted by the shell height
m4x4 oPos, r0, c4
dp3 r1, v3, -c8            ; N . -L in every component, so lit reads nothing unset
lit r2, r1                 ; r2.y = max(0, N . -L)
mul r3.xyz, c11, r2.y
add oD0.xyz, r3, c10
mov oD0.w, c9.y            ; shell transparency
mov oT0.xy, v7
