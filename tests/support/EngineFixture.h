#pragma once
// A headless engine for tests: scenes registered from lambdas, frames stepped
// with a fixed frame time, the debug log captured, and a shared call log for
// RecordingComponents. Backends go in through engine->services().

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "support/RecordingComponent.h"

namespace nt::test {

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() { GlobalLog().AddSink(capture); }
  ~EngineFixture() override {
    engine.reset();
    GlobalLog().RemoveSink(capture.get());
  }

  void AddScene(std::string name, SceneBuilder builder) { engine->RegisterScene(std::move(name), std::move(builder)); }
  // Registers a scene and loads it at once.
  Scene& LoadNew(std::string name, SceneBuilder builder) {
    AddScene(name, std::move(builder));
    engine->LoadScene(name);
    return *engine->scene();
  }
  Scene& scene() { return *engine->scene(); }
  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine->Step(dt);
  }

  // A new object carrying a recorder labelled like the object.
  RecordingComponent* Recorder(Scene& s, const std::string& name, Transform* parent = nullptr) {
    return s.CreateObject(name, parent)->AddComponent<RecordingComponent>(calls, name);
  }
  RecordingComponent* Recorder(GameObject* o, const std::string& label) {
    return o->AddComponent<RecordingComponent>(calls, label);
  }

  int Warnings(std::string_view text) const {
    int n = 0;
    for (const auto& e : capture->entries()) {
      if (e.level == LogLevel::Warning && e.text == text) ++n;
    }
    return n;
  }

  static constexpr float kDt = 1.0f / 60.0f;

  std::shared_ptr<CaptureLogSink> capture = std::make_shared<CaptureLogSink>();
  std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
  // Last member: gone first, while the log and the call log still exist.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(1);
};

}  // namespace nt::test
