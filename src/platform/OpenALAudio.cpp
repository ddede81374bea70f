#include "platform/OpenALAudio.h"

#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/AudioClip.h"
#include "engine/Log.h"

namespace nt::platform {

namespace {

// OpenAL rejects negative pitch and gain (and NaN); the mixer caps pitch far
// below this anyway.
constexpr float kMaxPitch = 64.0f;
constexpr float kMaxGain = 4.0f;

float SanePitch(float p) { return p > 0 ? std::min(p, kMaxPitch) : 0.0f; }
float SaneGain(float g) { return g > 0 ? std::min(g, kMaxGain) : 0.0f; }

#ifndef __EMSCRIPTEN__
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// OpenAL Soft, and the ALSA library it loads, print their own diagnostics on
// stderr while a device opens (ten lines on a machine without a sound card);
// our one log line says what matters. A user who sets ALSOFT_LOGLEVEL wants
// the libraries' own words and gets all of them. OpenAL Soft reads the
// level once, at its first device call, so this must run before that.
void QuietLibraryChatter() {
  static bool done = false;
  if (done) return;
  done = true;
  if (std::getenv("ALSOFT_LOGLEVEL")) return;
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifndef __EMSCRIPTEN__  // a page has no ALSA, and no dlopen to look for it
  // ALSA's default error handler writes to stderr. Loaded here (and kept
  // loaded) it is the same instance OpenAL's backend opens later.
  if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
  }
#endif
}

#ifndef __EMSCRIPTEN__  // a page's OpenAL has neither JACK nor configuration files
// Whether any configuration file OpenAL Soft reads on Linux names backends.
bool ConfigFilesNameDrivers() {
  std::vector<std::string> files = {"/etc/openal/alsoft.conf"};
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::stringstream list(dirs && *dirs ? dirs : "/etc/xdg");
  for (std::string dir; std::getline(list, dir, ':');) {
    if (!dir.empty()) files.push_back(dir + "/alsoft.conf");
  }
  if (const char* home = std::getenv("HOME")) files.push_back(std::string(home) + "/.alsoftrc");
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    files.push_back(std::string(config) + "/alsoft.conf");
  } else if (const char* home = std::getenv("HOME")) {
    files.push_back(std::string(home) + "/.config/alsoft.conf");
  }
  if (const char* extra = std::getenv("ALSOFT_CONF")) files.push_back(extra);
  for (const std::string& f : files) {
    std::ifstream in(f);
    if (!in) continue;
    std::stringstream text;
    text << in.rdbuf();
    if (AlsoftConfigNamesDrivers(text.str())) return true;
  }
  return false;
}

// Looking for a backend, OpenAL Soft tries JACK, which loads libjack and with
// it Berkeley DB (2 to 3 MB resident for the whole run) even where no JACK
// server runs and it goes on to PulseAudio or ALSA. Unless the player chose the
// backends (ALSOFT_DRIVERS, or "drivers" in a configuration file, which the
// variable would override), JACK is left out; ALSOFT_DRIVERS=jack brings it
// back. Like the log level, read at the first device call.
void SkipJackUnlessChosen() {
  static bool done = false;
  if (done) return;
  done = true;
  if (std::getenv("ALSOFT_DRIVERS") || ConfigFilesNameDrivers()) return;
  setenv("ALSOFT_DRIVERS", "-jack", 0);
}
#endif

constexpr float kFirstLook = 1.0f;  // seconds after a loss
constexpr float kLongestWait = 30.0f;

}  // namespace

bool AlsoftConfigNamesDrivers(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    line.remove_prefix(i);
    constexpr std::string_view kKey = "drivers";
    if (line.size() < kKey.size()) continue;
    bool key = true;
    for (size_t k = 0; k < kKey.size(); ++k) {
      key &= std::tolower(static_cast<unsigned char>(line[k])) == kKey[k];
    }
    if (!key) continue;
    line.remove_prefix(kKey.size());
    i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < line.size() && line[i] == '=') return true;
  }
  return false;
}

std::unique_ptr<OpenALAudio> OpenALAudio::Open(DeviceOpener opener) {
  QuietLibraryChatter();
#ifndef __EMSCRIPTEN__
  SkipJackUnlessChosen();
#endif
  if (!opener) opener = [] { return alcOpenDevice(nullptr); };
  std::unique_ptr<OpenALAudio> audio(new OpenALAudio(std::move(opener)));
  if (!audio->Connect()) {
    GlobalLog().Warning("No audio device could be opened; the game runs silent until one appears");
    audio->retryIn_ = kFirstLook;
    audio->retryStep_ = kFirstLook * 2;
  }
  return audio;
}

OpenALAudio::OpenALAudio(DeviceOpener opener) : opener_(std::move(opener)) {
  buffers_.reserve(64);
  // Without a device every slot is a silent voice.
  voiceCount_ = kMaxVoices;
}

bool OpenALAudio::Connect() {
  ALCdevice* device = opener_ ? opener_() : nullptr;
  if (!device) return false;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  alGetError();
  // Some devices give fewer sources than asked; the pool is what they give.
  int sources = 0;
  for (Voice& v : voices_) {
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) break;
    v.source = id;
    ++sources;
  }
  if (sources == 0) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  // Voices beyond the new pool are let go.
  for (size_t i = static_cast<size_t>(sources); i < voices_.size(); ++i) voices_[i] = Voice{};
  device_ = device;
  context_ = context;
  voiceCount_ = sources;
  alListenerf(AL_GAIN, SaneGain(master_));
  canDetectDisconnect_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
  const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  GlobalLog().Info("Audio: {} ({} voices)", name ? name : "OpenAL", voiceCount_);
  return true;
}

void OpenALAudio::Disconnect() {
  if (!device_) return;
  MakeCurrent();
  for (Voice& v : voices_) {
    if (v.source) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
    }
    v.source = 0;
    v.silent = true;
  }
  for (const Buffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
  buffers_.clear();
  if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
  // The silent voices keep their slots.
  voiceCount_ = kMaxVoices;
}

OpenALAudio::~OpenALAudio() { Disconnect(); }

// Tests may hold more than one backend; AL calls go to the current context.
void OpenALAudio::MakeCurrent() const {
  if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

OpenALAudio::Voice* OpenALAudio::Find(uint32_t id) {
  if (id == 0) return nullptr;
  for (int i = 0; i < voiceCount_; ++i) {
    if (voices_[static_cast<size_t>(i)].id == id) return &voices_[static_cast<size_t>(i)];
  }
  return nullptr;
}

const OpenALAudio::Voice* OpenALAudio::Find(uint32_t id) const {
  return const_cast<OpenALAudio*>(this)->Find(id);
}

int OpenALAudio::liveVoices() const {
  int n = 0;
  for (int i = 0; i < voiceCount_; ++i) n += voices_[static_cast<size_t>(i)].id != 0;
  return n;
}

bool OpenALAudio::Finished(const Voice& v) const {
  if (v.silent) return !v.loop;
  ALint state = AL_STOPPED;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  return state != AL_PLAYING && state != AL_PAUSED;
}

void OpenALAudio::Release(Voice& v) {
  if (!v.silent && v.source) {
    alSourceStop(v.source);
    // Detached, so a clip's buffer can be refilled while the source rests.
    alSourcei(v.source, AL_BUFFER, 0);
  }
  v.id = 0;
  v.silent = false;
  v.clip = nullptr;
}

OpenALAudio::Voice* OpenALAudio::TakeVoice() {
  Voice* finished = nullptr;
  Voice* oldestOneShot = nullptr;
  for (int i = 0; i < voiceCount_; ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    if (v.id == 0) return &v;
    if (!finished && !v.silent && Finished(v)) finished = &v;
    if (v.oneShot && (!oldestOneShot || v.order < oldestOneShot->order)) oldestOneShot = &v;
  }
  // A sound that ended since the last Update is gone already; reuse it first.
  Voice* v = finished ? finished : oldestOneShot;
  if (v) Release(*v);
  return v;
}

ALuint OpenALAudio::BufferFor(const AudioClip& clip) {
  Buffer* slot = nullptr;
  for (Buffer& b : buffers_) {
    if (b.clip == &clip) {
      if (b.serial == clip.serial() && b.sampleRate == clip.sampleRate) return b.buffer;
      slot = &b;
      break;
    }
  }
  if (slot) {
    // Another clip now lives at this address: refill the buffer, after freeing
    // it from the voices that still hold the old sound.
    for (int i = 0; i < voiceCount_; ++i) {
      Voice& v = voices_[static_cast<size_t>(i)];
      if (v.id == 0 || v.silent) continue;
      ALint held = 0;
      alGetSourcei(v.source, AL_BUFFER, &held);
      if (static_cast<ALuint>(held) == slot->buffer) Release(v);
    }
  } else {
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    buffers_.push_back({&clip, b, 0, 0});
    slot = &buffers_.back();
  }
  const std::vector<int16_t>& samples = clip.samples();
  alBufferData(slot->buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
               clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    slot->serial = 0;
    return 0;
  }
  slot->serial = clip.serial();
  slot->sampleRate = clip.sampleRate;
  // The device has its own copy now.
  clip.ReleaseSamples();
  return slot->buffer;
}

void OpenALAudio::Prepare(const AudioClip& clip) {
  if (!device_ || clip.frames() == 0 || clip.sampleRate <= 0) return;
  MakeCurrent();
  alGetError();
  BufferFor(clip);
}

uint32_t OpenALAudio::Play(const VoiceRequest& r) {
  if (!r.clip) return 0;
  MakeCurrent();
  Voice* v = TakeVoice();
  if (!v) {
    if (!fullLogged_) {
      GlobalLog().Warning("Audio: all {} voices hold looping or main sounds; \"{}\" not played", voiceCount_,
                          r.clip->name);
      fullLogged_ = true;
    }
    return 0;
  }
  v->id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  v->order = nextOrder_++;
  v->oneShot = r.oneShot;
  v->loop = r.loop;
  v->clip = r.clip;
  v->volume = r.volume;
  v->pitch = r.pitch;
  Start(*v);
  return v->id;
}

void OpenALAudio::Start(Voice& v) {
  v.silent = true;
  const AudioClip& clip = *v.clip;
  if (!device_ || !v.source || clip.frames() == 0 || clip.sampleRate <= 0) return;
  alGetError();
  ALuint buffer = BufferFor(clip);
  if (buffer == 0) {
    if (!errorLogged_) {
      GlobalLog().Warning("Audio: clip \"{}\" could not be uploaded; it plays silent", clip.name);
      errorLogged_ = true;
    }
    return;
  }
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(v.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
  alSourcef(v.source, AL_GAIN, SaneGain(v.volume));
  alSourcef(v.source, AL_PITCH, SanePitch(v.pitch));
  alSourcePlay(v.source);
  if (alGetError() == AL_NO_ERROR) {
    v.silent = false;
  } else {
    alSourcei(v.source, AL_BUFFER, 0);
    if (!errorLogged_) {
      GlobalLog().Warning("Audio: the device would not play \"{}\"; it plays silent", clip.name);
      errorLogged_ = true;
    }
  }
}

void OpenALAudio::Stop(uint32_t voice) {
  if (Voice* v = Find(voice)) {
    MakeCurrent();
    Release(*v);
  }
}

bool OpenALAudio::IsPlaying(uint32_t voice) const { return Find(voice) != nullptr; }

void OpenALAudio::SetVolume(uint32_t voice, float volume) {
  Voice* v = Find(voice);
  if (!v) return;
  v->volume = volume;
  if (v->silent) return;
  MakeCurrent();
  alSourcef(v->source, AL_GAIN, SaneGain(volume));
}

void OpenALAudio::SetPitch(uint32_t voice, float pitch) {
  Voice* v = Find(voice);
  if (!v) return;
  v->pitch = pitch;
  if (v->silent) return;
  MakeCurrent();
  alSourcef(v->source, AL_PITCH, SanePitch(pitch));
}

void OpenALAudio::SetMasterVolume(float volume) {
  master_ = volume;
  if (!device_) return;
  MakeCurrent();
  alListenerf(AL_GAIN, SaneGain(volume));
}

void OpenALAudio::Update(float unscaledDeltaTime) {
  if (device_) {
    MakeCurrent();
    ALCint connected = 1;
    if (canDetectDisconnect_) alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    if (!connected) {
      GlobalLog().Warning("Audio device disconnected; the game runs silent until a device appears");
      Disconnect();
      retryIn_ = kFirstLook;
      retryStep_ = kFirstLook * 2;
    }
  } else {
    retryIn_ -= std::max(unscaledDeltaTime, 0.0f);
    if (retryIn_ <= 0) {
      if (Connect()) {
        // The loops (music, the warp) go on from their start; a finished
        // one-shot is not played again.
        for (int i = 0; i < voiceCount_; ++i) {
          Voice& v = voices_[static_cast<size_t>(i)];
          if (v.id != 0 && v.loop && v.clip) Start(v);
        }
      } else {
        retryIn_ = retryStep_;
        retryStep_ = std::min(retryStep_ * 2, kLongestWait);
      }
    }
  }
  for (int i = 0; i < voiceCount_; ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    if (v.id != 0 && Finished(v)) Release(v);
  }
}

}  // namespace nt::platform
