#pragma once
// Primitive meshes, built on the CPU: flat-shaded triangles (one normal a face) for the
// low-poly look. Each spans 1 m in each axis around its centre before the renderer's size.

#include <string>
#include <vector>

#include "platform/math.h"

namespace straddle::render {

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float accent;  ///< 0: the renderer's colour; 1: a light metal (wheel hubs)
    /// A model's own material colour times its baked ambient occlusion (white on primitives).
    float color[4] = {1, 1, 1, 1};
    /// Metalness, roughness and tint (1: multiplied by the renderer's colour). Metalness below
    /// zero marks a primitive, whose shine comes from MeshRenderer::shininess instead.
    float surface[3] = {-1, 0, 1};
};

struct MeshData {
    std::vector<Vertex> vertices;  ///< a triangle list
    float radius = 0.87f;          ///< bounding sphere around the centre, before scaling
    Vec3 boundsMin{-0.5f, -0.5f, -0.5f}, boundsMax{0.5f, 0.5f, 0.5f};  ///< metres, own axes
};

/// The names MeshRenderer::mesh accepts.
bool isPrimitive(const std::string& name);

/// Builds a primitive. `aspect` is height over width and only matters for "capsule" (its caps
/// stay round whatever the size); unknown names build a box.
MeshData buildPrimitive(const std::string& name, float aspect = 1.0f);

/// A picture quad in the XY plane facing +Z (for sprites).
MeshData buildQuad();

}  // namespace straddle::render
