#pragma once
// The backends the engine and the game talk to (audio, renderer, vibration,
// dialogs, outside services), chosen once at start by the platform factory
// and found by type. Headless backends are complete: they keep state and
// record what they were asked.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace nt {

class EngineServices {
 public:
  EngineServices() = default;
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

  // Installs (or replaces) the backend for interface T.
  template <class T>
  T* Set(std::shared_ptr<T> backend) {
    for (auto& e : entries_) {
      if (e.type == std::type_index(typeid(T))) {
        e.ptr = backend;
        return backend.get();
      }
    }
    entries_.push_back({std::type_index(typeid(T)), backend});
    return backend.get();
  }
  // The backend for interface T, or null if none was installed.
  template <class T>
  T* Get() const {
    for (const auto& e : entries_) {
      if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.ptr.get());
    }
    return nullptr;
  }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> ptr;
  };
  std::vector<Entry> entries_;
};

}  // namespace nt
