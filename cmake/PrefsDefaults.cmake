# The encrypted preference store's pass phrase and salt. These defaults are what
# every shipped build uses (desktop and browser alike, so their saves read on
# each other); NEON_TUNNEL_PREFS_PASS / NEON_TUNNEL_PREFS_SALT override them at
# run time.
set(NT_PREFS_PASS "q7m2k9x4c1v8b5n3z6l0" CACHE STRING "Default pass phrase of the encrypted store")
set(NT_PREFS_SALT "h3f8d1s6a9g4j2k7p0w5" CACHE STRING "Default salt of the encrypted store")
