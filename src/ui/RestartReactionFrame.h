#pragma once
// One frame bar of the screen that moves once when the player presses the
// curtain to restart: its local y goes to movefor and back by sin(t) over
// pi / speed seconds and ends exactly where it started. The phase is never
// reset, so the reaction plays once per scene. RestartReactionFrameTop and
// RestartReactionFrameBottom are the two bars; only their scene values differ.

#include <cmath>

#include "core/RestartReaction.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/SingletonComponent.h"
#include "engine/Time.h"

namespace nt::game {

template <class Self>
class RestartReactionFrame : public SingletonComponent<Self>, public RestartReaction {
 public:
  bool reactionFlag = false;
  float t = 0;                  // phase, radians
  RectTransform* rt = nullptr;  // own, taken before the first frame
  float speed = 2;              // phase per second
  float movefor = 15;           // the local y the bar moves towards
  Vec3 pos{0, 0, 0};            // the local position written
  float posY = 0;               // the local y at scene start

  void OnStart() override {
    rt = this->template GetComponent<RectTransform>();
    pos = this->transform().localPosition();
    posY = pos.y;
  }

  void OnUpdate() override {
    if (!reactionFlag) return;
    t += this->time().deltaTime * speed;
    if (t > 3.14159265f) reactionFlag = false;
    // Past pi the sine is at or below 0, which the lerp clamps: the bar is home.
    pos.y = Lerp(posY, movefor, std::sin(t));
    this->transform().SetLocalPosition(pos);
  }

  void StartRestartReaction() override { reactionFlag = true; }
};

}  // namespace nt::game
