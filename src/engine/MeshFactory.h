#pragma once
// Primitive meshes made in code. Every mesh has positions, normals and UVs;
// triangles wind so that cross(b - a, c - a) points out of the visible side
// (into the tunnel for an inward tube). Sizes are in local units; objects
// scale them.

#include <memory>

#include "engine/Mesh.h"

namespace nt::mesh {

// A width x height rectangle in the xy plane at z = 0, centred, facing -z
// (towards a camera looking along +z). UV (0, 0) bottom left, (1, 1) top right.
std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);

// An axis-aligned cube of the given edge, centred; each face has its own
// vertices, normals and full 0..1 UVs.
std::shared_ptr<Mesh> Cube(float size = 1);

// A UV sphere of the given radius: `segments` around the y axis, `rings`
// from pole to pole. U runs around, V from the bottom pole (0) to the top (1).
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);

struct TubeSpec {
  float radius = 1;
  float zStart = -0.5f;  // the tube runs along z from zStart to zEnd
  float zEnd = 0.5f;
  int segments = 32;        // around the axis
  int lengthSegments = 1;   // along the axis
  float uRepeat = 1;        // texture repeats around (U)
  float vRepeat = 1;        // texture repeats along (V, growing with z)
  bool inward = true;       // visible from inside (a tunnel)
};
// An open-ended cylinder around the z axis. U starts at the bottom (-y) and
// grows towards +x, so steering offsets in U turn the pattern around the axis.
std::shared_ptr<Mesh> Tube(const TubeSpec& shape);

// A ring around the z axis in the xy plane: a torus with the given radius of
// its centre line and of its cross-section.
std::shared_ptr<Mesh> Torus(float majorRadius = 1, float minorRadius = 0.05f, int majorSegments = 48,
                            int minorSegments = 8);

// Appends one flat-shaded triangle with its own three vertices, wound to face
// outwardHint's side, with planar UVs from x and y.
void AddFlatTriangle(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outwardHint);

// A regular octahedron with its points at +-radius on each axis, flat shaded.
std::shared_ptr<Mesh> Octahedron(float radius = 0.5f);

}  // namespace nt::mesh
