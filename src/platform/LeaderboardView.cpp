#include "platform/LeaderboardView.h"

#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/UISystem.h"

namespace nt::platform {

namespace {

// The look: a black backdrop over the game, a cyan frame on it and the
// window on the frame, each blended over the one before.
const Color kBackdrop{0, 0, 0, 0.78f};
const Color kWindow{0.05f, 0.06f, 0.1f, 0.97f};
const Color kFrame{0, 0.9f, 1, 0.55f};
constexpr Vec2 kFrameSize{1212, 972};
constexpr Vec2 kWindowSize{1200, 960};

// A software rasteriser pays for every layer on every pixel it covers, so
// the window is one layer with the colour and alpha the layers above the
// game add up to there (Over).
// The window lets 0.3 % of the game through, under a level of 255: it is
// drawn opaque, as over black, so that nothing under it need be drawn.
Color Opaque(const Color& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, 1}; }
const Color kText{1, 1, 1, 1};
const Color kDim{0.65f, 0.72f, 0.8f, 1};
const Color kMarked{0, 1, 1, 1};
const Color kHighlight{0, 0.8f, 1, 0.22f};
const Color kButton{0, 0.75f, 0.95f, 0.95f};

constexpr float kRowHeight = 56;
constexpr float kFirstRowY = 205;
constexpr float kColumnX[3] = {-370, -50, 280};
constexpr float kColumnWidth[3] = {220, 360, 360};

GameObject* Element(Scene& s, GameObject* parent, std::string name, const Vec2& pos, const Vec2& size) {
  GameObject* o = s.CreateObject(std::move(name), &parent->transform());
  o->transform().SetLocalPosition(Vec3(pos, 0));
  o->AddComponent<RectTransform>()->size = size;
  return o;
}

GameObject* FullScreen(Scene& s, GameObject* parent, std::string name) {
  GameObject* o = s.CreateObject(std::move(name), &parent->transform());
  o->AddComponent<RectTransform>()->stretch = true;
  return o;
}

Image* AddImage(GameObject* o, const Color& c) {
  auto* img = o->AddComponent<Image>();
  img->color = c;
  img->raycastTarget = false;
  return img;
}

Text* AddText(GameObject* o, int fontSize, const Color& c) {
  auto* t = o->AddComponent<Text>();
  t->fontSize = fontSize;
  t->color = c;
  t->raycastTarget = false;
  return t;
}

}  // namespace

LeaderboardView* LeaderboardView::Create(Scene& s) {
  GameObject* root = s.CreateObject(std::string(kPanelName));
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<RectTransform>()->stretch = true;
  auto* view = root->AddComponent<LeaderboardView>();

  // The backdrop takes the pointer over the whole screen. The renderer
  // leaves out what the opaque window covers, and folds the backdrop into
  // a plain layer right under it (a dialog's).
  GameObject* backdrop = FullScreen(s, root, "LeaderboardBackdrop");
  AddImage(backdrop, kBackdrop)->raycastTarget = true;
  backdrop->AddComponent<PointerEvents>();
  // Bands round an inner rectangle: above and below it, and beside it.
  auto ring = [&](const std::string& name, const Vec2& inner, float reach, const Color& c) {
    const Vec2 h = inner * 0.5f;
    const struct {
      const char* side;
      Vec2 pos, size, pivot;
    } bands[4] = {{"Top", {0, h.y}, {inner.x + 2 * reach, reach}, {0.5f, 0}},
                  {"Bottom", {0, -h.y}, {inner.x + 2 * reach, reach}, {0.5f, 1}},
                  {"Left", {-h.x, 0}, {reach, inner.y}, {1, 0.5f}},
                  {"Right", {h.x, 0}, {reach, inner.y}, {0, 0.5f}}};
    for (const auto& b : bands) {
      GameObject* o = Element(s, root, name + b.side, b.pos, b.size);
      o->GetComponent<RectTransform>()->pivot = b.pivot;
      AddImage(o, c);
    }
  };
  ring("LeaderboardFrame", kWindowSize, (kFrameSize.x - kWindowSize.x) * 0.5f, kFrame);
  GameObject* window = Element(s, root, "LeaderboardWindow", {0, 0}, kWindowSize);
  AddImage(window, Opaque(Over(kWindow, Over(kFrame, kBackdrop))));

  view->title_ = AddText(Element(s, window, "LeaderboardTitle", {0, 405}, {1100, 90}), 72, kMarked);
  view->title_->bold = true;
  view->subtitle_ = AddText(Element(s, window, "LeaderboardSubtitle", {0, 338}, {1100, 50}), 34, kDim);
  for (int c = 0; c < 3; ++c) {
    GameObject* h = Element(s, window, "LeaderboardHeader" + std::to_string(c), {kColumnX[c], 272},
                            {kColumnWidth[c], 50});
    view->header_[static_cast<size_t>(c)] = AddText(h, 34, kDim);
  }
  for (int r = 0; r < kRows; ++r) {
    RowObjects& row = view->rows_[static_cast<size_t>(r)];
    row.root = Element(s, window, "LeaderboardRow" + std::to_string(r + 1), {0, kFirstRowY - kRowHeight * static_cast<float>(r)},
                       {1100, kRowHeight - 6});
    row.highlight = AddImage(row.root, kHighlight);
    for (int c = 0; c < 3; ++c) {
      GameObject* cell = Element(s, row.root, "Cell" + std::to_string(c), {kColumnX[c], 0}, {kColumnWidth[c], kRowHeight});
      row.cells[static_cast<size_t>(c)] = AddText(cell, 40, kText);
    }
    row.marker = AddText(Element(s, row.root, "Newest", {475, 0}, {120, kRowHeight}), 30, kMarked);
    row.marker->bold = true;
    row.root->SetActive(false);
  }
  view->empty_ = AddText(Element(s, window, "LeaderboardEmpty", {0, 0}, {1000, 80}), 44, kDim);

  GameObject* close = Element(s, window, std::string(kCloseButtonName), {0, -395}, {340, 96});
  AddImage(close, kButton)->raycastTarget = true;
  view->close_ = close->AddComponent<Button>();
  view->close_->defaultFocus = true;
  auto* caption = AddText(FullScreen(s, close, "buttonLeaderboardCloseCaption"), 46, kText);
  caption->SetText("CLOSE");
  caption->bold = true;
  view->close_->AddListener([view] { view->Close(); });

  root->SetActive(false);
  s.GetSystem<UISystem>();
  return view;
}

void LeaderboardView::Show(const Content& content) {
  title_->SetText(content.title);
  subtitle_->SetText(content.subtitle);
  for (size_t c = 0; c < 3; ++c) header_[c]->SetText(content.header[c]);
  shownRows_ = static_cast<int>(std::min(content.rows.size(), static_cast<size_t>(kRows)));
  for (int r = 0; r < kRows; ++r) {
    RowObjects& row = rows_[static_cast<size_t>(r)];
    const bool shown = r < shownRows_;
    row.root->SetActive(shown);
    if (!shown) continue;
    const Row& data = content.rows[static_cast<size_t>(r)];
    for (size_t c = 0; c < 3; ++c) {
      row.cells[c]->SetText(data.cells[c]);
      row.cells[c]->color = data.marked ? kMarked : kText;
    }
    row.highlight->SetEnabled(data.marked);
    row.marker->SetEnabled(data.marked);
    row.marker->SetText(content.marker);
  }
  empty_->SetText(shownRows_ == 0 ? content.emptyText : std::string());
  const bool wasOpen = isOpen();
  gameObject().SetActive(true);
  UISystem& ui = scene().GetSystem<UISystem>();
  if (!wasOpen) focusBefore_.Reset(ui.focused() != close_ ? ui.focused() : nullptr);
  ui.SetFocus(close_);
}

void LeaderboardView::Close() {
  if (!isOpen()) return;
  gameObject().SetActive(false);
  // Back where the player was; a button that went meanwhile leaves no focus.
  UISystem& ui = scene().GetSystem<UISystem>();
  Button* before = focusBefore_.get();
  focusBefore_.Reset();
  if (!before || !ui.SetFocus(before)) ui.SetFocus(nullptr);
  GlobalLog().Info("Games service: {} closed", title_->text());
}

const std::string& LeaderboardView::cell(int row, int column) const {
  return rows_.at(static_cast<size_t>(row)).cells.at(static_cast<size_t>(column))->text();
}

bool LeaderboardView::rowMarked(int row) const { return rows_.at(static_cast<size_t>(row)).marker->enabled(); }

void LeaderboardView::OnUpdate() {
  // Runs only while the view is open (its object is the panel's root).
  const Input& in = input();
  if (in.GetKeyDown(Key::Escape) || in.GetKeyDown(Key::Backspace)) Close();
}

}  // namespace nt::platform
