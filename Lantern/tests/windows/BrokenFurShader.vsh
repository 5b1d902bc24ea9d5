; A fur shader with a register that does not exist, for the start-up failure path.
vs.1.1
m4x4 oPos, v0, c4
mov oD0, q9
