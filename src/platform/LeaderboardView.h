#pragma once
// The games service's own view, drawn over everything (a canvas above the
// game's canvases and its dialogs): a title, a table of up to ten rows of
// three columns, the newest row marked, and a close button on the object
// "buttonLeaderboardClose". Escape, Backspace and a phone's back button close
// it too. While open, a full-screen backdrop takes the pointer, so the game
// underneath cannot be pressed, and the close button has the keyboard and
// gamepad focus (Enter or A closes); closing hands the focus back to the
// button that had it.
//
// Built from engine UI only; one per scene, made on first need.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/ComponentRef.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"

namespace nt::platform {

class LeaderboardView : public Component {
 public:
  static constexpr std::string_view kTypeName = "LeaderboardView";
  std::string_view typeName() const override { return kTypeName; }

  static constexpr int kSortingOrder = 2000;  // above dialogs (1000)
  static constexpr std::string_view kPanelName = "LeaderboardCanvas";
  static constexpr std::string_view kCloseButtonName = "buttonLeaderboardClose";
  static constexpr int kRows = 10;

  struct Row {
    std::array<std::string, 3> cells;
    bool marked = false;
  };
  struct Content {
    std::string title;
    std::string subtitle;
    std::array<std::string, 3> header;
    std::string emptyText;  // shown when there are no rows
    std::string marker = "NEW";  // beside marked rows
    std::vector<Row> rows;  // the first kRows are shown
  };

  LeaderboardView() = default;
  LeaderboardView(const LeaderboardView&) = delete;  // owns its panel objects

  // Makes the panel (closed) as a new root of the scene.
  static LeaderboardView* Create(Scene& scene);

  void Show(const Content& content);
  void Close();
  bool isOpen() const { return gameObject().activeSelf(); }

  // What is on screen, for tests.
  const std::string& title() const { return title_->text(); }
  const std::string& subtitle() const { return subtitle_->text(); }
  const std::string& emptyText() const { return empty_->text(); }
  int shownRows() const { return shownRows_; }
  const std::string& cell(int row, int column) const;
  bool rowMarked(int row) const;
  Button* closeButton() const { return close_; }

  void OnUpdate() override;

 private:
  struct RowObjects {
    GameObject* root = nullptr;
    Image* highlight = nullptr;
    std::array<Text*, 3> cells{};
    Text* marker = nullptr;
  };

  Text* title_ = nullptr;
  Text* subtitle_ = nullptr;
  std::array<Text*, 3> header_{};
  Text* empty_ = nullptr;
  std::array<RowObjects, kRows> rows_{};
  Button* close_ = nullptr;
  int shownRows_ = 0;
  ComponentRef<Button> focusBefore_;  // what had the focus when the view opened
};

}  // namespace nt::platform
