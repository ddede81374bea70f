# The encrypted preference store's pass phrase and salt. These defaults are what
# every shipped build uses (desktop and browser alike, so their saves read on
# each other); NEON_TUNNEL_PREFS_PASS / NEON_TUNNEL_PREFS_SALT override them at
# run time.
set(NT_PREFS_PASS "q7m2k9x4c1v8b5n3z6l0" CACHE STRING "Default pass phrase of the encrypted store")
set(NT_PREFS_SALT "h3f8d1s6a9g4j2k7p0w5" CACHE STRING "Default salt of the encrypted store")

# The outside services' build settings. The games service's leaderboard
# identifier (NEON_TUNNEL_LEADERBOARD_ID overrides it at run time) and the
# ad-network SDK key, 86 letters, digits and underscores
# (NEON_TUNNEL_AD_SDK_KEY overrides it). The key's default is a placeholder
# of that form; the key is never logged.
set(NT_LEADERBOARD_ID "neon_tunnel_high_score" CACHE STRING "Leaderboard identifier of the high score")
set(NT_AD_SDK_KEY "NEON_TUNNEL_PLACEHOLDER_AD_NETWORK_SDK_KEY_set_NT_AD_SDK_KEY_for_a_real_network_000000"
  CACHE STRING "Ad-network SDK key")
string(LENGTH "${NT_AD_SDK_KEY}" nt_ad_key_length)
if(NOT nt_ad_key_length EQUAL 86 OR NOT NT_AD_SDK_KEY MATCHES "^[A-Za-z0-9_]+$")
  message(FATAL_ERROR "NT_AD_SDK_KEY must be 86 letters, digits and underscores")
endif()
if(NT_LEADERBOARD_ID STREQUAL "" OR NT_LEADERBOARD_ID MATCHES "[\"\\]")
  message(FATAL_ERROR "NT_LEADERBOARD_ID must be a non-empty text without quotes or backslashes")
endif()
