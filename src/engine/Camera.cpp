/*
 * Derives a camera's matrices and point conversions from its transform, its field of view and the
 * size of what it draws into. pixelSize() feeds aspect(), and both feed the projection and the
 * conversions, so a change of target texture shows up in all of them at the next call.
 */
#include "engine/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Texture.h"

namespace nt {

void Camera::AddCommandBuffer(CameraEvent, std::shared_ptr<CommandBuffer> buffer) {
  if (buffer) buffers_.push_back(std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent, const std::shared_ptr<CommandBuffer>& buffer) {
  // Removes every occurrence, so a buffer attached twice goes completely.
  std::erase(buffers_, buffer);
}

Vec2 Camera::pixelSize() const {
  if (targetTexture) return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
  const Screen& s = engine().screen();
  return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}

float Camera::aspect() const {
  Vec2 p = pixelSize();
  // A target of zero height gets a square aspect instead of a division by zero.
  return p.y > 0 ? p.x / p.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // Our camera looks along +z with +y up and +x right; the GL view space
  // looks along -z, so flip z.
  Mat4 world = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  Mat4 flip = glm::scale(Mat4(1), Vec3(1, 1, -1));
  // The flip comes after the inverse: a point 5 units ahead has z 5 in camera space and -5 in view
  // space.
  return flip * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  Vec2 size = pixelSize();
  float ndcX = size.x > 0 ? screen.x / size.x * 2 - 1 : 0;
  float ndcY = size.y > 0 ? screen.y / size.y * 2 - 1 : 0;
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // At 800×600, 60 degrees and z 10, the right edge has ndcX 1 and lands about 7.7 units right of
  // centre (0.577 × 1.333 × 10).
  Vec3 local(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  Vec2 size = pixelSize();
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // A point in the camera's own plane has no projection. Points behind pass through with a
  // negative z, which callers can test.
  if (local.z == 0) return {0, 0, 0};
  float ndcX = local.x / (local.z * tanHalf * aspect());
  float ndcY = local.y / (local.z * tanHalf);
  return {(ndcX + 1) * 0.5f * size.x, (ndcY + 1) * 0.5f * size.y, local.z};
}

}  // namespace nt
