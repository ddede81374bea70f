#pragma once
// A two-point line drawn as a camera-facing strip, with a colour and a width
// at each end.

#include <memory>

#include "engine/Math.h"
#include "engine/Renderer.h"

namespace nt {

class LineRenderer : public Renderer {
 public:
  static constexpr std::string_view kTypeName = "LineRenderer";
  std::string_view typeName() const override { return kTypeName; }

  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  bool useWorldSpace = true;

  void SetPosition(int index, const Vec3& p) {
    if (index == 0 || index == 1) points_[index] = p;
  }
  const Vec3& GetPosition(int index) const { return points_[index == 1 ? 1 : 0]; }
  static constexpr int positionCount = 2;

 private:
  Vec3 points_[2] = {Vec3(0), Vec3(0)};
};

}  // namespace nt
