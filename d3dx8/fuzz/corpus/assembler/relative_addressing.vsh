vs.1.1
mov a0.x, v1.x
m4x3 r1.xyz, v0, c[a0.x + 20]
mov r1.w, c0.x
m4x4 oPos, r1, c4
