/*
 * Turns a score into what a progress panel shows. Row picks the score's range, and ShowRow paints
 * the swatches and labels of that range and returns how far the score has come through it. Both
 * rest on kBounds, where row r runs from kBounds[r - 1] up to, but not including, kBounds[r].
 */
#include "stage/ProgressPanel.h"

#include <charconv>

namespace nt::game {

namespace {
// Lower bounds of rows 1 to 15, then the end of row 15.
constexpr int kBounds[] = {0,     2000,  4000,  6000,   8000,   10000,  15000, 20000,
                           30000, 40000, 50000, 75000, 100000, 150000, 200000, 300000};
// From this row on the upper label is hidden until the stored best reaches it.
constexpr int kFirstHiddenRow = 12;
}  // namespace

int ProgressPanel::Row(int s) {
  if (s < 0 || s >= kBounds[15]) return kTopRow;
  // The range check above guarantees that this scan stops by row 15. A score on a bound belongs to
  // the higher row: 2000 gives row 2.
  int row = 1;
  while (s >= kBounds[row]) ++row;
  return row;
}

int ProgressPanel::RowStart(int row) { return row >= 1 && row <= 15 ? kBounds[row - 1] : kBounds[15]; }

int ProgressPanel::RowSpan(int row) { return row >= 1 && row <= 15 ? kBounds[row] - kBounds[row - 1] : 0; }

// The index is not checked. ShowRow stays within 0 to 14 by taking cyberColorBlack for the upper
// swatch of row 15.
const Color& ProgressPanel::Swatch(int i) const {
  const Color* order[] = {&cyberColorEmerald,   &cyberColorOrange,     &cyberColorBluePurple, &cyberColorGreen,
                          &cyberColorLightBlue, &cyberColorYellow,     &cyberColorRed,        &cyberColorPurple,
                          &cyberColorYellowGreen, &cyberColorPink,     &cyberColorWhite,      &cyberColorBlack,
                          &cyberColorDeepRed,   &cyberColorDeepEmerald, &cyberColorDeepPurple};
  return *order[i];
}

void ProgressPanel::SetLabel(Text* label, std::string_view text) {
  // Only a change is written: a row that stays put costs a comparison.
  if (label && label->text() != text) label->SetText(text);
}

void ProgressPanel::SetNumber(Text* label, int value) {
  // Sixteen characters hold any 32-bit int, sign included, so the conversion cannot run out of
  // room.
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  SetLabel(label, std::string_view(digits, static_cast<size_t>(end - digits)));
}

float ProgressPanel::ShowRow(int s, int row, const Reveal& reveal) {
  if (row == kTopRow) {
    SetColor(noteBefore, cyberColorBlack);
    SetColor(noteAfter, cyberColorBlack);
    SetNumber(noteBeforeText, kBounds[15]);
    SetLabel(noteAfterText, reveal.topOpen ? "CRAZY" : "??");
    if (noteAfterText) noteAfterText->color = kTopLabelColor;
    return 0;
  }
  SetColor(noteBefore, Swatch(row - 1));
  SetColor(noteAfter, row == 15 ? cyberColorBlack : Swatch(row));
  SetNumber(noteBeforeText, kBounds[row - 1]);
  const int upper = kBounds[row];
  if (row < kFirstHiddenRow) {
    SetNumber(noteAfterText, upper);
  } else {
    if (reveal.highScore >= upper) {
      SetNumber(noteAfterText, upper);
    } else {
      SetLabel(noteAfterText, "??");
    }
    if (noteAfterText) noteAfterText->color = kHiddenLabelColor;
  }
  // A score of 12500 is in row 6, from 10000 to 15000, and gives 2500 / 5000 = 0.5.
  return static_cast<float>(s - kBounds[row - 1]) / static_cast<float>(upper - kBounds[row - 1]);
}

}  // namespace nt::game
