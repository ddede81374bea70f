#pragma once
// Small helpers the scene builders share, so a builder reads as a list of
// what is on screen rather than as plumbing.

#include <memory>
#include <string>
#include <string_view>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/FocusHighlight.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace nt::game::kit {

// A child object at a local position.
GameObject* Child(Scene& s, GameObject* parent, std::string name, const Vec3& localPos = Vec3(0));

// A canvas on its own root object.
Canvas* NewCanvas(Scene& s, std::string name, int sortingOrder);

// A UI element: a RectTransform child of parent at a local position
// (canvas units, from the parent's centre unless anchored otherwise).
GameObject* UIElement(Scene& s, GameObject* parent, std::string name, const Vec2& pos, const Vec2& size);
// A full-screen element (stretched over its parent).
GameObject* UIFullScreen(Scene& s, GameObject* parent, std::string name);

// Pins an element to a point of its parent (0..1 each way) with an offset,
// its own pivot at that point.
void Anchor(GameObject* o, const Vec2& anchor, const Vec2& offset, const Vec2& pivot);

Image* AddImage(GameObject* o, const Color& color);
Text* AddText(GameObject* o, std::string_view text, int fontSize, const Color& color = Color(1, 1, 1, 1));
// A button with a background image and a caption child.
Button* UIButton(Scene& s, GameObject* parent, std::string name, const Vec2& pos, const Vec2& size,
                 std::string_view caption, const Color& color);

// The keyboard and gamepad focus frame, on its own canvas above the UI.
FocusHighlight* FocusFrame(Scene& s, int sortingOrder);

// An audio source on a child named after the field that holds it.
AudioSource* Sound(Scene& s, GameObject* parent, std::string name, std::shared_ptr<AudioClip> clip, float volume,
                   bool loop);

// A particle system on a child, stopped unless told to play on awake.
ParticleSystem* Particles(Scene& s, GameObject* parent, std::string name, const Vec3& localPos = Vec3(0),
                          bool playOnAwake = false);

// A mesh drawn with a material, on `o`.
MeshRenderer* Visual(GameObject* o, const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Material> material);

// A camera that draws nothing itself and, after every other camera, copies
// `picture` (a reduced-resolution target) onto the screen.
Camera* BackBufferCamera(Scene& s, std::shared_ptr<RenderTexture> picture);

// An unlit material of one colour.
std::shared_ptr<Material> Flat(const Color& c);

}  // namespace nt::game::kit
