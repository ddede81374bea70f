#pragma once
// Every key the game keeps between launches, and the table the `prefs`
// command line walks. Plain keys are 32-bit integers in the preference store;
// the others go through EncryptedPrefs.

#include <span>
#include <string_view>

namespace nt::game {

// Plain store (integers).
inline constexpr char PLAYER_STYLE_KEY[] = "playerStyle";
inline constexpr char PLAYER_ACTION_KEY[] = "playerAction";
inline constexpr char PLAYER_LEVEL_KEY[] = "playerLevel";
inline constexpr char PLAYER_EXP_KEY[] = "playerExp";
inline constexpr char PLAYER_ADD_SCORE_KEY[] = "playerAddScore";
// The quality step of the reduced-resolution rendering: 500, 720, or 0 for
// the full size; missing: the boot scene's size.
inline constexpr char PLAYER_QUALITY_KEY[] = "playerQuality";

// Encrypted store.
inline constexpr char ENCRYPTED_PLAYER_HIGH_SCORE_KEY[] = "encryptedPlayerHighScore";
inline constexpr char ENCRYPTED_PLAYER_COLOR_STATE_KEY[] = "encryptedPlayerColorState";
inline constexpr char ENCRYPTED_PLAYER_SETTING_VOLUME_KEY[] = "encryptedPlayerSettingVolume";
inline constexpr char ENCRYPTED_PLAYER_SETTING_VIBRATION_KEY[] = "encryptedPlayerSettingVibration";
inline constexpr char ENCRYPTED_PLAYER_TITLE_BREAK_KEY[] = "encryptedPlayerTitleBreak";
inline constexpr char GAME_CENTER_AUTH_KEY[] = "gameCenterAuth";

enum class PrefsStoreKind { Plain, Encrypted };
enum class PrefsValueKind { Int, Bool };

struct PrefsKeyInfo {
  std::string_view key;
  PrefsStoreKind store;
  PrefsValueKind kind;
  int defaultValue;     // bools: 0 false, 1 true. Plain level and points: the run state's defaults.
  bool savedAsText;     // written with SaveString and the integer's decimal text
};

// Every persisted key, in the order of the tables above.
std::span<const PrefsKeyInfo> AllPrefsKeys();
// Null for a key the game does not keep.
const PrefsKeyInfo* FindPrefsKey(std::string_view key);

}  // namespace nt::game
