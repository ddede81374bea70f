#include "platform/OpenALAudio.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/VibrationBackend.h"
#include "platform/DesktopPlatform.h"
#include "platform/HeadlessAudio.h"
#include "platform/SdlVibration.h"

namespace nt::platform {
namespace {

// CI has no sound card. OpenAL Soft's "null" output mixes in real time into
// nothing, which is all these tests need; a developer's own ALSOFT_DRIVERS
// wins. Set before the library reads its configuration (first device open).
void PreferNullDevice() { setenv("ALSOFT_DRIVERS", "null", 0); }

AudioClip Tone(const char* name, float seconds) {
  AudioClip c = AudioClip::Silent(name, seconds);
  std::vector<int16_t>& s = c.EditSamples();
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000 * std::sin(0.1 * static_cast<double>(i)));
  return c;
}

// A tone made on asking, counting how often it is made.
AudioClip MadeTone(const char* name, float seconds, int* makes) {
  const AudioClip tone = Tone(name, seconds);
  const std::vector<int16_t> samples = tone.samples();
  return AudioClip(name, tone.sampleRate, samples.size(), [samples, makes] {
    ++*makes;
    return samples;
  });
}

class OpenALAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalLog().AddSink(capture);
    PreferNullDevice();
    audio = OpenALAudio::Open();
    if (!audio) GTEST_SKIP() << "no OpenAL device opens on this machine";
  }
  void TearDown() override {
    audio.reset();
    GlobalLog().RemoveSink(capture.get());
  }

  // Waits on real time for the device to finish a voice; the deadline is only
  // a guard against a hang, never a measure.
  bool WaitUntilEnded(uint32_t voice, double seconds = 5.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      audio->Update(0.01f);
      if (!audio->IsPlaying(voice)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  std::unique_ptr<OpenALAudio> audio;
  AudioClip longClip = Tone("long", 30.0f);
  AudioClip shortClip = Tone("short", 0.02f);
};

TEST_F(OpenALAudioTest, PlayIsPlayingStopRoundTrip) {
  uint32_t v = audio->Play({&longClip, 0.5f, 1.2f, false, false, "Src"});
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(audio->IsPlaying(v));
  audio->Update(0.016f);
  EXPECT_TRUE(audio->IsPlaying(v));
  audio->SetVolume(v, 0.2f);
  audio->SetPitch(v, 0.8f);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  audio->Stop(v);
  EXPECT_FALSE(audio->IsPlaying(v));
  EXPECT_EQ(audio->liveVoices(), 0);
  // Ids are never handed out twice.
  uint32_t w = audio->Play({&longClip, 1, 1, false, false, "Src"});
  EXPECT_NE(w, v);
  EXPECT_FALSE(audio->IsPlaying(v));
  EXPECT_TRUE(audio->IsPlaying(w));
}

TEST_F(OpenALAudioTest, OneShotsEndOnTheirOwnAndLoopsDoNot) {
  uint32_t loop = audio->Play({&shortClip, 1, 1, true, false, "Loop"});
  uint32_t shot = audio->Play({&shortClip, 1, 1, false, true, "Shot"});
  ASSERT_NE(loop, 0u);
  ASSERT_NE(shot, 0u);
  EXPECT_TRUE(WaitUntilEnded(shot));
  EXPECT_TRUE(audio->IsPlaying(loop));
  // Finished voices go back to the pool.
  EXPECT_EQ(audio->liveVoices(), 1);
}

TEST_F(OpenALAudioTest, AFullPoolCutsTheOldestOneShotButNeverAMainVoice) {
  const int n = audio->voiceCapacity();
  ASSERT_GT(n, 2);
  uint32_t music = audio->Play({&longClip, 1, 1, true, false, "BGM"});
  std::vector<uint32_t> shots;
  for (int i = 1; i < n; ++i) shots.push_back(audio->Play({&longClip, 1, 1, false, true, "Shot"}));
  EXPECT_EQ(audio->liveVoices(), n);

  uint32_t extra = audio->Play({&longClip, 1, 1, false, true, "Shot"});
  ASSERT_NE(extra, 0u);
  EXPECT_FALSE(audio->IsPlaying(shots.front()));
  EXPECT_TRUE(audio->IsPlaying(shots[1]));
  EXPECT_TRUE(audio->IsPlaying(music));
  EXPECT_TRUE(audio->IsPlaying(extra));
}

TEST_F(OpenALAudioTest, APoolOfMainVoicesRefusesMoreAndSaysSoOnce) {
  for (int i = 0; i < audio->voiceCapacity(); ++i) ASSERT_NE(audio->Play({&longClip, 1, 1, true, false, "L"}), 0u);
  EXPECT_EQ(audio->Play({&longClip, 1, 1, false, true, "S"}), 0u);
  EXPECT_EQ(audio->Play({&longClip, 1, 1, false, true, "S"}), 0u);
  EXPECT_EQ(capture->Count(LogLevel::Warning), 1);
}

TEST_F(OpenALAudioTest, MasterVolumeIsTheListenerGain) {
  audio->SetMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(audio->masterVolume(), 0.25f);
  ALfloat gain = -1;
  alGetListenerf(AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.25f);
  audio->SetMasterVolume(0);
  alGetListenerf(AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(gain, 0.0f);
}

TEST_F(OpenALAudioTest, ClipsAreUploadedOncePerClip) {
  audio->Play({&longClip, 1, 1, false, true, "A"});
  audio->Play({&longClip, 1, 1, false, true, "A"});
  audio->Play({&longClip, 1, 1, true, false, "A"});
  EXPECT_EQ(audio->cachedBuffers(), 1u);
  audio->Play({&shortClip, 1, 1, false, true, "B"});
  EXPECT_EQ(audio->cachedBuffers(), 2u);
}

// The device keeps its own copy: a clip that can be made again is made for
// the upload and let go, and later plays come from the device's copy.
TEST_F(OpenALAudioTest, AClipMadeOnAskingIsUploadedOnceAndLetGo) {
  int makes = 0;
  AudioClip made = MadeTone("made", 0.3f, &makes);
  audio->Prepare(made);
  EXPECT_EQ(makes, 1);
  EXPECT_FALSE(made.holdsSamples());
  EXPECT_EQ(audio->cachedBuffers(), 1u);
  const uint32_t v = audio->Play({&made, 1, 1, false, true, "A"});
  audio->Play({&made, 1, 1, true, false, "A"});
  EXPECT_TRUE(audio->IsPlaying(v));
  EXPECT_EQ(makes, 1);
  EXPECT_EQ(audio->cachedBuffers(), 1u);
  EXPECT_FALSE(capture->Contains("plays silent"));
  // Samples nothing could make again stay.
  audio->Prepare(longClip);
  EXPECT_TRUE(longClip.holdsSamples());
  // An edited clip at the same address is uploaded again, not taken for the old.
  longClip.EditSamples().resize(100);
  audio->Play({&longClip, 1, 1, true, false, "B"});
  EXPECT_EQ(audio->cachedBuffers(), 2u);
  bool found = false;
  for (ALuint source = 1; source < 256; ++source) {
    if (!alIsSource(source)) continue;
    ALint buffer = 0, size = 0;
    alGetSourcei(source, AL_BUFFER, &buffer);
    if (buffer) alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &size);
    found |= size == 100 * static_cast<ALint>(sizeof(int16_t));
  }
  EXPECT_TRUE(found) << "the edited samples did not reach the device";
}

TEST_F(OpenALAudioTest, OutOfRangeValuesAreTamedNotPassedOn) {
  uint32_t v = audio->Play({&longClip, std::numeric_limits<float>::quiet_NaN(), -2.0f, false, false, "Odd"});
  ASSERT_NE(v, 0u);
  audio->SetPitch(v, -1.0f);
  audio->SetPitch(v, std::numeric_limits<float>::infinity());
  audio->SetVolume(v, -3.0f);
  audio->SetMasterVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  EXPECT_TRUE(audio->IsPlaying(v));
  // Pitch 0 holds a sound where it is (the revive's charge starts there).
  audio->SetPitch(v, 0);
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  EXPECT_EQ(audio->Play({nullptr, 1, 1, false, true, "None"}), 0u);
}

// The same calls on the headless backend and on the device give the same
// answers where no real time passes.
TEST_F(OpenALAudioTest, AnswersLikeTheHeadlessBackend) {
  HeadlessAudio headless;
  AudioClip empty("empty", 22050, {});
  AudioBackend* backends[] = {&headless, audio.get()};
  std::vector<bool> answers[2];
  for (int b = 0; b < 2; ++b) {
    AudioBackend& a = *backends[b];
    std::vector<bool>& out = answers[b];
    uint32_t main = a.Play({&longClip, 1, 1, true, false, "M"});
    uint32_t shot = a.Play({&longClip, 1, 1, false, true, "S"});
    uint32_t none = a.Play({&empty, 1, 1, false, true, "E"});
    uint32_t noneLoop = a.Play({&empty, 1, 1, true, false, "EL"});
    out.push_back(a.IsPlaying(main));
    out.push_back(a.IsPlaying(shot));
    out.push_back(a.IsPlaying(none));  // until the next update
    out.push_back(a.IsPlaying(noneLoop));
    a.Update(0);
    out.push_back(a.IsPlaying(none));
    out.push_back(a.IsPlaying(noneLoop));
    a.Stop(shot);
    a.Stop(noneLoop);
    out.push_back(a.IsPlaying(shot));
    out.push_back(a.IsPlaying(noneLoop));
    out.push_back(a.IsPlaying(main));
    out.push_back(a.IsPlaying(0));
    out.push_back(a.IsPlaying(12345));
    a.SetMasterVolume(0.5f);
    out.push_back(a.masterVolume() == 0.5f);
  }
  EXPECT_EQ(answers[0], answers[1]);
}

TEST_F(OpenALAudioTest, SourcesPlayThroughTheEngine) {
  Engine engine(1);
  engine.services().Set<AudioBackend>(std::shared_ptr<OpenALAudio>(std::move(audio)));
  auto clip = std::make_shared<AudioClip>(Tone("tone", 10.0f));
  AudioSource* src = nullptr;
  engine.RegisterScene("S", [&](Scene& s) {
    src = s.CreateObject("Music")->AddComponent<AudioSource>();
    src->clip = clip;
    src->loop = true;
    src->playOnAwake = true;
  });
  engine.LoadScene("S");
  engine.Step(1.0f / 60.0f);
  EXPECT_TRUE(src->isPlaying());
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
}

// In a fresh process (OpenAL Soft reads its log level once): opens a device
// that cannot open, which makes OpenAL Soft and ALSA talk on any machine,
// and exits 0 when stderr showed the libraries' own lines exactly when the
// user asked for them with ALSOFT_LOGLEVEL.
[[noreturn]] void OpenMissingDeviceAndCheckStderr(const char* userLogLevel) {
  const std::string dir = ::testing::TempDir();
  const std::string conf = dir + "nt-alsoft.conf";
  std::FILE* f = std::fopen(conf.c_str(), "w");
  std::fputs("[alsa]\ndevice = nt_no_such_pcm\n", f);
  std::fclose(f);
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "alsa", 1);
  if (userLogLevel) {
    setenv("ALSOFT_LOGLEVEL", userLogLevel, 1);
  } else {
    unsetenv("ALSOFT_LOGLEVEL");
  }
  const std::string captured = dir + "nt-alsoft-stderr.txt";
  std::fflush(stderr);
  const int saved = dup(2);
  const int fd = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 2);
  close(fd);
  auto audio = OpenALAudio::Open();
  audio.reset();
  std::fflush(stderr);
  dup2(saved, 2);
  std::ifstream in(captured);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const bool libraryTalked = text.find("ALSA lib") != std::string::npos || text.find("(EE)") != std::string::npos ||
                             text.find("(WW)") != std::string::npos;
  const bool wanted = userLogLevel != nullptr;
  if (libraryTalked != wanted) std::fprintf(stderr, "stderr while opening:\n%s", text.c_str());
  std::_Exit(libraryTalked == wanted ? 0 : 1);
}

TEST(OpenALAudioChatterTest, TheLibrariesStayQuietUnlessTheUserSetsALogLevel) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OpenMissingDeviceAndCheckStderr(nullptr), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(OpenMissingDeviceAndCheckStderr("2"), ::testing::ExitedWithCode(0), "");
}

TEST(DesktopPlatformTest, InstallsTheDeviceBackendsWhereTheyOpen) {
  PreferNullDevice();
  Engine engine(1);
  InstallDesktopBackends(engine);
  AudioBackend* audio = engine.services().Get<AudioBackend>();
  ASSERT_NE(audio, nullptr);
  // Without a device the headless backend stays and the game runs silent.
  EXPECT_TRUE(dynamic_cast<OpenALAudio*>(audio) || dynamic_cast<HeadlessAudio*>(audio));
  EXPECT_NE(dynamic_cast<SdlVibration*>(engine.services().Get<VibrationBackend>()), nullptr);
}

// A device that is missing at launch: the game runs silent, its voices
// keeping time, and takes the device when it appears, music and all.
TEST(OpenALDeviceTest, AMissingDeviceIsLookedForAgainAndTakenWhenItAppears) {
  PreferNullDevice();
  int looks = 0;
  bool present = false;
  auto capture = std::make_shared<CaptureLogSink>();
  GlobalLog().AddSink(capture);
  auto audio = OpenALAudio::Open([&]() -> ALCdevice* {
    ++looks;
    return present ? alcOpenDevice(nullptr) : nullptr;
  });
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->hasDevice());
  EXPECT_EQ(capture->Count(LogLevel::Warning), 1);
  int musicMakes = 0;
  AudioClip music = MadeTone("music", 30.0f, &musicMakes), shot = Tone("shot", 0.5f);
  audio->Prepare(music);
  const uint32_t bgm = audio->Play({&music, 0.5f, 1, true, false, "BGM"});
  const uint32_t tap = audio->Play({&shot, 1, 1, false, true, "SETap"});
  ASSERT_NE(bgm, 0u);
  ASSERT_NE(tap, 0u);
  audio->SetMasterVolume(0);

  // Looks after 1 s, then 2, 4 and 8 s more while nothing is there.
  const float waits[] = {1, 2, 4, 8};
  for (float wait : waits) {
    EXPECT_NEAR(audio->secondsToNextLook(), wait, 1e-3f);
    const int before = looks;
    audio->Update(wait - 0.01f);
    EXPECT_EQ(looks, before);
    audio->Update(0.02f);
    EXPECT_EQ(looks, before + 1);
  }
  EXPECT_TRUE(audio->IsPlaying(bgm)) << "a silent loop keeps playing";
  EXPECT_FALSE(audio->IsPlaying(tap)) << "a silent one-shot ends";
  EXPECT_EQ(capture->Count(LogLevel::Warning), 1) << "only the first miss is logged";
  EXPECT_EQ(musicMakes, 0) << "nothing is made while nothing can be heard";

  present = true;
  audio->Update(20);
  ASSERT_TRUE(audio->hasDevice());
  EXPECT_TRUE(audio->IsPlaying(bgm));
  // The loop is sounding on the new device, under the master volume kept.
  ALint state = 0;
  ALint playing = 0;
  for (ALuint source = 1; source < 256 && !playing; ++source) {
    if (!alIsSource(source)) continue;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    playing += state == AL_PLAYING;
  }
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(musicMakes, 1) << "made for the new device";
  EXPECT_FALSE(music.holdsSamples());
  ALfloat gain = -1;
  alGetListenerf(AL_GAIN, &gain);
  EXPECT_EQ(gain, 0.0f);
  // New sounds play as usual.
  const uint32_t next = audio->Play({&shot, 1, 1, false, true, "SETap"});
  EXPECT_TRUE(audio->IsPlaying(next));
  GlobalLog().RemoveSink(capture.get());
}

// A device that goes away while the game plays (OpenAL Soft's wave writer on
// a full disk): one log line, silence without a hang, and looks for a device
// again. Its own process, with the wave writer's configuration: see
// tests/CMakeLists.txt.
TEST(OpenALDisconnectTest, ADisconnectedDeviceIsLetGoAndLookedForAgain) {
  if (!std::getenv("NT_AUDIO_DISCONNECT_TEST")) GTEST_SKIP() << "run by the audio_disconnect test with its own setup";
  auto capture = std::make_shared<CaptureLogSink>();
  GlobalLog().AddSink(capture);
  auto audio = OpenALAudio::Open();
  ASSERT_TRUE(audio->hasDevice());
  int makes = 0;
  AudioClip music = MadeTone("music", 30.0f, &makes);
  const uint32_t bgm = audio->Play({&music, 0.5f, 1, true, false, "BGM"});
  EXPECT_EQ(makes, 1);
  EXPECT_FALSE(music.holdsSamples()) << "the device has them";
  // The writer fails within its first buffers; the deadline only guards a hang.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (audio->hasDevice() && std::chrono::steady_clock::now() < end) {
    audio->Update(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(audio->hasDevice()) << "the disconnect was never noticed";
  EXPECT_TRUE(capture->Contains("Audio device disconnected"));
  EXPECT_TRUE(audio->IsPlaying(bgm));
  EXPECT_NE(audio->Play({&music, 1, 1, false, true, "SETap"}), 0u);
  // A second later it looks again and takes the device (which fails again).
  audio->Update(1.5f);
  EXPECT_TRUE(audio->hasDevice());
  EXPECT_TRUE(audio->IsPlaying(bgm));
  EXPECT_EQ(makes, 2) << "the lost device's copy went with it; the loop is made again for the new one";
  GlobalLog().RemoveSink(capture.get());
}

// The game leaves OpenAL Soft's JACK backend out only where the player named
// no backends: a misread file would override a player's choice.
TEST(AlsoftConfigTest, NamesDriversOnlyWhereAnUncommentedLineSetsThem) {
  const struct {
    const char* text;
    bool names;
  } cases[] = {
      {"", false},
      {"#drivers =\n", false},
      {"# drivers = pulse\n[general]\n#drivers = alsa\n", false},
      {"[general]\ndrivers = pulse,alsa\n", true},
      {"  drivers=jack", true},
      {"\tDrivers\t= -oss\n", true},
      {"drivers =\n", true},
      {"[jack]\nspawn-server = false\n", false},
      {"drivers-extra = 1\n", false},
      {"periods = 3\r\ndrivers = alsa\r\n", true},
  };
  for (const auto& c : cases) EXPECT_EQ(AlsoftConfigNamesDrivers(c.text), c.names) << c.text;
}

}  // namespace
}  // namespace nt::platform
