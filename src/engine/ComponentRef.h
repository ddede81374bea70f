#pragma once
// A reference to a component that reads as empty once the component is
// destroyed (never dangling).

#include <memory>

#include "engine/Component.h"

namespace nt {

template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* c) { Reset(c); }  // NOLINT: implicit on purpose

  void Reset(T* c = nullptr) {
    ptr_ = c;
    token_ = c ? static_cast<const Component*>(c)->aliveToken() : std::weak_ptr<const bool>();
  }
  T* get() const {
    if (!ptr_) return nullptr;
    auto t = token_.lock();
    if (!t || !*t) return nullptr;
    return ptr_;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const bool> token_;
};

}  // namespace nt
