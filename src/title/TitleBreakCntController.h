#pragma once
// The count of particle strikes on the title sphere, kept in the encrypted
// store for the life of the installation and shown on the title.

#include "core/PrefsKeys.h"
#include "engine/Graphic.h"
#include "engine/SingletonComponent.h"

namespace nt::game {

class TitleBreakCntController : public SingletonComponent<TitleBreakCntController> {
 public:
  static constexpr std::string_view kTypeName = "TitleBreakCntController";
  static constexpr const char* ENCRYPTED_PLAYER_TITLE_BREAK_KEY = ::nt::game::ENCRYPTED_PLAYER_TITLE_BREAK_KEY;

  Text* textBreakCnt = nullptr;  // scene
  int breakNum = 0;

  void OnStart() override;

  void UpdateBreakCnt();
  void SaveBreakCnt();

 private:
  void Show();
};

}  // namespace nt::game
