/*
 * Runs the settings menu from button taps. OnStart binds the handlers, hides the rows and applies
 * the stored sound setting; later changes come from the handlers. The two switch handlers share
 * one path: reload both values from the store, flip one, save both, then redraw the images from
 * the store. The sound switch also ends by setting the master volume.
 */
#include "title/TitleSettingManager.h"

#include "core/EncryptedPrefs.h"
#include "engine/Log.h"
#include "services/Dialog.h"
#include "services/Vibration.h"

#include "services/GoogleServiceManager.h"
namespace nt::game {

void TitleSettingManager::OnStart() {
  if (buttonSettingMenu) buttonSettingMenu->AddListener([this] { SettingMenu(); });
  if (buttonSettingVolume) buttonSettingVolume->AddListener([this] { SettingVolume(); });
  if (buttonSettingVibration) buttonSettingVibration->AddListener([this] { SettingVibration(); });
  if (buttonSettingLeaderboard) buttonSettingLeaderboard->AddListener([this] { SettingLeaderboard(); });
  HideButtons();
  activeButtons = false;
  // Must run before RefreshVolume: it fills activeVolume from the store. In the other order the
  // volume would follow the field's initial value, and a stored "off" would be ignored.
  LoadSettingImage();
  // Every title start applies the stored sound setting.
  RefreshVolume();
}

void TitleSettingManager::PlaySETap() {
  if (SETap) SETap->PlayOneShot(1.0f);
}

void TitleSettingManager::HideButtons() {
  // Null entries are skipped, so a scene without extraRow still hides the others.
  for (GameObject* o : {buttonSettingVolumeObject, buttonSettingVibrationObject, buttonSettingLeaderboardObject, extraRow}) {
    if (o) o->SetActive(false);
  }
}

void TitleSettingManager::ShowButtons() {
  for (GameObject* o : {buttonSettingVolumeObject, buttonSettingVibrationObject, buttonSettingLeaderboardObject, extraRow}) {
    if (o) o->SetActive(true);
  }
}

void TitleSettingManager::LoadActiveValue() {
  activeVolume = EncryptedPrefs::LoadBool(ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, true);
  activeVibration = EncryptedPrefs::LoadBool(ENCRYPTED_PLAYER_SETTING_VIBRATION_KEY, true);
}

// Writes both switches, whichever one changed. Call LoadActiveValue before changing a field, or a
// stale copy of the other switch would overwrite its stored value.
void TitleSettingManager::SaveActiveValue() {
  EncryptedPrefs::SaveBool(ENCRYPTED_PLAYER_SETTING_VOLUME_KEY, activeVolume);
  EncryptedPrefs::SaveBool(ENCRYPTED_PLAYER_SETTING_VIBRATION_KEY, activeVibration);
}

void TitleSettingManager::LoadSettingImage() {
  LoadActiveValue();
  if (buttonSettingVolumeImage) buttonSettingVolumeImage->sprite = activeVolume ? volume_ON : volume_OFF;
  if (buttonSettingVibrationImage) buttonSettingVibrationImage->sprite = activeVibration ? vibration_ON : vibration_OFF;
}

void TitleSettingManager::RefreshVolume() { AudioListener::SetVolume(activeVolume ? 1.0f : 0.0f); }

void TitleSettingManager::SettingMenu() {
  PlaySETap();
  if (activeButtons) {
    HideButtons();
    activeButtons = false;
  } else {
    ShowButtons();
    activeButtons = true;
  }
}

void TitleSettingManager::SettingVolume() {
  LoadActiveValue();
  if (activeVolume) {
    // Silently: the tap would be cut by the silence anyway.
    activeVolume = false;
  } else {
    activeVolume = true;
    // Started under the master volume 0; heard once RefreshVolume raises it.
    PlaySETap();
  }
  // Has to come before LoadSettingImage, which reloads both fields from the store and would
  // otherwise undo the flip.
  SaveActiveValue();
  LoadSettingImage();
  RefreshVolume();
}

// Unlike the sound switch, this plays the tap sound in both directions and leaves the master
// volume alone.
void TitleSettingManager::SettingVibration() {
  PlaySETap();
  LoadActiveValue();
  if (activeVibration) {
    activeVibration = false;
  } else {
    activeVibration = true;
    // The feedback of switching it on: one vibration, as a hit would give.
    Vibration::Vibrate(500);
    Vibration::VibrateIOS(0);
    log().Info("Vibration");
  }
  SaveActiveValue();
  LoadSettingImage();
}

void TitleSettingManager::SettingLeaderboard() {
  PlaySETap();
  // A missing flag reads as not signed in, so the sign-in dialog is shown then too.
  if (!EncryptedPrefs::LoadBool(GAME_CENTER_AUTH_KEY, false)) {
    if (Dialog* dialog = Dialog::Instance()) dialog->ShowDialogGooglePlayGamesSignIn();
  }
  // Signed in or not, the leaderboard is asked for.
  ShowLeaderboard();
}

// --- outside services -------------------------------------------------------
// The games service's own view.
void TitleSettingManager::ShowLeaderboard() { GoogleServiceManager::ShowLeaderboard(); }

}  // namespace nt::game
