/*
 * Builds primitive meshes by laying out vertices with their normals and UVs, then joining them
 * with triangles. The grid-shaped builders share one path: they push rows of vertices, GridIndices
 * connects the rows without regard to facing, and OrientTriangles then turns each triangle to
 * match the vertex normals. Normals must therefore be complete before that last step. The
 * octahedron instead appends separate flat triangles, each of which settles its own winding.
 */
#include "engine/MeshFactory.h"

#include <algorithm>
#include <cmath>

namespace nt::mesh {

namespace {

// Orders every triangle so that its face normal agrees with the normals
// already given to its vertices: builders then only need the right normals.
void OrientTriangles(Mesh& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    Vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    Vec3 want = m.normals[a] + m.normals[b] + m.normals[c];
    // Swapping two corners reverses the winding. A triangle without area gives a dot product of 0
    // and keeps its order.
    if (glm::dot(face, want) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
  m.MarkChanged();
}

// A (cols + 1) x (rows + 1) vertex grid as quads of two triangles.
void GridIndices(Mesh& m, uint32_t base, int cols, int rows) {
  const uint32_t stride = static_cast<uint32_t>(cols + 1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      // Vertices must be stored row by row from base. With 24 columns the stride is 25, so the
      // cell at row 1, column 2 has i0 = 27 and i2 = 52, directly across in the next row.
      uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
      uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      m.indices.insert(m.indices.end(), {i0, i2, i3, i0, i3, i1});
    }
  }
}

}  // namespace

void AddFlatTriangle(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outwardHint) {
  Vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  n = len > 0 ? n / len : Vec3(0, 1, 0);
  // The hint only picks a side and needs no unit length. Normal and index order are flipped
  // together, so lighting and face culling agree.
  const bool flip = glm::dot(n, outwardHint) < 0;
  if (flip) n = -n;
  // Taken before the vertices are appended, so the indices refer to this triangle's own three
  // corners and the mesh may already hold others.
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c});
  m.normals.insert(m.normals.end(), {n, n, n});
  // Planar UVs from x and y, enough for a tinting texture on small shapes.
  for (const Vec3* p : {&a, &b, &c}) m.uvs.emplace_back(p->x + 0.5f, p->y + 0.5f);
  if (flip) {
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1});
  } else {
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
  }
}

std::shared_ptr<Mesh> Quad(float width, float height) {
  auto m = std::make_shared<Mesh>("Quad");
  const float x = width * 0.5f, y = height * 0.5f;
  m->vertices = {{-x, -y, 0}, {x, -y, 0}, {-x, y, 0}, {x, y, 0}};
  m->normals.assign(4, Vec3(0, 0, -1));
  m->uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  // Gives 0, 2, 3 and 0, 3, 1, which for positive sizes already wind towards -z.
  GridIndices(*m, 0, 1, 1);
  OrientTriangles(*m);
  return m;
}

std::shared_ptr<Mesh> Cube(float size) {
  auto m = std::make_shared<Mesh>("Cube");
  const float h = size * 0.5f;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes spanning the face.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    // u must not be parallel to n or this product would vanish, hence the other choice for the y
    // faces. For n = +x, u is +y and v is +z, so i runs along z and j along y.
    Vec3 v = glm::cross(n, u);
    const uint32_t base = static_cast<uint32_t>(m->vertices.size());
    for (int j = 0; j <= 1; ++j) {
      for (int i = 0; i <= 1; ++i) {
        Vec3 p = n * h + v * (i ? h : -h) + u * (j ? h : -h);
        m->vertices.push_back(p);
        m->normals.push_back(n);
        m->uvs.emplace_back(static_cast<float>(i), static_cast<float>(j));
      }
    }
    GridIndices(*m, base, 1, 1);
  }
  OrientTriangles(*m);
  return m;
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  // Fewer than three segments or two rings would enclose no volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto m = std::make_shared<Mesh>("Sphere");
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float theta = v * kPi;  // 0 at the bottom pole
    const float y = -std::cos(theta), ring = std::sin(theta);
    // The last column repeats the first one's position with u = 1 instead of 0, so the texture
    // does not run backwards across the seam. The defaults make 25 x 17 = 425 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float phi = u * 2 * kPi;
      Vec3 n(ring * std::sin(phi), y, ring * std::cos(phi));
      m->vertices.push_back(n * radius);
      m->normals.push_back(n);
      m->uvs.emplace_back(u, v);
    }
  }
  GridIndices(*m, 0, segments, rings);
  // Triangles collapsed at the poles have no area; drop them.
  std::vector<uint32_t> kept;
  kept.reserve(m->indices.size());
  for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
    const Vec3& a = m->vertices[m->indices[i]];
    const Vec3& b = m->vertices[m->indices[i + 1]];
    const Vec3& c = m->vertices[m->indices[i + 2]];
    // The cross product grows with the square of the radius, so the threshold does too and the
    // test does not depend on the sphere's size.
    if (glm::length(glm::cross(b - a, c - a)) > 1e-9f * radius * radius) {
      kept.insert(kept.end(), {m->indices[i], m->indices[i + 1], m->indices[i + 2]});
    }
  }
  m->indices = std::move(kept);
  OrientTriangles(*m);
  return m;
}

std::shared_ptr<Mesh> Tube(const TubeSpec& shape) {
  // Three sides are the fewest that close around the axis, and one length segment still gives the
  // two rings that a row of quads needs.
  const int segments = std::max(shape.segments, 3);
  const int lengthSegments = std::max(shape.lengthSegments, 1);
  auto m = std::make_shared<Mesh>("Tube");
  for (int l = 0; l <= lengthSegments; ++l) {
    const float t = static_cast<float>(l) / static_cast<float>(lengthSegments);
    const float z = shape.zStart + (shape.zEnd - shape.zStart) * t;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float phi = u * 2 * kPi;
      // Starts at -y and turns towards +x.
      Vec3 radial(std::sin(phi), -std::cos(phi), 0);
      m->vertices.push_back(radial * shape.radius + Vec3(0, 0, z));
      // This sign alone decides which side is visible, because OrientTriangles winds the triangles
      // to follow it.
      m->normals.push_back(shape.inward ? -radial : radial);
      // Repeats are built into the UVs: with uRepeat 4, the vertex halfway around gets U = 2,
      // which relies on the texture wrapping.
      m->uvs.emplace_back(u * shape.uRepeat, t * shape.vRepeat);
    }
  }
  GridIndices(*m, 0, segments, lengthSegments);
  OrientTriangles(*m);
  return m;
}

std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  auto m = std::make_shared<Mesh>("Torus");
  for (int i = 0; i <= majorSegments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(majorSegments);
    const float a = u * 2 * kPi;
    const Vec3 radial(std::cos(a), std::sin(a), 0);
    for (int j = 0; j <= minorSegments; ++j) {
      const float v = static_cast<float>(j) / static_cast<float>(minorSegments);
      const float b = v * 2 * kPi;
      // radial and z are perpendicular unit vectors, so n is unit length. At b = 0 it equals
      // radial, which puts the default ring's outermost vertex at 1 + 0.05 = 1.05 from the centre.
      Vec3 n = radial * std::cos(b) + Vec3(0, 0, std::sin(b));
      m->vertices.push_back(radial * majorRadius + n * minorRadius);
      m->normals.push_back(n);
      m->uvs.emplace_back(u, v);
    }
  }
  // Rows run along the major circle here: a (minor x major) grid.
  GridIndices(*m, 0, minorSegments, majorSegments);
  OrientTriangles(*m);
  return m;
}

std::shared_ptr<Mesh> Octahedron(float radius) {
  auto m = std::make_shared<Mesh>("Octahedron");
  const Vec3 top(0, radius, 0), bottom(0, -radius, 0);
  const Vec3 ring[4] = {{radius, 0, 0}, {0, 0, radius}, {-radius, 0, 0}, {0, 0, -radius}};
  for (int i = 0; i < 4; ++i) {
    const Vec3& a = ring[i];
    // The modulo joins the last ring corner back to the first.
    const Vec3& b = ring[(i + 1) % 4];
    // The shape is centred on the origin, so a face's own centroid points outwards and serves as
    // the hint.
    AddFlatTriangle(*m, top, a, b, (top + a + b) / 3.0f);
    AddFlatTriangle(*m, bottom, a, b, (bottom + a + b) / 3.0f);
  }
  // AddFlatTriangle leaves the version alone, so it is raised once after all eight faces.
  m->MarkChanged();
  return m;
}

}  // namespace nt::mesh
