#pragma once
// The run scene's analytics events, one operation per event, each sent at
// once (nothing queued, retried or stored here). The high-score events use
// the service's predefined select-content event with the content type, the
// reached colour stage as item id and the score as value, in that order.
// One per scene; the per-frame step is empty.

#include <cstdint>
#include <string_view>

#include "engine/SingletonComponent.h"

namespace nt::game {

class IngameFirebaseManager : public SingletonComponent<IngameFirebaseManager> {
 public:
  static constexpr std::string_view kTypeName = "IngameFirebaseManager";

  void SendFirebase_RestartGame();
  void SendFirebase_ReviveGame();
  void SendFirebase_Result();
  void SendFirebase_ResultRevived();
  void SendFirebase_ShowLeaderboard();
  void SendFirebase_HighScore(int32_t colorStage, int32_t score);
  void SendFirebase_HighScoreRevived(int32_t colorStage, int32_t score);

 private:
  void Send(std::string_view name);
  void SendSelectContent(std::string_view contentType, int32_t colorStage, int32_t score);
};

}  // namespace nt::game
