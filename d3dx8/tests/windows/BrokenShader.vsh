; A shader with a typing error on its last line, for the error report.
vs.1.1
m4x4 oPos, v0, c0
mov oD0, q9
