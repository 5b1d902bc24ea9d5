vs.1.0
def c15, 1.0, 1.0f, -2.5e-1, 0
exp r0, v0.x
log r1, v0.y
lit r2, r0
dst r3, r0, r1
frc r4.xy, v1
expp r5, v2.z
logp r6, v2.w
sge r7, r5, r6
slt r8, r5, r6
rcp r9.w, r8.w
rsq r10, r9.w
mov oD1, r10.wzyx
