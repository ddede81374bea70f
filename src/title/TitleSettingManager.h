#pragma once
// The title's settings menu: a settings button opens and closes three
// buttons: sound on/off, vibration on/off and leaderboard. The two switches
// live in the encrypted store (missing reads as on); the fields are a cache
// that every switch re-reads before it toggles. The sound switch sets the
// master volume at once, which holds in every scene until it is changed.

#include <memory>

#include "core/PrefsKeys.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Texture.h"

namespace nt::game {

class TitleSettingManager : public Component {
 public:
  static constexpr std::string_view kTypeName = "TitleSettingManager";
  std::string_view typeName() const override { return kTypeName; }

  static constexpr const char* ENCRYPTED_PLAYER_SETTING_VOLUME_KEY = ::nt::game::ENCRYPTED_PLAYER_SETTING_VOLUME_KEY;
  static constexpr const char* ENCRYPTED_PLAYER_SETTING_VIBRATION_KEY =
      ::nt::game::ENCRYPTED_PLAYER_SETTING_VIBRATION_KEY;

  Button* buttonSettingMenu = nullptr;  // scene
  bool activeButtons = false;
  Button* buttonSettingVolume = nullptr;            // scene
  GameObject* buttonSettingVolumeObject = nullptr;  // scene
  Image* buttonSettingVolumeImage = nullptr;        // scene
  std::shared_ptr<Texture> volume_ON, volume_OFF;   // scene
  bool activeVolume = true;
  Button* buttonSettingVibration = nullptr;               // scene
  GameObject* buttonSettingVibrationObject = nullptr;     // scene
  Image* buttonSettingVibrationImage = nullptr;           // scene
  std::shared_ptr<Texture> vibration_ON, vibration_OFF;   // scene
  bool activeVibration = true;
  Button* buttonSettingLeaderboard = nullptr;             // scene
  GameObject* buttonSettingLeaderboardObject = nullptr;   // scene
  AudioSource* SETap = nullptr;                           // scene
  // Further rows of the menu (the quality steps), shown and hidden with the
  // three buttons. Scene; may be null.
  GameObject* extraRow = nullptr;

  void OnStart() override;

  // Button handlers.
  void SettingMenu();
  void SettingVolume();
  void SettingVibration();
  void SettingLeaderboard();

  void HideButtons();
  void ShowButtons();
  void LoadActiveValue();
  void SaveActiveValue();
  void LoadSettingImage();
  void RefreshVolume();
  void PlaySETap();

 private:
  // The games service's call point: its leaderboard view.
  void ShowLeaderboard();
};

}  // namespace nt::game
