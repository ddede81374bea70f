#pragma once
// Base of the drawn UI elements (images and texts): a colour and an optional
// material. Disabled graphics are not drawn.

#include <memory>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"

namespace nt {

class Texture;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  std::shared_ptr<Material> material;  // null: plain
  bool raycastTarget = true;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  static constexpr std::string_view kTypeName = "Image";
  std::string_view typeName() const override { return kTypeName; }

  std::shared_ptr<Texture> sprite;  // null: a plain rectangle of the colour
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // 0..1, when filled
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  static constexpr std::string_view kTypeName = "Text";
  std::string_view typeName() const override { return kTypeName; }

  int fontSize = 40;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;

  const std::string& text() const { return text_; }
  // Reuses the string's storage: a per-frame update of a short label does
  // not allocate.
  void SetText(std::string_view t) { text_.assign(t.data(), t.size()); }

 private:
  std::string text_;
};

}  // namespace nt
