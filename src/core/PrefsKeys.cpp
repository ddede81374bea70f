/*
 * Keeps one constant table describing the persisted keys, handed out whole as a span or searched
 * for a single entry.
 */
#include "core/PrefsKeys.h"

#include <array>

namespace nt::game {

namespace {

using S = PrefsStoreKind;
using V = PrefsValueKind;

// Columns are key, store, value kind, default and savedAsText; the array size is spelled out, so a
// new row means raising 12.
constexpr std::array<PrefsKeyInfo, 12> kKeys = {{
    {PLAYER_STYLE_KEY, S::Plain, V::Int, 0, false},
    {PLAYER_ACTION_KEY, S::Plain, V::Int, 0, false},
    {PLAYER_LEVEL_KEY, S::Plain, V::Int, 1, false},
    {PLAYER_EXP_KEY, S::Plain, V::Int, 0, false},
    {PLAYER_ADD_SCORE_KEY, S::Plain, V::Int, 100, false},
    {PLAYER_QUALITY_KEY, S::Plain, V::Int, 500, false},
    {ENCRYPTED_PLAYER_HIGH_SCORE_KEY, S::Encrypted, V::Int, 0, true},
    {ENCRYPTED_PLAYER_COLOR_STATE_KEY, S::Encrypted, V::Int, 0, true},
    {ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, S::Encrypted, V::Bool, 1, false},
    {ENCRYPTED_PLAYER_SETTING_VIBRATION_KEY, S::Encrypted, V::Bool, 1, false},
    {ENCRYPTED_PLAYER_TITLE_BREAK_KEY, S::Encrypted, V::Int, 0, false},
    {GAME_CENTER_AUTH_KEY, S::Encrypted, V::Bool, 0, false},
}};

}  // namespace

std::span<const PrefsKeyInfo> AllPrefsKeys() { return kKeys; }

// Scans the rows in order; the returned pointer aims into the static table and stays valid for the
// whole run.
const PrefsKeyInfo* FindPrefsKey(std::string_view key) {
  for (const auto& k : kKeys) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

}  // namespace nt::game
