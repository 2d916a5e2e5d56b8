/*
 * Turns a shape description into a Bullet shape and answers small geometric questions about the
 * description itself. Building visits the variant with a functor that fills one result object.
 * Primitives need only the shape, while a mesh also leaves its copied triangles, the interface
 * over them and perhaps a cached tree there, and these must live as long as the shape. The
 * geometric helpers never touch Bullet and work from the description alone.
 */
#include "engine/physics/backend/shapes.h"

#include "engine/assets/binary_file.h"

#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace cr::phys {

// Defined here because the header only forward-declares the Bullet types, and deleting through the
// unique_ptr members needs them complete. Moving keeps the vectors' heap buffers, so pointers held
// by the interface stay valid.
BuiltShape::BuiltShape() = default;
BuiltShape::BuiltShape(BuiltShape&&) noexcept = default;
BuiltShape& BuiltShape::operator=(BuiltShape&&) noexcept = default;
BuiltShape::~BuiltShape() {
    // The mesh shape refers to the stored tree and the interface, which refers to the arrays: drop
    // in that order.
    shape.reset();
    storedTree = StoredMeshTree{};
    meshInterface.reset();
}

namespace {

float capsuleCylinder(const CapsuleShape& c) {
    return std::max(0.0f, c.height - 2.0f * c.radius);
}

// The tree of a big mesh from the cache, or built and stored there.
std::unique_ptr<btBvhTriangleMeshShape> cachedMeshShape(BuiltShape& out, btStridingMeshInterface* iface,
                                                        MeshTreeCache& cache) {
    const int triangles = static_cast<int>(out.meshIndices.size() / 3);
    const std::uint64_t key = meshTreeKey(out.meshVertices, out.meshIndices);
    const std::filesystem::path file = cache.settings.dir / meshTreeFileName(key);
    std::vector<unsigned char> bytes;
    std::string unread;
    // A file that can't be read is taken as a plain miss: no warning, and the tree is built below.
    if (readBinaryFile(file, bytes, unread)) {
        std::string why;
        if (StoredMeshTree tree = readMeshTree(bytes, key, triangles, why)) {
            // The last argument stops Bullet building a tree of its own, as the stored one is set
            // next. The shape doesn't own that tree, so `out` has to keep it.
            auto shape = std::make_unique<btBvhTriangleMeshShape>(iface, true, false);
            shape->setOptimizedBvh(tree.tree());
            out.storedTree = std::move(tree);
            ++cache.counts.loaded;
            return shape;
        }
        spdlog::warn("physics: collision tree cache file {} ignored ({}); building it again",
                     file.filename().string(), why);
        // Falls through to the build, which writes a new tree to the same path.
        ++cache.counts.rejected;
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(iface, true);
    // A failed write costs only a warning; the built shape is returned either way.
    if (writeFileAtomically(file, writeMeshTree(*shape->getOptimizedBvh(), key, triangles)))
        ++cache.counts.stored;
    else
        spdlog::warn("physics: collision tree cache file {} could not be written", file.filename().string());
    return shape;
}

// Visitor with one overload per shape type. A refused description leaves `out.shape` null, and
// `error` may be null.
struct Builder {
    BuiltShape& out;
    std::string* error;
    MeshTreeCache* cache;

    void operator()(const BoxShape& b) {
        // Negative sizes count as positive, and a flat box keeps a sliver of thickness.
        const glm::vec3 half = glm::max(glm::abs(b.size) * 0.5f, glm::vec3(1e-4f));
        auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        // Bullet keeps its collision margin inside the box; small boxes need a smaller margin
        // or they lose their corners.
        const float minHalf = std::min({half.x, half.y, half.z});
        // A smallest half extent of 0.1 gets a margin of 0.02; below 0.005 the floor of 0.001
        // applies.
        if (minHalf < 0.2f) shape->setMargin(std::max(0.001f, minHalf * 0.2f));
        out.shape = std::move(shape);
    }
    void operator()(const SphereShape& s) {
        out.shape = std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(s.radius)));
    }
    void operator()(const CapsuleShape& c) {
        const float r = std::max(1e-4f, std::abs(c.radius));
        // Uses the corrected radius, so the cylinder fits the caps actually built.
        const float h = capsuleCylinder(CapsuleShape{r, c.height, c.axis, c.centre});
        switch (c.axis) {
        case Axis::X: out.shape = std::make_unique<btCapsuleShapeX>(r, h); break;
        case Axis::Y: out.shape = std::make_unique<btCapsuleShape>(r, h); break;
        case Axis::Z: out.shape = std::make_unique<btCapsuleShapeZ>(r, h); break;
        }
    }
    void operator()(const MeshShape& m) {
        if (m.indices.empty() || m.indices.size() % 3 != 0) {
            if (error) *error = "a mesh needs three indices per triangle and at least one triangle";
            return;
        }
        // Checked before anything is copied, because the box loop below and Bullet both follow
        // indices unchecked.
        for (auto i : m.indices) {
            if (i >= m.vertices.size()) {
                if (error) *error = "a mesh index points past the last vertex";
                return;
            }
        }
        out.meshVertices.reserve(m.vertices.size() * 3);
        for (const auto& v : m.vertices) {
            out.meshVertices.insert(out.meshVertices.end(), {v.x, v.y, v.z});
        }
        out.meshIndices.assign(m.indices.begin(), m.indices.end());
        // Keeps raw pointers into `out`'s arrays, which must not be resized from here on.
        auto iface = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(out.meshIndices.size() / 3), out.meshIndices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(m.vertices.size()),
            out.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
        // The box round the corners the triangles use, which Bullet would otherwise find with six
        // passes over every triangle; it is the same box, so the tree comes out the same.
        glm::vec3 lo = m.vertices[m.indices[0]], hi = lo;
        // Walks indices rather than vertices, so a vertex no triangle uses can't enlarge the box.
        for (auto i : m.indices) {
            lo = glm::min(lo, m.vertices[i]);
            hi = glm::max(hi, m.vertices[i]);
        }
        // Must come before the shape is made, since its constructor asks for this box.
        iface->setPremadeAabb(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
        if (cache && !cache->settings.dir.empty() && m.indices.size() / 3 >= cache->settings.minTriangles)
            out.shape = cachedMeshShape(out, iface.get(), *cache);
        else
            out.shape = std::make_unique<btBvhTriangleMeshShape>(iface.get(), true);
        out.meshInterface = std::move(iface);
    }
};

}  // namespace

// `error` is written only on failure, so test the returned shape, not the string.
BuiltShape buildShape(const Shape& shape, std::string* error, MeshTreeCache* cache) {
    BuiltShape out;
    std::visit(Builder{out, error, cache}, shape);
    return out;
}

glm::vec3 shapeCentre(const Shape& shape) {
    return std::visit(
        [](const auto& s) -> glm::vec3 {
            // Meshes have no centre member and get zero.
            if constexpr (requires { s.centre; }) {
                return s.centre;
            } else {
                return glm::vec3(0.0f);
            }
        },
        shape);
}

// A 2 x 4 x 6 box gives 1. A capsule's height doesn't matter, as it is never shorter than its two
// caps.
float inscribedRadius(const Shape& shape) {
    if (const auto* b = std::get_if<BoxShape>(&shape)) {
        const glm::vec3 half = glm::abs(b->size) * 0.5f;
        return std::min({half.x, half.y, half.z});
    }
    if (const auto* s = std::get_if<SphereShape>(&shape)) return std::abs(s->radius);
    if (const auto* c = std::get_if<CapsuleShape>(&shape)) return std::abs(c->radius);
    return 0.0f;
}

bool containsPoint(const Shape& shape, const glm::vec3& p, float margin) {
    if (const auto* b = std::get_if<BoxShape>(&shape)) {
        // A margin larger than a half extent makes it negative, so no point passes.
        const glm::vec3 half = glm::abs(b->size) * 0.5f - glm::vec3(margin);
        return std::abs(p.x) < half.x && std::abs(p.y) < half.y && std::abs(p.z) < half.z;
    }
    if (const auto* s = std::get_if<SphereShape>(&shape)) {
        const float r = std::abs(s->radius) - margin;
        // Without the sign test, squaring a negative radius would let points in.
        return r > 0 && glm::dot(p, p) < r * r;
    }
    if (const auto* c = std::get_if<CapsuleShape>(&shape)) {
        const float r = std::abs(c->radius);
        const float halfSeg = capsuleCylinder(*c) * 0.5f;
        const int axis = c->axis == Axis::X ? 0 : (c->axis == Axis::Y ? 1 : 2);
        glm::vec3 q = p;
        // Leaves the offset from the nearest point of the capsule's inner segment. With radius
        // 0.5, height 2 and margin 0.1, a point 0.8 up the axis leaves 0.3, inside the 0.4
        // allowed.
        q[axis] -= std::clamp(p[axis], -halfSeg, halfSeg);
        const float inner = r - margin;
        return inner > 0 && glm::dot(q, q) < inner * inner;
    }
    return false;
}

bool isMesh(const Shape& shape) { return std::holds_alternative<MeshShape>(shape); }

}  // namespace cr::phys
