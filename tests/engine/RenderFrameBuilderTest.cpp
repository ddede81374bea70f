// What the engine asks a renderer to draw: the frame it describes from a
// scene, without any renderer at all.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/MeshFactory.h"
#include "engine/MeshFilter.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/RenderFrame.h"
#include "engine/Renderer.h"
#include "engine/Shaders.h"
#include "engine/Texture.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

using Blend = RenderFrame::Blend;

// Builds small scenes in the engine, steps a frame and checks the RenderFrame that DescribeFrame
// returns, down to the order of its entries. A test fills its scene inside LoadNew, keeps raw
// pointers to the components it wants to change, alters them after the load and then calls
// Frame(). Passes hold ranges into lists that the whole frame shares, so DrawNames turns a pass's
// range back into object names. Shaders and targets are compared by address, because the frame
// points at the registry's and the cameras' own objects. Frame() hands out a reference, so numbers
// compared across frames are copied first.
class RenderFrameBuilderTest : public EngineFixture {
 protected:
  // The sizes expected below rest on this: a camera without a target gets a 1280 wide viewport,
  // and canvas units scale by 720 / 1080.
  RenderFrameBuilderTest() { engine->screen().SetSize(1280, 720); }

  Camera* AddCamera(Scene& s, const std::string& name, float depth) {
    auto* c = s.CreateObject(name)->AddComponent<Camera>();
    c->depth = depth;
    return c;
  }
  // Returns the renderer rather than the object, since callers go on from it to the layer, the
  // active state or the mesh filter.
  MeshRenderer* AddMesh(Scene& s, const std::string& name, std::shared_ptr<Material> m, Vec3 at = {0, 0, 5}) {
    GameObject* o = s.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>()->mesh = quad;
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  // The shader is only a name here, so a test may name one that is registered or one that nobody
  // knows. The default colour has full alpha and so does not call for blending by itself.
  static std::shared_ptr<Material> Mat(std::string_view shader, std::string name, Color c = {1, 1, 1, 1}) {
    auto m = std::make_shared<Material>(std::string(shader), std::move(name));
    m->SetColor(c);
    return m;
  }
  // Steps before describing, so a change made between two calls shows in the second one. It needs
  // a loaded scene only for what it draws; the test without a scene calls DescribeFrame directly.
  const RenderFrame& Frame() {
    Step();
    return engine->DescribeFrame();
  }
  // Walks the half-open range from first to end() in the frame's draw list. Reading the whole list
  // instead would mix in the draws of other cameras.
  static std::vector<std::string> DrawNames(const RenderFrame& f, const RenderFrame::CameraPass& pass) {
    std::vector<std::string> names;
    for (uint32_t i = pass.draws.first; i < pass.draws.end(); ++i) names.push_back(f.draws[i].object->name());
    return names;
  }

  // Shared by every mesh that AddMesh makes. It has triangles, which a mesh needs to be drawn at
  // all.
  std::shared_ptr<Mesh> quad = mesh::Quad(1, 1);
};

TEST_F(RenderFrameBuilderTest, CamerasDrawByDepthAndOnlyWhatTheirMaskShows) {
  Camera *ui = nullptr, *main = nullptr, *off = nullptr;
  LoadNew("Cams", [&](Scene& s) {
    ui = AddCamera(s, "Late", 2);
    main = AddCamera(s, "Main", 0);
    AddCamera(s, "AlsoMain", 0);  // same depth: after Main, in creation order
    // The lowest depth would put this camera first, so if disabling it had no effect the order of
    // the whole list would shift.
    off = AddCamera(s, "Off", -1);
    AddMesh(s, "OnLayer0", Mat(shaders::kUnlitColor, "a"));
    AddMesh(s, "OnLayer3", Mat(shaders::kUnlitColor, "b"))->gameObject().SetLayer(3);
  });
  off->SetEnabled(false);
  // The mask has one bit for each layer: 1u << 3 is 8, which shows layer 3 and drops the mesh on
  // layer 0.
  ui->cullingMask = 1u << 3;
  ui->clearColor = false;
  // Only this camera gets a target. Its viewport follows the texture, 320 by 200, while the others
  // keep the size of the screen.
  main->targetTexture = std::make_shared<RenderTexture>("Target", 320, 200);

  const RenderFrame& f = Frame();
  ASSERT_EQ(f.cameras.size(), 3u);
  EXPECT_EQ(f.cameras[0].object->name(), "Main");
  EXPECT_EQ(f.cameras[1].object->name(), "AlsoMain");
  EXPECT_EQ(f.cameras[2].object->name(), "Late");
  EXPECT_EQ(DrawNames(f, f.cameras[0]), (std::vector<std::string>{"OnLayer0", "OnLayer3"}));
  EXPECT_EQ(DrawNames(f, f.cameras[2]), (std::vector<std::string>{"OnLayer3"}));
  // The frame points at the camera's own shared pointer instead of holding a copy, hence the
  // comparison with the member's address.
  EXPECT_EQ(f.cameras[0].target, &main->targetTexture);
  EXPECT_EQ(f.cameras[0].viewportWidth, 320);
  EXPECT_EQ(f.cameras[0].viewportHeight, 200);
  EXPECT_EQ(f.cameras[1].target, nullptr);
  EXPECT_EQ(f.cameras[1].viewportWidth, 1280);
  EXPECT_FALSE(f.cameras[2].clearColor);
  // One camera draws into a texture, but the other two have no target, and that is enough to reach
  // the screen.
  EXPECT_TRUE(f.screenReached);
}

// The meshes are created nearly in the reverse of the expected order, so creation order alone
// cannot pass. Glow is created first with queue 1000 and still comes last, which shows that being
// additive is weighed before the queue. First and Second tie on everything else and keep their
// creation order.
TEST_F(RenderFrameBuilderTest, DrawsSortOpaqueFirstThenByQueueThenByCreation) {
  LoadNew("Order", [&](Scene& s) {
    AddCamera(s, "Cam", 0);
    auto glow = Mat(shaders::kUnlitColor, "glow");
    glow->additive = true;
    glow->renderQueue = 1000;  // additive still after every ordinary material
    AddMesh(s, "Glow", glow);
    auto late = Mat(shaders::kUnlitColor, "late");
    late->renderQueue = 3000;
    AddMesh(s, "Late", late);
    AddMesh(s, "First", Mat(shaders::kUnlitColor, "first"));
    AddMesh(s, "Second", Mat(shaders::kUnlitColor, "second"));
  });
  const RenderFrame& f = Frame();
  EXPECT_EQ(DrawNames(f, f.cameras[0]), (std::vector<std::string>{"First", "Second", "Late", "Glow"}));
}

// One row of the table below. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores. Alpha, additive and queue go into the material; blend and
// depthWrite are what the draw must then say.
struct BlendCase {
  const char* name;
  std::string_view shader;
  float alpha;
  bool additive;
  int queue;
  Blend blend;
  bool depthWrite;
};

class BlendStateTest : public RenderFrameBuilderTest, public ::testing::WithParamInterface<BlendCase> {};

// The scene holds a single mesh, so draws[0] is the row under test.
TEST_P(BlendStateTest, FollowsTheShaderAndTheMaterial) {
  const BlendCase& c = GetParam();
  ShaderSource opaque;
  opaque.name = "Game/Opaque";
  opaque.fragment = "void main() {}";
  // Takes the material's alpha out of the decision: the registered_opaque row has alpha 0.2 and
  // still expects no blending and a depth write.
  opaque.opaque = true;
  engine->shaders().Register(opaque);
  LoadNew("Blend", [&](Scene& s) {
    AddCamera(s, "Cam", 0);
    auto m = Mat(c.shader, "m", {1, 1, 1, c.alpha});
    m->additive = c.additive;
    m->renderQueue = c.queue;
    AddMesh(s, "Thing", m);
  });
  const RenderFrame& f = Frame();
  ASSERT_EQ(f.draws.size(), 1u);
  EXPECT_EQ(f.draws[0].blend, c.blend);
  EXPECT_EQ(f.draws[0].depthWrite, c.depthWrite);
}

// Rows differ from plain_colour in few values, so a failure points at its cause. Alpha 0.5 turns
// blending on but keeps the depth write at queue 2000; queue 3000 turns blending on even at alpha
// 1 and drops the depth write. The built-in texture shader blends at alpha 1. Additive, whether it
// comes from the shader or from the material's flag, wins even over a shader registered as opaque
// and writes no depth.
INSTANTIATE_TEST_SUITE_P(
    Materials, BlendStateTest,
    ::testing::Values(BlendCase{"plain_colour", shaders::kUnlitColor, 1, false, 2000, Blend::Off, true},
                      BlendCase{"translucent_colour", shaders::kUnlitColor, 0.5f, false, 2000, Blend::Alpha, true},
                      BlendCase{"transparent_queue", shaders::kUnlitColor, 1, false, 3000, Blend::Alpha, false},
                      BlendCase{"texture", shaders::kUnlitTexture, 1, false, 2000, Blend::Alpha, true},
                      BlendCase{"additive_material", shaders::kUnlitTexture, 1, true, 3000, Blend::Additive, false},
                      BlendCase{"tint_shell", shaders::kAdditiveTint, 1, false, 2000, Blend::Additive, false},
                      BlendCase{"particle_material", shaders::kParticlesAdditive, 1, false, 2000, Blend::Additive, false},
                      BlendCase{"unknown_name_is_plain", "No/Such", 1, false, 2000, Blend::Off, true},
                      BlendCase{"registered_opaque", "Game/Opaque", 0.2f, false, 2000, Blend::Off, true},
                      BlendCase{"registered_but_additive", "Game/Opaque", 1, true, 2000, Blend::Additive, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFrameBuilderTest, ARegisteredShaderIsNamedAndItsSwitchPicksTheVariant) {
  ShaderSource s;
  s.name = "Game/Surface";
  s.fragment = "void main() {}";
  s.properties = {{"_Glow", ShaderSource::Property::Kind::Color, {1, 0, 0, 1}}};
  s.variantDefine = "SOFT";
  s.variantProperty = "_Soft";
  // The reference is to the registry's own entry, and draws are later compared with its address.
  const ShaderSource& stored = engine->shaders().Register(s);
  // The property was given by name only; registering fills in the id.
  EXPECT_EQ(stored.properties[0].id, PropertyId("_Glow"));
  std::shared_ptr<Material> m = Mat("Game/Surface", "surface");
  LoadNew("Custom", [&](Scene& sc) {
    AddCamera(sc, "Cam", 0);
    AddMesh(sc, "Surface", m);
    AddMesh(sc, "Plain", Mat(shaders::kUnlitTexture, "plain"));
  });
  const RenderFrame& f = Frame();
  ASSERT_EQ(f.draws.size(), 2u);
  EXPECT_EQ(f.draws[0].shader, &stored);
  EXPECT_EQ(f.draws[0].variant, 0);
  // A built-in shader has no registry entry, so its draw carries a null pointer and is told apart
  // by the enum instead.
  EXPECT_EQ(f.draws[1].shader, nullptr);
  EXPECT_EQ(f.draws[1].builtin, shaders::Builtin::UnlitTexture);
  // Setting the switch on the material alone moves the draw from variant 0 to 1 in the next frame,
  // with no new registration.
  m->SetFloat("_Soft", 1);
  EXPECT_EQ(Frame().draws[0].variant, 1);

  // Registering the name again replaces the text where it is, with a new serial.
  const uint64_t serial = stored.serial;
  // One space more is enough to make the text differ from the registered one.
  s.fragment = "void main() { }";
  // The entry must keep its address, since draws point at it. Only the serial tells a holder of
  // the pointer that the text has changed.
  EXPECT_EQ(&engine->shaders().Register(s), &stored);
  EXPECT_NE(stored.serial, serial);
  EXPECT_EQ(engine->shaders().all().size(), 1u);
}

// A renderer builds programs for the shaders a scene names and lets the
// others go: a shader named only by an inactive object (shown later) must be
// listed, a built-in never, and the set's number must hold while the set does
// (or programs would be rebuilt) and change with it.
TEST_F(RenderFrameBuilderTest, TheSceneNamesTheRegisteredShadersOfItsMeshesActiveOrNot) {
  ShaderSource a, b;
  a.name = "Game/A";
  a.fragment = "void main() {}";
  b.name = "Game/B";
  b.fragment = "void main() { }";
  const ShaderSource& storedA = engine->shaders().Register(a);
  const ShaderSource& storedB = engine->shaders().Register(b);
  LoadNew("First", [&](Scene& sc) {
    AddCamera(sc, "Cam", 0);
    AddMesh(sc, "Shown", Mat("Game/A", "a"));
    AddMesh(sc, "AlsoA", Mat("Game/A", "a2"));
    // Made inactive while the scene is still being built, so this shader never belongs to a
    // visible mesh here.
    AddMesh(sc, "Later", Mat("Game/B", "b"))->gameObject().SetActive(false);
    AddMesh(sc, "BuiltIn", Mat(shaders::kUnlitColor, "c"));
  });
  const RenderFrame& f = Frame();
  ASSERT_NE(f.sceneShaders, nullptr);
  // Two materials name Game/A, yet it is listed once; Game/B comes from the inactive object.
  EXPECT_EQ(*f.sceneShaders, (std::vector<const ShaderSource*>{&storedA, &storedB}));
  const uint64_t first = f.sceneShadersVersion;
  EXPECT_EQ(Frame().sceneShadersVersion, first);

  LoadNew("Second", [&](Scene& sc) {
    AddCamera(sc, "Cam", 0);
    AddMesh(sc, "OnlyB", Mat("Game/B", "b"));
  });
  const RenderFrame& g = Frame();
  EXPECT_EQ(*g.sceneShaders, (std::vector<const ShaderSource*>{&storedB}));
  EXPECT_NE(g.sceneShadersVersion, first);
  const uint64_t second = g.sceneShadersVersion;
  // A new scene with new objects and a new material, but the same set of shaders. The number
  // follows the set and not the load, so it must stay at the second scene's value.
  LoadNew("SameSet", [&](Scene& sc) {
    AddCamera(sc, "Cam", 0);
    AddMesh(sc, "B", Mat("Game/B", "b"));
  });
  EXPECT_EQ(Frame().sceneShadersVersion, second);
}

// The plain form is drawn while the property named for the material's
// variant reaches its value; each variant reads its own.
TEST_F(RenderFrameBuilderTest, AShadersPlainFormIsPickedByItsVariantsProperty) {
  ShaderSource s;
  s.name = "Game/Change";
  s.fragment = "void main() {}";
  s.variantDefine = "FADE";
  s.variantProperty = "_Fade";
  s.plainDefine = "DONE";
  // The index is the variant: entry 0 is read while _Fade is off, entry 1 while it is on.
  s.plainWhen[0] = {"_Along", 10};
  s.plainWhen[1] = {"_Level", 0.9f};
  engine->shaders().Register(s);
  std::shared_ptr<Material> m = Mat("Game/Change", "change");
  LoadNew("Plain", [&](Scene& sc) {
    AddCamera(sc, "Cam", 0);
    AddMesh(sc, "Surface", m);
  });
  // Variant 2 is the plain form. With fade 0 and along 10 the first entry reaches its value,
  // giving 2. With fade 1 and along 10 only _Level counts, and 0 is below 0.9, so variant 1 stays.
  // A level of exactly 0.9 already counts as reached.
  const struct {
    float fade, along, level;
    int variant;
  } cases[] = {{0, 0, 1, 0}, {0, 10, 0, 2}, {1, 10, 0, 1}, {1, 0, 0.9f, 2}, {1, 0, 0.5f, 1}};
  for (const auto& c : cases) {
    m->SetFloat("_Fade", c.fade);
    m->SetFloat("_Along", c.along);
    m->SetFloat("_Level", c.level);
    EXPECT_EQ(Frame().draws[0].variant, c.variant) << c.fade << " " << c.along << " " << c.level;
  }
}

// A plain form that stands for a change not yet begun: drawn while the
// property is at most its value.
TEST_F(RenderFrameBuilderTest, APlainFormMayStandForAChangeNotYetBegun) {
  ShaderSource s;
  s.name = "Game/Unbegun";
  s.fragment = "void main() {}";
  s.variantDefine = "FADE";
  s.variantProperty = "_Fade";
  s.plainDefine = "UNLIT";
  // The third value turns the comparison round, from at least to at most. Entry 1 is left unset,
  // so the variant with _Fade on has no plain form.
  s.plainWhen[0] = {"_Along", -10, true};
  engine->shaders().Register(s);
  std::shared_ptr<Material> m = Mat("Game/Unbegun", "unbegun");
  LoadNew("Unbegun", [&](Scene& sc) {
    AddCamera(sc, "Cam", 0);
    AddMesh(sc, "Surface", m);
  });
  // The limit itself is included: -10 still gives the plain form 2, while -9.5 gives variant 0.
  // With fade 1 the value -15 changes nothing and the draw stays at 1.
  const struct {
    float fade, along;
    int variant;
  } cases[] = {{0, -15, 2}, {0, -10, 2}, {0, -9.5f, 0}, {0, 10, 0}, {1, -15, 1}};
  for (const auto& c : cases) {
    m->SetFloat("_Fade", c.fade);
    m->SetFloat("_Along", c.along);
    EXPECT_EQ(Frame().draws[0].variant, c.variant) << c.fade << " " << c.along;
  }
}

TEST_F(RenderFrameBuilderTest, OnlyActiveEnabledMeshesWithTrianglesAreDrawn) {
  MeshRenderer *hidden = nullptr, *disabled = nullptr;
  LoadNew("Filter", [&](Scene& s) {
    AddCamera(s, "Cam", 0);
    AddMesh(s, "Shown", Mat(shaders::kUnlitColor, "m"));
    hidden = AddMesh(s, "Hidden", Mat(shaders::kUnlitColor, "m"));
    disabled = AddMesh(s, "Disabled", Mat(shaders::kUnlitColor, "m"));
    // Swaps the shared quad for a mesh without triangles; the object and its renderer stay active
    // and enabled, so only the mesh can keep it out.
    AddMesh(s, "Empty", Mat(shaders::kUnlitColor, "m"))->gameObject().GetComponent<MeshFilter>()->mesh =
        std::make_shared<Mesh>("Empty");
  });
  // Two separate switches: one turns off the object, the other only the renderer component.
  hidden->gameObject().SetActive(false);
  disabled->SetEnabled(false);
  const RenderFrame& f = Frame();
  EXPECT_EQ(DrawNames(f, f.cameras[0]), (std::vector<std::string>{"Shown"}));
  // Coming back needs no new component: the active state is read every frame.
  hidden->gameObject().SetActive(true);
  const RenderFrame& g = Frame();
  EXPECT_EQ(DrawNames(g, g.cameras[0]), (std::vector<std::string>{"Shown", "Hidden"}));
  // A component added later is found too.
  AddMesh(scene(), "Later", Mat(shaders::kUnlitColor, "m"));
  const RenderFrame& h = Frame();
  EXPECT_EQ(DrawNames(h, h.cameras[0]), (std::vector<std::string>{"Shown", "Hidden", "Later"}));
  // Frame() steps before it describes, so the object is already gone from the next description.
  scene().Destroy(&hidden->gameObject());
  const RenderFrame& k = Frame();
  EXPECT_EQ(DrawNames(k, k.cameras[0]), (std::vector<std::string>{"Shown", "Later"}));
}

TEST_F(RenderFrameBuilderTest, ABlitToTheScreenReachesItElseTheLastTargetIsTheFallback) {
  Camera *main = nullptr, *back = nullptr;
  std::shared_ptr<CommandBuffer> blit = std::make_shared<CommandBuffer>();
  LoadNew("Blit", [&](Scene& s) {
    main = AddCamera(s, "Main", 0);
    main->targetTexture = std::make_shared<RenderTexture>("Small", 444, 250);
    main->targetTexture->filterMode = FilterMode::Point;
    back = AddCamera(s, "Back", 1);
    // With no layer to show and no clear, this camera has nothing to do until its command buffer
    // holds a blit.
    back->cullingMask = 0;
    back->clearColor = false;
    // Attached while still empty. The camera shares the buffer, so the blit added after the first
    // frame is seen without attaching it again.
    back->AddCommandBuffer(CameraEvent::AfterEverything, blit);
    AddMesh(s, "Thing", Mat(shaders::kUnlitColor, "m"));
  });
  const RenderFrame& none = Frame();
  EXPECT_FALSE(none.cameras[1].hasContent);
  EXPECT_FALSE(none.screenReached);
  // Nothing drew to the screen, so the frame offers the last target a camera drew into as
  // something to show.
  ASSERT_NE(none.fallback, nullptr);
  EXPECT_EQ((*none.fallback)->name, "Small");

  // A null destination stands for the screen. This one command gives the camera content, marks the
  // screen as reached and removes the fallback.
  blit->AddBlit(main->targetTexture, nullptr);
  const RenderFrame& f = Frame();
  ASSERT_EQ(f.cameras[1].blits.count, 1u);
  const RenderFrame::Blit& b = f.blits[f.cameras[1].blits.first];
  EXPECT_EQ(*b.source, main->targetTexture);
  EXPECT_EQ(b.dest, nullptr);
  // Follows from the source texture's Point filter mode set above.
  EXPECT_FALSE(b.bilinear);
  EXPECT_TRUE(f.screenReached);
  EXPECT_EQ(f.fallback, nullptr);
}

TEST_F(RenderFrameBuilderTest, LinesAndParticlesComeInWorldSpaceWithTheirMaterials) {
  ParticleSystem* ps = nullptr;
  LoadNew("Bits", [&](Scene& s) {
    AddCamera(s, "Cam", 0);
    GameObject* lo = s.CreateObject("Laser");
    lo->transform().SetPosition({1, 0, 0});
    auto* line = lo->AddComponent<LineRenderer>();
    // The points are relative to the object at x = 1, so (0, 0, 10) must come out as (1, 0, 10).
    line->useWorldSpace = false;
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {0, 0, 10});
    line->startColor = {255, 255, 0, 255};  // counts as full
    // The start colour counts as (1, 1, 0, 1); multiplied by this tint it gives the expected (1,
    // 0.5, 0, 1).
    auto tint = Mat(shaders::kLineAdditive, "laser", {1, 0.5f, 1, 1});
    line->SetSharedMaterial(tint);
    ps = s.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    // Without this the system could add particles of its own, and the count would no longer be the
    // five emitted below. The limit of 16 leaves room for them.
    ps->main.playOnAwake = false;
    ps->main.maxParticles = 16;
  });
  ps->Emit(5);
  const RenderFrame& f = Frame();
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0].a, Vec3(1, 0, 0));
  EXPECT_EQ(f.lines[0].b, Vec3(1, 0, 10));
  EXPECT_EQ(f.lines[0].colorA, Vec4(1, 0.5f, 0, 1));  // times the material's tint
  ASSERT_EQ(f.particleSystems.size(), 1u);
  EXPECT_EQ(f.particleSystems[0].particles.count, 5u);
  EXPECT_EQ(f.particles.size(), 5u);
  EXPECT_EQ(f.particleSystems[0].keep, 0.0f);  // no material: additive light
  EXPECT_TRUE(f.cameras[0].hasContent);
}

TEST_F(RenderFrameBuilderTest, UiComesByCanvasOrderInHierarchyOrderWithButtonTints) {
  Button* button = nullptr;
  Image* bar = nullptr;
  LoadNew("Ui", [&](Scene& s) {
    auto canvas = [&](const char* name, int order) {
      GameObject* o = s.CreateObject(name);
      o->AddComponent<Canvas>()->sortingOrder = order;
      o->AddComponent<RectTransform>()->stretch = true;
      return o;
    };
    auto element = [&](GameObject* parent, const char* name, Vec2 size) {
      GameObject* o = s.CreateObject(name, &parent->transform());
      o->AddComponent<RectTransform>()->size = size;
      return o;
    };
    // Created before Low but with the higher sorting order, so its label must come last; creation
    // order would put it first.
    GameObject* top = canvas("Top", 5);
    element(top, "TopLabel", {400, 100})->AddComponent<Text>()->SetText("ON TOP");
    GameObject* low = canvas("Low", 0);
    GameObject* b = element(low, "Button", {200, 100});
    b->AddComponent<Image>();
    button = b->AddComponent<Button>();
    // A child of the button, so it follows its parent and comes before Bar, the button's next
    // sibling.
    element(b, "Caption", {200, 100})->AddComponent<Text>()->SetText("GO");
    bar = element(low, "Bar", {1000, 10})->AddComponent<Image>();
    // A fill of 0.25 cuts the 1000 unit width to 250, about 166.7 pixels at this scale. The
    // texture's right edge moves to 0.25 as well, so the picture is cut off and not squeezed.
    bar->filled = true;
    bar->fillAmount = 0.25f;
    element(low, "Blank", {100, 100})->AddComponent<Text>();  // no text: nothing to draw
    element(low, "Hidden", {100, 100})->AddComponent<Text>()->SetText("NO");
    s.Find("Hidden")->SetActive(false);
  });
  // Set after loading and read when the frame is described: the button's image drops to alpha 0.5.
  button->interactable = false;
  const RenderFrame& f = Frame();
  std::vector<std::string> names;
  for (const auto& e : f.ui) names.push_back(e.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Button", "Caption", "Bar", "TopLabel"}));
  // The canvas's scale: 720 / 1080 screen pixels per canvas unit.
  const RenderFrame::UiElement& img = f.ui[0];
  EXPECT_NEAR(img.x1 - img.x0, 200 * 720.0f / 1080.0f, 1e-3);
  EXPECT_NEAR(img.color.w, 0.5f, 1e-6);  // the disabled tint
  const RenderFrame::UiElement& fill = f.ui[2];
  EXPECT_NEAR(fill.x1 - fill.x0, 250 * 720.0f / 1080.0f, 1e-3);
  EXPECT_FLOAT_EQ(fill.u1, 0.25f);
  EXPECT_EQ(f.ui[3].text, "ON TOP");
  EXPECT_EQ(f.ui[3].kind, RenderFrame::UiElement::Kind::Text);
}

// Nothing is loaded, so DescribeFrame must cope without a scene: empty lists and no fallback, yet
// still the screen's size.
TEST_F(RenderFrameBuilderTest, NoSceneDescribesAnEmptyFrame) {
  const RenderFrame& f = engine->DescribeFrame();
  EXPECT_TRUE(f.cameras.empty());
  EXPECT_TRUE(f.ui.empty());
  EXPECT_FALSE(f.screenReached);
  EXPECT_EQ(f.fallback, nullptr);
  EXPECT_EQ(f.screenWidth, 1280);
}

}  // namespace
}  // namespace nt::test
