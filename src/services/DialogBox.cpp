#include "services/DialogBox.h"

#include "engine/RectTransform.h"
#include "engine/UISystem.h"

namespace nt::game {

namespace {
const Color kBackdrop{0, 0, 0, 0.6f};
const Color kWindow{0.08f, 0.09f, 0.12f, 0.96f};
const Color kButton{0.16f, 0.55f, 0.95f, 1};

// The box builds its own few UI pieces: the scene builders' kit sits in a
// higher layer.
GameObject* Element(Scene& s, GameObject* parent, std::string name, const Vec2& pos, const Vec2& size) {
  GameObject* o = s.CreateObject(std::move(name), &parent->transform());
  o->transform().SetLocalPosition(Vec3(pos, 0));
  o->AddComponent<RectTransform>()->size = size;
  return o;
}

GameObject* Stretched(Scene& s, GameObject* parent, std::string name) {
  GameObject* o = s.CreateObject(std::move(name), &parent->transform());
  o->AddComponent<RectTransform>()->stretch = true;
  return o;
}

void AddImage(GameObject* o, const Color& color) { o->AddComponent<Image>()->color = color; }

Text* AddText(GameObject* o, int fontSize) {
  auto* t = o->AddComponent<Text>();
  t->fontSize = fontSize;
  return t;
}
}  // namespace

DialogBox* DialogBox::Create(Scene& scene) {
  GameObject* root = scene.CreateObject(std::string(kPanelName));
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  root->AddComponent<RectTransform>()->stretch = true;
  auto* box = root->AddComponent<DialogBox>();
  box->canvas_ = canvas;

  // The backdrop is a pointer target covering the screen: presses meant for
  // the game's buttons underneath land on it instead, which makes the box modal.
  GameObject* backdrop = Stretched(scene, root, "DialogBackdrop");
  AddImage(backdrop, kBackdrop);
  backdrop->AddComponent<PointerEvents>();

  GameObject* window = Element(scene, root, "DialogWindow", Vec2(0, 0), Vec2(1100, 520));
  AddImage(window, kWindow);
  GameObject* title = Element(scene, window, "DialogTitle", Vec2(0, 170), Vec2(1000, 90));
  box->titleText_ = AddText(title, 60);
  box->titleText_->bold = true;
  GameObject* message = Element(scene, window, "DialogMessage", Vec2(0, 30), Vec2(1000, 150));
  box->messageText_ = AddText(message, 42);

  GameObject* ok = Element(scene, window, std::string(kButtonName), Vec2(0, -170), Vec2(320, 110));
  AddImage(ok, kButton);
  box->ok_ = ok->AddComponent<Button>();
  GameObject* label = Stretched(scene, ok, "OKLabel");
  box->buttonText_ = AddText(label, 48);
  box->ok_->AddListener([box] { box->OnOk(); });

  root->SetActive(false);
  // Pointer presses reach UI only through the scene's UI system.
  scene.GetSystem<UISystem>();
  return box;
}

void DialogBox::SetButtonLabels(std::string_view positive) { buttonText_->SetText(positive); }

void DialogBox::Show(std::string_view title, std::string_view message, std::function<void()> positiveHandler) {
  titleText_->SetText(title);
  messageText_->SetText(message);
  handler_ = std::move(positiveHandler);
  gameObject().SetActive(true);
}

void DialogBox::Dismiss() {
  gameObject().SetActive(false);
  handler_ = nullptr;
}

void DialogBox::OnOk() {
  // Closed before the handler runs, so a handler that opens another dialog keeps it open.
  std::function<void()> handler = std::move(handler_);
  Dismiss();
  if (handler) handler();
}

}  // namespace nt::game
