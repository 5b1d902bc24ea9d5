; FurShader: one shell of carpet fur, lifted above the base mesh.
; Inputs:  v0 position, v3 normal, v7 texture coordinate.
; Constants: c0-c3 world (transposed), c4-c7 view x projection (transposed),
;   c8 light direction (x, y, z, 1), c9 (height offset, alpha, 1, 0),
;   c10 ambient colour, c11 light diffuse colour, c12 (1, 0, 0, 0).
; The light term uses the object-space normal.
vs.1.1
mov r1.xyz, v0
mov r1.w, c12.x
m4x4 r0, r1, c0            ; world position
add r0.y, r0.y, c9.x       ; lifted by the shell height
m4x4 oPos, r0, c4
dp3 r2.x, v3, -c8
max r2.x, r2.x, c12.y      ; no light from behind
mul r3.xyz, c11, r2.x
add oD0.xyz, r3, c10
mov oD0.w, c9.y            ; shell transparency
mov oT0.xy, v7
