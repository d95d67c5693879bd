/*
 * Turns a binary glTF file into plain triangle lists in the renderer's vertex format, and keeps
 * the results by model name. loadModel walks the node tree with its own stack and hands each
 * primitive to appendPrimitive twice: once unplaced, for the node's own mesh, and once with the
 * accumulated matrix, for the whole model. AccessorReader does the range checks and number
 * conversion underneath and throws on bad data, which loadModel turns into false and an error
 * text. findModelMesh sits on top with two tables, loaded models and failed names, which
 * clearModels must empty together.
 */
#include "engine/render/models.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace straddle::render {

namespace {

constexpr size_t kMaxModelBytes = 16u << 20;  // a model is a few hundred kilobytes; refuse a runaway file

/// Reads element `i` of an accessor as up to four floats (normalized integers become 0..1).
struct AccessorReader {
    const tinygltf::Model& model;
    const tinygltf::Accessor& accessor;
    // Points into the model's own buffer, and the members above are references, so a reader must
    // not outlive its tinygltf::Model.
    const unsigned char* base = nullptr;
    size_t stride = 0;
    int components = 0;

    AccessorReader(const tinygltf::Model& m, int index) : model(m), accessor(m.accessors.at(index)) {
        // at() also covers the index -1 that tinygltf uses for "no buffer view": it converts to a
        // huge size_t and throws, which loadModel reports.
        const tinygltf::BufferView& view = m.bufferViews.at(accessor.bufferView);
        const tinygltf::Buffer& buffer = m.buffers.at(view.buffer);
        components = tinygltf::GetNumComponentsInType(accessor.type);
        int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
        // A stride of 0 means tightly packed: three floats give 3 * 4 = 12 bytes.
        stride = view.byteStride ? view.byteStride : static_cast<size_t>(components * size);
        size_t start = view.byteOffset + accessor.byteOffset;
        // The last element needs only its own bytes, not a full stride. Three vec3 floats at
        // stride 32 need 2 * 32 + 12 = 76 bytes, not 96, so an interleaved buffer may end right
        // after its last value.
        size_t need = accessor.count ? start + stride * (accessor.count - 1) + components * size : start;
        if (components <= 0 || size <= 0 || need > buffer.data.size() || need > view.byteOffset + view.byteLength)
            throw std::runtime_error("an accessor reaches past its buffer");
        base = buffer.data.data() + start;
    }

    // Copies with memcpy because p need not be aligned for the type. Signed integer types end in
    // the throw.
    float component(const unsigned char* p, int k) const {
        switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: { float v; std::memcpy(&v, p + 4 * k, 4); return v; }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v; std::memcpy(&v, p + 2 * k, 2);
            return accessor.normalized ? v / 65535.0f : static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return accessor.normalized ? p[k] / 255.0f : p[k];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t v; std::memcpy(&v, p + 4 * k, 4); return static_cast<float>(v); }
        default: throw std::runtime_error("an accessor of an unsupported component type");
        }
    }
    void read(size_t i, float* out, int n) const {
        const unsigned char* p = base + stride * i;
        // Components the accessor lacks become 0, except the fourth, which becomes 1: an RGB
        // colour read with n = 4 comes out opaque.
        for (int k = 0; k < n; ++k) out[k] = k < components ? component(p, k) : (k == 3 ? 1.0f : 0.0f);
    }
    // Goes through float, which holds whole numbers exactly up to 16,777,216.
    uint32_t index(size_t i) const {
        float v;
        read(i, &v, 1);
        return static_cast<uint32_t>(v);
    }
};

// What a material gives every vertex of its triangles. The defaults serve a primitive without a
// valid material: light grey, not metal, half rough, and not tinted by the renderer's colour.
struct Surface {
    float color[4] = {0.8f, 0.8f, 0.8f, 1};
    float metal = 0, rough = 0.5f, tint = 0;
};

Surface surfaceOf(const tinygltf::Model& m, int material) {
    Surface s;
    if (material < 0 || material >= static_cast<int>(m.materials.size())) return s;
    const tinygltf::Material& mat = m.materials[material];
    const auto& pbr = mat.pbrMetallicRoughness;
    for (int k = 0; k < 4 && k < static_cast<int>(pbr.baseColorFactor.size()); ++k)
        s.color[k] = static_cast<float>(pbr.baseColorFactor[k]);
    s.metal = static_cast<float>(pbr.metallicFactor);
    s.rough = static_cast<float>(pbr.roughnessFactor);
    // A custom property, snapped to 0 or 1 because the vertex shader uses it as a mix factor and
    // as the strength of the clear coat.
    if (mat.extras.Has("tint")) s.tint = mat.extras.Get("tint").GetNumberAsDouble() > 0.5 ? 1.0f : 0.0f;
    return s;
}

/// Appends one primitive's triangles, placed by `place` (a node's matrix, column-major).
void appendPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, const Mat4& place, MeshData& out) {
    // Lines, points, strips and fans are skipped without an error; -1 is tinygltf's unset mode and
    // counts as triangles.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return;
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) throw std::runtime_error("a mesh without positions");
    AccessorReader positions(m, pos->second);
    std::optional<AccessorReader> normals, colors;
    if (auto n = prim.attributes.find("NORMAL"); n != prim.attributes.end()) normals.emplace(m, n->second);
    if (auto c = prim.attributes.find("COLOR_0"); c != prim.attributes.end()) colors.emplace(m, c->second);
    std::optional<AccessorReader> indices;
    if (prim.indices >= 0) indices.emplace(m, prim.indices);
    size_t count = indices ? indices->accessor.count : positions.accessor.count;
    Surface s = surfaceOf(m, prim.material);
    Mat4 inv = place.inverse();  // normals go through its transpose
    // Row and column are swapped, which is the transpose. Under a scale of (2, 1, 1) the normal
    // (1, 1, 0) becomes (0.5, 1, 0) before normalizing, still at right angles to the stretched
    // edge (2, -1, 0).
    auto normalOf = [&](Vec3 n) {
        return Vec3{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                    inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                    inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z}.normalized();
    };
    // Drops an incomplete last triangle: with a count of 7, t takes 0 and 3, and the seventh
    // vertex is left out. Written as a sum so that a count under 2 cannot wrap round.
    for (size_t t = 0; t + 2 < count; t += 3) {
        Vertex tri[3];
        for (int k = 0; k < 3; ++k) {
            size_t i = indices ? indices->index(t + k) : t + k;
            // AccessorReader::read checks no range itself, so a bad index has to stop here.
            if (i >= positions.accessor.count) throw std::runtime_error("an index past the vertices");
            float p[4], n[4] = {0, 1, 0, 0}, c[4] = {1, 1, 1, 1};
            positions.read(i, p, 3);
            if (normals) normals->read(i, n, 3);
            if (colors) colors->read(i, c, 4);
            Vec3 wp = place.point({p[0], p[1], p[2]});
            Vec3 wn = normalOf({n[0], n[1], n[2]});
            Vertex& v = tri[k];
            v = Vertex{{wp.x, wp.y, wp.z}, {wn.x, wn.y, wn.z}, {0, 0}, 0};
            // The baked vertex colour darkens rgb only; alpha is the material's alone.
            for (int q = 0; q < 3; ++q) v.color[q] = s.color[q] * c[q];
            v.color[3] = s.color[3];
            v.surface[0] = s.metal;
            v.surface[1] = s.rough;
            v.surface[2] = s.tint;
        }
        // Uses the placed positions, so the result needs no normalOf. It replaces the (0, 1, 0)
        // put in above.
        if (!normals) {  // flat normals from the face
            Vec3 a{tri[0].position[0], tri[0].position[1], tri[0].position[2]};
            Vec3 b{tri[1].position[0], tri[1].position[1], tri[1].position[2]};
            Vec3 c{tri[2].position[0], tri[2].position[1], tri[2].position[2]};
            Vec3 fn = cross(b - a, c - a).normalized();
            for (Vertex& v : tri) { v.normal[0] = fn.x; v.normal[1] = fn.y; v.normal[2] = fn.z; }
        }
        out.vertices.insert(out.vertices.end(), tri, tri + 3);
    }
}

// A full matrix wins over separate translation, rotation and scale; a part that is absent keeps
// its default.
Mat4 localMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Mat4 m;
        for (int k = 0; k < 16; ++k) m.m[k] = static_cast<float>(node.matrix[k]);
        return m;
    }
    Vec3 t{}, s{1, 1, 1};
    Quat r{};
    if (node.translation.size() == 3) t = {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])};
    if (node.scale.size() == 3) s = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    // glTF stores x, y, z, w while Quat is filled with element 3 first: [0, 0, 0, 1] becomes
    // Quat{1, 0, 0, 0}.
    if (node.rotation.size() == 4)
        r = Quat{float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2])};
    return Mat4::trs(t, r, s);
}

void finishBounds(MeshData& mesh) {
    // Without this, an empty mesh would keep the inverted start values below as its box.
    if (mesh.vertices.empty()) {
        mesh.boundsMin = mesh.boundsMax = {};
        mesh.radius = 0;
        return;
    }
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    float r = 0;
    for (const Vertex& v : mesh.vertices) {
        Vec3 p{v.position[0], v.position[1], v.position[2]};
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        // Measured from the origin, not the box's middle: a part reaching from x = 2 to x = 3 gets
        // a radius of at least 3.
        r = std::max(r, p.length());
    }
    mesh.boundsMin = lo;
    mesh.boundsMax = hi;
    mesh.radius = r;  // around the node's origin, as the renderer culls
}

// std::map keeps its elements in place when others are added, so the pointers findModelMesh hands
// out last until clearModels.
std::map<std::string, Model>& kept() {
    static std::map<std::string, Model> models;
    return models;
}

/// Models that could not be loaded: tried once, not again for each of their nodes.
std::set<std::string>& broken() {
    static std::set<std::string> models;
    return models;
}

}  // namespace

bool loadModel(const std::string& assetsDir, const std::string& name, Model& out, std::string& error) {
    namespace fs = std::filesystem;
    // The name is joined into a path, so it must be a single file name; even "car..old" is
    // refused.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        error = "model \"" + name + "\": not a model name";
        return false;
    }
    fs::path path = fs::path(assetsDir) / "models" / (name + ".glb");
    std::error_code ec;
    // The error_code form reports a missing file here; the throwing one would escape, being
    // outside the try below.
    auto size = fs::file_size(path, ec);
    if (ec) {
        error = "model \"" + name + "\": " + path.string() + " cannot be read";
        return false;
    }
    if (size > kMaxModelBytes) {
        error = "model \"" + name + "\": " + path.string() + " is larger than 16 MiB";
        return false;
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                             int, void*) { return true; }, nullptr);  // our models carry no images
    tinygltf::Model gltf;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&gltf, &err, &warn, path.string())) {
        error = "model \"" + name + "\": " + (err.empty() ? "not a glTF binary" : err);
        return false;
    }
    try {
        // After a throw `out` holds whatever was appended so far; findModelMesh discards it.
        out = Model{};
        // An unset default scene (-1) becomes 0, and one past the end wraps: 5 with two scenes
        // picks scene 1. A file with no scenes loads as an empty model.
        const tinygltf::Scene* scene =
            gltf.scenes.empty() ? nullptr : &gltf.scenes[std::max(gltf.defaultScene, 0) % gltf.scenes.size()];
        std::vector<std::pair<int, Mat4>> stack;
        if (scene)
            for (int root : scene->nodes) stack.emplace_back(root, Mat4{});
        // A cycle would refill the stack for ever. The guard counts visits, so a tree of more than
        // 100,001 nodes is refused too.
        for (size_t guard = 0; !stack.empty(); ++guard) {
            if (guard > 100000) throw std::runtime_error("its nodes form a cycle");
            // A copy, since pop_back destroys the entry.
            auto [index, parent] = stack.back();
            stack.pop_back();
            const tinygltf::Node& node = gltf.nodes.at(index);
            Mat4 place = parent * localMatrix(node);
            if (node.mesh >= 0) {
                // Nodes that share a name, unnamed ones included, pile up in one mesh; hence the
                // bounds are computed only after the walk.
                MeshData& own = out.nodes[node.name];
                for (const auto& prim : gltf.meshes.at(node.mesh).primitives) {
                    appendPrimitive(gltf, prim, Mat4{}, own);
                    appendPrimitive(gltf, prim, place, out.whole);
                }
            }
            for (int child : node.children) stack.emplace_back(child, place);
        }
    } catch (const std::exception& e) {
        error = "model \"" + name + "\": " + e.what();
        return false;
    }
    for (auto& [_, mesh] : out.nodes) finishBounds(mesh);
    finishBounds(out.whole);
    return true;
}

const MeshData* findModelMesh(const std::string& assetsDir, const std::string& model, const std::string& node,
                              std::string& error) {
    auto& models = kept();
    auto it = models.find(model);
    if (it == models.end()) {
        error.clear();
        Model loaded;
        // The error was cleared above, so null with an empty text tells the caller that this
        // failure has been reported.
        if (broken().count(model)) return nullptr;  // said already
        if (!loadModel(assetsDir, model, loaded, error)) {
            broken().insert(model);
            return nullptr;
        }
        it = models.emplace(model, std::move(loaded)).first;
    }
    if (node.empty()) return &it->second.whole;
    auto n = it->second.nodes.find(node);
    if (n == it->second.nodes.end()) {
        error = "model \"" + model + "\" has no node \"" + node + "\"";
        return nullptr;
    }
    return &n->second;
}

void clearModels() {
    kept().clear();
    broken().clear();
}

}  // namespace straddle::render
