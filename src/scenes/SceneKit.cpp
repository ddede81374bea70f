/*
 * Wraps the create, add component and set fields sequence that scene builders repeat. Objects are
 * created through the Scene passed in, most by way of Child, and the UI helpers stack on each
 * other: a button is an element plus an image plus a full-screen caption. Most helpers return the
 * component a builder goes on to configure, reaching its object through gameObject(). Nothing is
 * kept here between calls.
 */
#include "scenes/SceneKit.h"

#include "engine/MeshFilter.h"
#include "engine/Shaders.h"
#include "scenes/GameAssets.h"

namespace nt::game::kit {

// A null parent gives a root object, so localPos is then a scene position.
GameObject* Child(Scene& s, GameObject* parent, std::string name, const Vec3& localPos) {
  GameObject* o = s.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
  o->transform().SetLocalPosition(localPos);
  return o;
}

Canvas* NewCanvas(Scene& s, std::string name, int sortingOrder) {
  GameObject* o = s.CreateObject(std::move(name));
  auto* c = o->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  o->AddComponent<RectTransform>()->stretch = true;
  return c;
}

GameObject* UIElement(Scene& s, GameObject* parent, std::string name, const Vec2& pos, const Vec2& size) {
  GameObject* o = Child(s, parent, std::move(name), Vec3(pos, 0));
  o->AddComponent<RectTransform>()->size = size;
  return o;
}

GameObject* UIFullScreen(Scene& s, GameObject* parent, std::string name) {
  GameObject* o = Child(s, parent, std::move(name));
  o->AddComponent<RectTransform>()->stretch = true;
  return o;
}

// The object must already have a RectTransform, as those from UIElement and UIFullScreen do,
// because the pointer is used unchecked. The offset replaces the position given at creation, so
// callers can pass {0, 0} there and anchor afterwards.
void Anchor(GameObject* o, const Vec2& anchor, const Vec2& offset, const Vec2& pivot) {
  auto* rt = o->GetComponent<RectTransform>();
  rt->anchor = anchor;
  rt->pivot = pivot;
  o->transform().SetLocalPosition(Vec3(offset, 0));
}

Image* AddImage(GameObject* o, const Color& color) {
  auto* img = o->AddComponent<Image>();
  img->color = color;
  return img;
}

Text* AddText(GameObject* o, std::string_view text, int fontSize, const Color& color) {
  auto* t = o->AddComponent<Text>();
  t->SetText(text);
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

Button* UIButton(Scene& s, GameObject* parent, std::string name, const Vec2& pos, const Vec2& size,
                 std::string_view caption, const Color& color) {
  GameObject* o = UIElement(s, parent, std::move(name), pos, size);
  AddImage(o, color);
  auto* b = o->AddComponent<Button>();
  if (!caption.empty()) {
    // The name comes from the object because the parameter was moved from above.
    GameObject* label = UIFullScreen(s, o, o->name() + "Caption");
    // Text size follows the button's height, cut to a whole number: 80 high gives 36.
    AddText(label, caption, static_cast<int>(size.y * 0.45f));
  }
  return b;
}

FocusHighlight* FocusFrame(Scene& s, int sortingOrder) {
  Canvas* canvas = NewCanvas(s, "FocusCanvas", sortingOrder);
  GameObject* o = UIFullScreen(s, &canvas->gameObject(), "FocusHighlight");
  auto* h = o->AddComponent<FocusHighlight>();
  // Indexed in step with edges, so it needs a name for each edge.
  static constexpr const char* kNames[] = {"FocusLeft", "FocusRight", "FocusBottom", "FocusTop"};
  for (size_t i = 0; i < h->edges.size(); ++i) {
    // Edges begin with zero size and disabled, so no frame shows until something sizes and enables
    // them.
    Image* e = AddImage(UIElement(s, o, kNames[i], {0, 0}, {0, 0}), h->color);
    e->raycastTarget = false;
    e->SetEnabled(false);
    h->edges[i] = e;
  }
  return h;
}

AudioSource* Sound(Scene& s, GameObject* parent, std::string name, std::shared_ptr<AudioClip> clip, float volume,
                   bool loop) {
  GameObject* o = Child(s, parent, std::move(name));
  auto* a = o->AddComponent<AudioSource>();
  a->clip = std::move(clip);
  a->SetVolume(volume);
  a->loop = loop;
  return a;
}

ParticleSystem* Particles(Scene& s, GameObject* parent, std::string name, const Vec3& localPos, bool playOnAwake) {
  GameObject* o = Child(s, parent, std::move(name), localPos);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = playOnAwake;
  return ps;
}

MeshRenderer* Visual(GameObject* o, const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Material> material) {
  o->AddComponent<MeshFilter>()->mesh = mesh;
  auto* r = o->AddComponent<MeshRenderer>();
  // The material is shared, not cloned: later changes through the caller's pointer show on this
  // renderer too.
  r->SetSharedMaterial(std::move(material));
  return r;
}

Camera* BackBufferCamera(Scene& s, std::shared_ptr<RenderTexture> picture) {
  GameObject* back = s.CreateObject("Back Buffer Camera");
  auto* cam = back->AddComponent<Camera>();
  cam->cullingMask = 0;
  cam->clearColor = false;
  // Has to stay above the depth of the cameras that fill the picture, or the copy would run before
  // they finish.
  cam->depth = 1;
  auto blit = std::make_shared<CommandBuffer>();
  blit->name = "Blit to back buffer";
  blit->AddBlit(std::move(picture), nullptr);
  cam->AddCommandBuffer(CameraEvent::AfterEverything, blit);
  return cam;
}

std::shared_ptr<Material> Flat(const Color& c) {
  auto m = GameAssets::Get().NewMaterial(shaders::kUnlitColor);
  m->SetColor(c);
  return m;
}

}  // namespace nt::game::kit
