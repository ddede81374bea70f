/*
 * Builds the copies up front in Pool, then Instantiate walks them in a circle with currentCount as
 * the next index. Pool has to run first, or Instantiate returns null.
 */
#include "spawn/ObjectPool.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace nt::game {

ObjectPool::ObjectPool(int _max, const Vec3& _position, const Vec3& _scale)
    : max(_max), originPosition(_position), originScale(_scale) {}

void ObjectPool::Pool(GameObject* parent, GameObject* _obj, int _number) {
  if (!_obj) {
    GlobalLog().Warning("ObjectPool: no template object; the pool stays empty");
    return;
  }
  const int n = std::min(max, _number);
  if (n <= 0) return;
  Scene& scene = _obj->scene();
  Transform* parentTransform = parent ? &parent->transform() : nullptr;
  pool.reserve(pool.size() + static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    GameObject* o = scene.Instantiate(*_obj, originPosition, Quat(1, 0, 0, 0));
    // Passing false keeps the local position, so originPosition is measured from the parent.
    o->transform().SetParent(parentTransform, false);
    o->SetActive(false);
    pool.push_back(o);
  }
}

GameObject* ObjectPool::Instantiate() {
  if (pool.empty()) return nullptr;
  // currentCount is public, so an index set from outside is brought back into range before use.
  if (currentCount < 0 || currentCount >= static_cast<int>(pool.size())) currentCount = 0;
  GameObject* o = pool[static_cast<size_t>(currentCount)];
  o->transform().SetLocalPosition(originPosition);
  o->transform().SetLocalScale(originScale);
  ++currentCount;
  if (currentCount >= static_cast<int>(pool.size())) currentCount = 0;
  // Activated last, so the object already has its origin position and scale when it comes alive.
  o->SetActive(true);
  return o;
}

}  // namespace nt::game
