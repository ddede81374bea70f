// The engine's media model seen from a component: shared and own materials,
// audio sources over a recording backend, camera projections, sliders.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Texture.h"
#include "engine/Camera.h"
#include "engine/EngineServices.h"
#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "platform/HeadlessAudio.h"
#include "support/EngineFixture.h"

namespace nt::test {
namespace {

// Checks how components share and change media: materials, audio clips, textures, camera
// projections and sliders. The fixture puts a recording audio backend among the engine's services,
// so a test can drive a component in a loaded scene, step frames by hand and then read the
// backend's voices and records. Clips and textures made on demand get a counting maker, which
// shows when samples or pixels are really produced. Scenes are built inside the LoadNew callback,
// and the pointers taken there are used after it returns.
class MediaModelTest : public EngineFixture {
 protected:
  // Member initializers run before this body, so `audio` already exists here although it is
  // declared below.
  MediaModelTest() { engine->services().Set<AudioBackend>(audio); }
  std::shared_ptr<platform::HeadlessAudio> audio = std::make_shared<platform::HeadlessAudio>();
};

TEST_F(MediaModelTest, SharedMaterialChangesShowEverywhereButNotOnAnOwnCopy) {
  auto shared = std::make_shared<Material>("Unlit/Color");
  shared->SetColor({1, 0, 0, 1});
  MeshRenderer *a = nullptr, *b = nullptr, *c = nullptr;
  LoadNew("M", [&](Scene& s) {
    for (auto** r : {&a, &b, &c}) {
      *r = s.CreateObject("r")->AddComponent<MeshRenderer>();
      (*r)->SetSharedMaterial(shared);
    }
  });
  // Until this call all three renderers point at the one shared material. The copy takes the
  // colour of that moment, so the later change to green reaches a and b but not c.
  Material& own = c->material();  // c takes its own copy now
  EXPECT_EQ(own.color(), Color(1, 0, 0, 1));
  shared->SetColor({0, 1, 0, 1});
  EXPECT_EQ(a->sharedMaterial()->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(b->sharedMaterial()->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(c->material().color(), Color(1, 0, 0, 1));
  EXPECT_EQ(&c->material(), &own);  // the same copy from then on
  own.SetFloat("_Threshold", 0.5f);
  EXPECT_FALSE(shared->HasProperty("_Threshold"));
}

TEST_F(MediaModelTest, CopiesOfATemplateEachMakeTheirOwnMaterial) {
  auto shared = std::make_shared<Material>("Unlit/Color");
  MeshRenderer *first = nullptr, *second = nullptr;
  LoadNew("M", [&](Scene& s) {
    GameObject* prefab = s.CreatePrefab("Gem");
    prefab->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    first = s.Instantiate(*prefab)->GetComponent<MeshRenderer>();
    second = s.Instantiate(*prefab)->GetComponent<MeshRenderer>();
  });
  // Both copies start on the template's shared material. Writing through one copy's material()
  // must leave the other's, and the shared one, as they were.
  first->material().SetColor({0, 0, 1, 1});
  EXPECT_NE(&first->material(), &second->material());
  EXPECT_EQ(second->material().color(), shared->color());
}

TEST_F(MediaModelTest, PropertyIdsAreStableAndKindsKeepTheirValues) {
  Material m("Stage");
  const int id = PropertyId("_SeparationPosition");
  EXPECT_EQ(id, PropertyId("_SeparationPosition"));
  EXPECT_EQ(PropertyName(id), "_SeparationPosition");
  // Set by id here and read by name below: both forms must reach the same stored value.
  m.SetFloat(id, -15);
  m.SetInt("_SeparationPattern", 1);
  m.SetColor("_SecondaryColor", {1, 0.8f, 0.3f, 0.66f});
  m.SetMainTextureOffset({0.25f, 0.5f});
  EXPECT_EQ(m.GetFloat("_SeparationPosition"), -15);
  EXPECT_EQ(m.GetInt("_SeparationPattern"), 1);
  EXPECT_EQ(m.GetColor("_SecondaryColor"), Color(1, 0.8f, 0.3f, 0.66f));
  EXPECT_EQ(m.mainTextureOffset(), Vec2(0.25f, 0.5f));
  // A property that was never set reads as 0 rather than failing.
  EXPECT_EQ(m.GetFloat("_Missing"), 0);
}

TEST_F(MediaModelTest, OneShotsOverlapWhilePlayRestarts) {
  AudioSource* src = nullptr;
  auto clip = std::make_shared<AudioClip>(AudioClip::Silent("blip", 0.5f));
  LoadNew("A", [&](Scene& s) {
    src = s.CreateObject("SEBreak")->AddComponent<AudioSource>();
    src->clip = clip;
  });
  src->PlayOneShot();
  src->PlayOneShot(0.5f);
  EXPECT_EQ(audio->liveVoices(), 2);
  // The two one-shots keep their own voices, so the main voice makes three. The second Play
  // replaces that main voice but still adds a record, hence three live voices and four records.
  src->Play();
  src->Play();  // restarts: still one main voice
  EXPECT_EQ(audio->liveVoices(), 3);
  EXPECT_TRUE(src->isPlaying());
  ASSERT_EQ(audio->records().size(), 4u);
  EXPECT_FLOAT_EQ(audio->records()[1].volume, 0.5f);
  EXPECT_TRUE(audio->records()[0].oneShot);
  EXPECT_FALSE(audio->records()[2].oneShot);
  // A pitch change reaches what the source is playing; the clip ends on time.
  src->SetPitch(2);
  Step(14, 1.0f / 60);  // 0.233 s at pitch 2: 0.47 of the 0.5 s clip
  EXPECT_TRUE(src->isPlaying());
  // Sixteen frames at pitch 2 cover 0.533 s, past the clip's 0.5 s.
  Step(2, 1.0f / 60);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(MediaModelTest, LoopsPlayOnAndStopEndsEverything) {
  AudioSource* src = nullptr;
  LoadNew("A", [&](Scene& s) {
    src = s.CreateObject("SEWarp")->AddComponent<AudioSource>();
    src->clip = std::make_shared<AudioClip>(AudioClip::Silent("warp", 0.2f));
    src->loop = true;
    src->playOnAwake = true;
  });
  EXPECT_TRUE(src->isPlaying());  // started in its start step
  Step(120);
  EXPECT_TRUE(src->isPlaying());
  src->PlayOneShot();
  // Ends the looping main voice and the one-shot laid over it, so no voice is left.
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(audio->liveVoices(), 0);
}

// A clip that makes its samples on asking, counting how often it does.
AudioClip Counted(const char* name, size_t frames, int* makes) {
  // The clip has 1000 frames a second, so 500 frames last 0.5 s. The maker keeps the raw `makes`
  // pointer, so the counter must outlive the clip and its copies.
  return AudioClip(name, 1000, frames, [frames, makes] {
    ++*makes;
    std::vector<int16_t> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = static_cast<int16_t>(i * 7);
    return s;
  });
}

TEST(AudioClipTest, AClipMadeOnAskingKnowsItsLengthAndMakesItsSamplesOnlyWhenAsked) {
  int makes = 0;
  AudioClip clip = Counted("tone", 500, &makes);
  EXPECT_EQ(clip.frames(), 500u);
  EXPECT_FLOAT_EQ(clip.length(), 0.5f);
  EXPECT_FALSE(clip.holdsSamples());
  EXPECT_EQ(makes, 0);
  // Taken by value, so it survives ReleaseSamples and can be compared with the remade samples.
  const std::vector<int16_t> first = clip.samples();
  EXPECT_EQ(clip.samples().size(), 500u);
  EXPECT_TRUE(clip.holdsSamples());
  EXPECT_EQ(makes, 1) << "made once while held";
  // Let go, it makes the same samples again when asked; its length stays.
  clip.ReleaseSamples();
  EXPECT_FALSE(clip.holdsSamples());
  EXPECT_EQ(clip.frames(), 500u);
  EXPECT_EQ(clip.samples(), first);
  EXPECT_EQ(makes, 2);
}

TEST(TextureTest, AMadeTextureKnowsItsSizeAndHoldsNoPixelsUntilRead) {
  int makes = 0;
  // The maker runs once inside MadeBy to learn the size and format, and those pixels are not held.
  // The first read runs it again, which is why the pixels hold 2 and not 1.
  auto tex = Texture::MadeBy([&] {
    ++makes;
    auto t = std::make_shared<Texture>("Mask", 4, 2);
    t->SetPixels(std::vector<uint8_t>(8, static_cast<uint8_t>(makes)), PixelFormat::R8);
    return t;
  });
  EXPECT_EQ(tex->width(), 4);
  EXPECT_EQ(tex->pixelFormat(), PixelFormat::R8);
  EXPECT_FALSE(tex->holdsPixels());
  const uint32_t version = tex->version();
  EXPECT_EQ(tex->pixels(), std::vector<uint8_t>(8, 2)) << "made again on reading";
  EXPECT_TRUE(tex->holdsPixels());
  EXPECT_EQ(tex->pixels().size(), 8u);
  EXPECT_EQ(makes, 2) << "made once while held";
  EXPECT_EQ(tex->version(), version) << "reading is not a change";
}

TEST(AudioClipTest, HeldAndEditedSamplesAreKeptAndCopiesAreOtherClips) {
  // 0.1 s at 1000 frames a second gives the 100 samples expected below.
  AudioClip held = AudioClip::Silent("quiet", 0.1f, 1000);
  held.ReleaseSamples();
  EXPECT_TRUE(held.holdsSamples()) << "nothing could make them again";
  EXPECT_EQ(held.samples().size(), 100u);

  int makes = 0;
  AudioClip edited = Counted("tone", 10, &makes);
  const uint64_t before = edited.serial();
  // Asking to edit makes the samples first, the one make counted below, and gives the clip a new
  // serial.
  edited.EditSamples()[3] = -1;
  EXPECT_NE(edited.serial(), before) << "a device's copy of the old samples must not stand for these";
  edited.ReleaseSamples();
  ASSERT_TRUE(edited.holdsSamples()) << "an edit cannot be made again";
  EXPECT_EQ(edited.samples()[3], -1);
  EXPECT_EQ(makes, 1);

  AudioClip copy = edited;
  EXPECT_NE(copy.serial(), edited.serial());
  EXPECT_EQ(copy.samples(), edited.samples());
  // The edit travels with the move, and the moved clip still has a serial other than the edited
  // clip's.
  AudioClip moved = std::move(copy);
  EXPECT_NE(moved.serial(), edited.serial());
  EXPECT_EQ(moved.samples()[3], -1);
}

// Headless runs time a clip by its length and never need its samples.
TEST_F(MediaModelTest, ABackendWithoutADeviceNeverMakesAClip) {
  int makes = 0;
  auto clip = std::make_shared<AudioClip>(Counted("blip", 250, &makes));
  AudioSource* src = nullptr;
  LoadNew("A", [&](Scene& s) {
    src = s.CreateObject("SEBreak")->AddComponent<AudioSource>();
    src->clip = clip;
    src->playOnAwake = true;
  });
  src->PlayOneShot();
  EXPECT_TRUE(src->isPlaying());
  Step(14, 1.0f / 60);  // 0.233 s of the 0.25 s clip
  EXPECT_TRUE(src->isPlaying());
  // Sixteen frames are 0.267 s, past the clip's 0.25 s, so both the awake voice and the one-shot
  // have run out.
  Step(2, 1.0f / 60);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(makes, 0);
  EXPECT_FALSE(clip->holdsSamples());
}

TEST_F(MediaModelTest, MasterVolumeGoesToTheBackend) {
  LoadNew("A", [](Scene&) {});
  AudioListener::SetVolume(0);
  EXPECT_EQ(audio->masterVolume(), 0);
  // Above the top of the range, so it is held at 1.
  AudioListener::SetVolume(3);  // clamped
  EXPECT_EQ(AudioListener::volume(), 1);
}

TEST_F(MediaModelTest, CameraProjectionRoundTrips) {
  Camera* cam = nullptr;
  LoadNew("C", [&](Scene& s) {
    GameObject* o = s.CreateObject("cam");
    o->transform().SetPosition({0, -0.2f, -14.7f});
    cam = o->AddComponent<Camera>();
    cam->fieldOfView = 45;
  });
  // Pixel coordinates depend on the screen size, so it is set before any projection. At 1920 by
  // 1080 the centre is (960, 540).
  engine->screen().SetSize(1920, 1080);
  // The screen centre one unit ahead is one unit along the camera's axis.
  Vec3 w = cam->ScreenToWorldPoint({960, 540, 1});
  EXPECT_NEAR(w.x, 0, 1e-5);
  EXPECT_NEAR(w.y, -0.2f, 1e-5);
  EXPECT_NEAR(w.z, -13.7f, 1e-5);
  Vec3 corner = cam->ScreenToWorldPoint({1920, 1080, 2});
  // The top edge is half the 45 degree field above the axis: 2 * tan(22.5°) = 0.83 units at depth
  // 2, measured from the camera's y of -0.2.
  EXPECT_NEAR(corner.y - -0.2f, 2 * std::tan(glm::radians(22.5f)), 1e-4);
  // Projecting back must return the pixel, with the depth in world units as z.
  Vec3 back = cam->WorldToScreenPoint(corner);
  EXPECT_NEAR(back.x, 1920, 1e-2);
  EXPECT_NEAR(back.y, 1080, 1e-2);
  EXPECT_NEAR(back.z, 2, 1e-5);
}

TEST_F(MediaModelTest, SliderClampsAndFillsItsImage) {
  Slider* slider = nullptr;
  Image* fill = nullptr;
  LoadNew("S", [&](Scene& s) {
    GameObject* o = s.CreateObject("bar");
    slider = o->AddComponent<Slider>();
    fill = s.CreateObject("fill", &o->transform())->AddComponent<Image>();
    slider->fill = fill;
  });
  // The image follows within the call: no frame is stepped before the check.
  slider->SetValue(0.25f);
  EXPECT_EQ(fill->fillAmount, 0.25f);
  // Past the top of the range, so both the value and the image's fill stop at 1.
  slider->SetValue(4);
  EXPECT_EQ(slider->value(), 1);
  EXPECT_EQ(fill->fillAmount, 1);
}

}  // namespace
}  // namespace nt::test
