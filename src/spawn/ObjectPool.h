#pragma once
// A fixed set of copies of a template object, made once when a spawner starts
// and handed out in strict rotation afterwards, so nothing is created or
// destroyed during a run. The pool never asks whether an object is still in
// use: once every object is out, the oldest one is taken back wherever it is.
// Objects leave use by making themselves inactive.

#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace nt::game {

class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(int _max, const Vec3& _position, const Vec3& _scale);

  std::vector<GameObject*> pool;  // children of the parent given to Pool, never destroyed
  int currentCount = 0;           // index of the next object to hand out
  int max = 0;                    // the most objects Pool will create
  Vec3 originPosition{0, 0, 0};   // local position of every handed-out object
  Vec3 originScale{1, 1, 1};      // local scale of every handed-out object

  // Makes min(max, _number) inactive copies of _obj under parent, each at
  // originPosition locally, with no rotation.
  void Pool(GameObject* parent, GameObject* _obj, int _number);
  // The next object, moved back to the origin position and scale (rotation
  // untouched) and made active. Null while the pool holds nothing.
  GameObject* Instantiate();
};

}  // namespace nt::game
