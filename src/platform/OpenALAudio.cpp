#include "platform/OpenALAudio.h"

#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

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
  // ALSA's default error handler writes to stderr. Loaded here (and kept
  // loaded) it is the same instance OpenAL's backend opens later.
  if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
  }
}

}  // namespace

std::unique_ptr<OpenALAudio> OpenALAudio::Open() {
  QuietLibraryChatter();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    GlobalLog().Warning("No audio device could be opened; the game runs silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    GlobalLog().Warning("The audio device refused a context; the game runs silent");
    return nullptr;
  }
  std::unique_ptr<OpenALAudio> audio(new OpenALAudio(device, context));
  if (audio->voiceCount_ == 0) {
    GlobalLog().Warning("The audio device gave no sources; the game runs silent");
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  GlobalLog().Info("Audio: {} ({} voices)", name ? name : "OpenAL", audio->voiceCount_);
  return audio;
}

OpenALAudio::OpenALAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
  buffers_.reserve(64);
  alGetError();
  // Some devices give fewer sources than asked; the pool is what they give.
  for (Voice& v : voices_) {
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) break;
    v.source = s;
    ++voiceCount_;
  }
  alListenerf(AL_GAIN, master_);
  canDetectDisconnect_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
}

OpenALAudio::~OpenALAudio() {
  MakeCurrent();
  for (int i = 0; i < voiceCount_; ++i) {
    ALuint s = voices_[static_cast<size_t>(i)].source;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
  }
  for (const Buffer& b : buffers_) alDeleteBuffers(1, &b.buffer);
  if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

// Tests may hold more than one backend; AL calls go to the current context.
void OpenALAudio::MakeCurrent() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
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
  if (!v.silent) {
    alSourceStop(v.source);
    // Detached, so a clip's buffer can be refilled while the source rests.
    alSourcei(v.source, AL_BUFFER, 0);
  }
  v.id = 0;
  v.silent = false;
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
  const void* data = clip.samples.data();
  Buffer* slot = nullptr;
  for (Buffer& b : buffers_) {
    if (b.clip == &clip) {
      if (b.data == data && b.samples == clip.samples.size() && b.sampleRate == clip.sampleRate) return b.buffer;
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
    buffers_.push_back({&clip, b, nullptr, 0, 0});
    slot = &buffers_.back();
  }
  alBufferData(slot->buffer, AL_FORMAT_MONO16, data, static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)),
               clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    slot->data = nullptr;
    return 0;
  }
  slot->data = data;
  slot->samples = clip.samples.size();
  slot->sampleRate = clip.sampleRate;
  return slot->buffer;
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
  v->silent = true;

  const AudioClip& clip = *r.clip;
  if (clip.samples.empty() || clip.sampleRate <= 0) return v->id;
  alGetError();
  ALuint buffer = BufferFor(clip);
  if (buffer == 0) {
    if (!errorLogged_) {
      GlobalLog().Warning("Audio: clip \"{}\" could not be uploaded; it plays silent", clip.name);
      errorLogged_ = true;
    }
    return v->id;
  }
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(v->source, AL_LOOPING, r.loop ? AL_TRUE : AL_FALSE);
  alSourcef(v->source, AL_GAIN, SaneGain(r.volume));
  alSourcef(v->source, AL_PITCH, SanePitch(r.pitch));
  alSourcePlay(v->source);
  if (alGetError() == AL_NO_ERROR) {
    v->silent = false;
  } else {
    alSourcei(v->source, AL_BUFFER, 0);
    if (!errorLogged_) {
      GlobalLog().Warning("Audio: the device would not play \"{}\"; it plays silent", clip.name);
      errorLogged_ = true;
    }
  }
  return v->id;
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
  if (!v || v->silent) return;
  MakeCurrent();
  alSourcef(v->source, AL_GAIN, SaneGain(volume));
}

void OpenALAudio::SetPitch(uint32_t voice, float pitch) {
  Voice* v = Find(voice);
  if (!v || v->silent) return;
  MakeCurrent();
  alSourcef(v->source, AL_PITCH, SanePitch(pitch));
}

void OpenALAudio::SetMasterVolume(float volume) {
  master_ = volume;
  MakeCurrent();
  alListenerf(AL_GAIN, SaneGain(volume));
}

void OpenALAudio::Update(float) {
  MakeCurrent();
  if (canDetectDisconnect_ && !disconnectLogged_) {
    ALCint connected = 1;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    if (!connected) {
      // Every source stops with the device, so the voices end below and the
      // game goes on silent.
      GlobalLog().Warning("Audio device disconnected; the game runs silent");
      disconnectLogged_ = true;
    }
  }
  for (int i = 0; i < voiceCount_; ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    if (v.id != 0 && Finished(v)) Release(v);
  }
}

}  // namespace nt::platform
