vs.1.1
; transform and light
m4x4 oPos, v0, c0
dp3 r0.x, v3, -c8
max r0.x, r0.x, c12.y
mad oD0, c11, r0.x, c10
mov oT0.xy, v7
