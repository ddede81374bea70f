#pragma once
// A component that writes every engine call it receives into a shared call
// log ("label:Create", "label:Start", ...), so tests can read the order of
// calls across components, frames and scene loads. Optional hooks let a test
// act from inside a call (request a load, activate an object, ...).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace nt::test {

class CallLog {
 public:
  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  const std::vector<std::string>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }
  // Entries that start with the given label and a colon.
  std::vector<std::string> Of(std::string_view label) const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
      if (e.size() > label.size() && e.compare(0, label.size(), label) == 0 && e[label.size()] == ':')
        out.push_back(e);
    }
    return out;
  }
  // Position of the first entry equal to `entry`, or -1.
  int IndexOf(std::string_view entry) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i] == entry) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  std::vector<std::string> entries_;
};

class RecordingComponent : public Component {
 public:
  static constexpr std::string_view kTypeName = "RecordingComponent";

  RecordingComponent() = default;
  RecordingComponent(std::shared_ptr<CallLog> log, std::string label)
      : label(std::move(label)), log_(std::move(log)) {}

  std::string label;

  // Hooks run after the call is logged.
  std::function<void(RecordingComponent&)> onCreate, onStart, onUpdate, onDestroyed;
  std::function<void(RecordingComponent&, Collider&)> onTrigger;
  std::function<void(RecordingComponent&, const Collision&)> onCollision;

  int creates = 0, starts = 0, updates = 0, triggers = 0, collisions = 0, destroyeds = 0;
  // Names of the objects met, in order.
  std::vector<std::string> met;

  std::string_view typeName() const override { return kTypeName; }

  void OnCreate() override {
    ++creates;
    Record("Create");
    if (onCreate) onCreate(*this);
  }
  void OnStart() override {
    ++starts;
    Record("Start");
    if (onStart) onStart(*this);
  }
  void OnUpdate() override {
    ++updates;
    Record("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnTriggerContact(Collider& other) override {
    ++triggers;
    met.push_back(other.gameObject().name());
    Record("Trigger:" + other.gameObject().name());
    if (onTrigger) onTrigger(*this, other);
  }
  void OnCollision(const Collision& collision) override {
    ++collisions;
    met.push_back(collision.collider->gameObject().name());
    Record("Collision:" + collision.collider->gameObject().name());
    if (onCollision) onCollision(*this, collision);
  }
  void OnDestroyed() override {
    ++destroyeds;
    Record("Destroyed");
    if (onDestroyed) onDestroyed(*this);
  }

 private:
  void Record(const std::string& call) {
    if (log_) log_->Add(label + ":" + call);
  }
  std::shared_ptr<CallLog> log_;
};

}  // namespace nt::test
