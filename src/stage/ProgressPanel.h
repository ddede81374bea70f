#pragma once
// What the two progress panels share: the panel palette, the panel's parts
// and the mapping of a score to one of sixteen rows (the range between two
// stage thresholds, its swatches and its labels).

#include <string_view>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Math.h"

namespace nt::game {

class ProgressPanel {
 public:
  // The panel palette (the scene may override it).
  Color cyberColorEmerald{0, 1, 1, 0.4f};
  Color cyberColorOrange{1, 0.8f, 0.3f, 0.4f};
  Color cyberColorBluePurple{0.75f, 0.45f, 1, 0.4f};
  Color cyberColorGreen{0, 1, 0, 0.4f};
  Color cyberColorLightBlue{0.4f, 0.4f, 1, 0.4f};
  Color cyberColorYellow{1, 1, 0, 0.4f};
  Color cyberColorRed{1, 0.4f, 0.4f, 0.4f};
  Color cyberColorPurple{1, 0, 1, 0.4f};
  Color cyberColorYellowGreen{0.75f, 1, 0, 0.4f};
  Color cyberColorPink{1, 0.55f, 1, 0.4f};
  Color cyberColorWhite{1, 1, 1, 0.4f};
  Color cyberColorBlack{0, 0, 0, 0.75f};
  Color cyberColorDeepRed{1, 0, 0, 0.5f};
  Color cyberColorDeepEmerald{0, 0.5f, 0.5f, 0.5f};
  Color cyberColorDeepPurple{0.5f, 0, 0.5f, 0.5f};

  GameObject* progressStatus = nullptr;  // scene: the panel
  Image* noteBefore = nullptr;           // scene: swatch of the row's stage
  Image* noteAfter = nullptr;            // scene: swatch of the next stage
  Text* noteBeforeText = nullptr;        // scene: threshold labels
  Text* noteAfterText = nullptr;
  Slider* bar = nullptr;                 // scene: range 0..1
  float barValue = 0;

  static constexpr Color kHiddenLabelColor{1, 1, 1, 1};
  static constexpr Color kTopLabelColor{1, 0.75f, 0, 1};
  static constexpr int kTopRow = 16;

  // The row of score s: 1..15 for 0 <= s < 300000, else 16.
  static int Row(int s);
  // Lower bound and span of rows 1 to 15.
  static int RowStart(int row);
  static int RowSpan(int row);

  // How the labels of thresholds from 100000 on read.
  struct Reveal {
    int highScore = -1;    // a hidden label shows its number once this reaches it
    bool topOpen = false;  // the top label reads "CRAZY" (else "??")
  };
  // Sets the swatches and labels of row `row` and returns the bar fraction
  // for rows 1 to 15 (row 16 returns 0; its callers measure it their own way).
  float ShowRow(int s, int row, const Reveal& reveal);

  virtual ~ProgressPanel() = default;

 protected:
  static void SetLabel(Text* label, std::string_view text);
  static void SetNumber(Text* label, int value);
  static void SetColor(Image* image, const Color& c) {
    if (image) image->color = c;
  }
  // Palette entry i in row order (0 Emerald .. 14 DeepPurple).
  const Color& Swatch(int i) const;
};

}  // namespace nt::game
