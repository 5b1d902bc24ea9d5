vs.1.1
mov r0, c[a0.y]
m4x4 r0, r0, c0
add r0, c0, c1
foo bar
mov oPos
