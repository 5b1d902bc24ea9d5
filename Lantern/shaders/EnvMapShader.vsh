; EnvMapShader: reflection vector for a cube map, white diffuse.
; Inputs:  v0 position, v3 normal.
; Constants: c0-c3 world x view x projection (transposed), c4 eye position in object space,
;   c15 (1, 1, 1, 1).
vs.1.0
m4x4 oPos, v0, c0
sub r0.xyz, c4, v0         ; vertex to eye
dp3 r0.w, r0, r0
rsq r0.w, r0.w
mul r0.xyz, r0, r0.w       ; E, normalised
dp3 r1.x, v3, r0
add r1.x, r1.x, r1.x       ; 2 (N . E)
mad oT0.xyz, v3, r1.x, -r0 ; 2 (N . E) N - E
mov oD0, c15
