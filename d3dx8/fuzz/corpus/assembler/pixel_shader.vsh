ps.1.1
tex t0
