#pragma once
// Models made in Blender (assets/models/NAME.glb): each node a mesh with its materials, read on
// the CPU into the renderer's vertex format. No GL here, so tests and tools load models too.

#include <map>
#include <string>

#include "engine/render/gl_math.h"
#include "engine/render/meshes.h"

namespace straddle::render {

/// One model file's nodes, by node name. Positions are in game axes (x right, y up, z forward)
/// relative to the node's own origin; the model scripts write them that way.
struct Model {
    std::map<std::string, MeshData> nodes;
    /// All nodes together, each at its place in the file (what a MeshRenderer gets with no node).
    MeshData whole;
};

/// Reads assets/models/NAME.glb from `assetsDir`. On failure returns false and says why in
/// `error` (missing file, not glTF, a mesh without positions).
bool loadModel(const std::string& assetsDir, const std::string& name, Model& out, std::string& error);

/// The mesh a MeshRenderer names: the node `node` of model `model`, or the whole model when
/// `node` is empty. Loaded models are kept; null (with `error`) when it cannot be had. A model
/// file that cannot be loaded is tried once: later lookups of it give null with no error, so
/// that a broken file is told once, not once for each of its nodes.
const MeshData* findModelMesh(const std::string& assetsDir, const std::string& model, const std::string& node,
                              std::string& error);

/// Forgets the kept models (a new scene may come with files changed on disk).
void clearModels();

}  // namespace straddle::render
