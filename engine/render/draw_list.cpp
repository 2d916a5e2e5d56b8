/*
 * Sorts a view's items into lists of indices, then turns those lists into instanced batches. The
 * cull functions choose indices into the item vector, and the build functions order them and hand
 * them to one shared run builder, which merges neighbours only. The sort before it therefore
 * decides both the draw order and how few batches come out. Results are appended, so the caller
 * clears its vectors between views, and the items must not be reordered between culling and
 * building.
 */
#include "engine/render/draw_list.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <algorithm>
#include <limits>
#include <functional>

namespace cr {

namespace {

// The layer range is checked before the shift, because shifting a 32-bit value by a negative
// amount or by 32 or more is undefined. With mask 8 (binary 1000), layer 3 passes and layer 2 does
// not.
bool drawable(const DrawItem& it, std::uint32_t mask) {
    if (!it.mesh || !it.material || it.layer < 0 || it.layer > 31) return false;
    return (mask >> it.layer) & 1u;
}

// World units: an item whose bounding sphere is wider than this is a surface things stand on.
constexpr float kBroadRadius = 40.0f;

// Walks the order once, cutting a batch wherever the mesh or the material (in shadow batches, the
// sidedness) changes. Equal items that are not neighbours stay apart: meshes A A B A with one
// material give three batches of 2, 1 and 1 instances. Each head item matches itself, so the inner
// loop takes at least one and the walk moves on.
void appendRuns(const std::vector<DrawItem>& items, const std::vector<std::uint32_t>& order,
                bool withMaterial, DrawList& out) {
    for (std::size_t i = 0; i < order.size();) {
        const DrawItem& head = items[order[i]];
        InstanceBatch b;
        b.mesh = head.mesh;
        b.material = withMaterial ? head.material : nullptr;
        b.twoSided = head.material->doubleSided;
        b.first = static_cast<std::uint32_t>(out.instances.size());
        std::size_t j = i;
        while (j < order.size() && items[order[j]].mesh == head.mesh &&
               (withMaterial ? items[order[j]].material == head.material
                             : items[order[j]].material->doubleSided == b.twoSided)) {
            out.instances.push_back(items[order[j]].world);
            ++j;
        }
        b.count = static_cast<std::uint32_t>(j - i);
        out.batches.push_back(b);
        i = j;
    }
}

}  // namespace

void itemSphere(const DrawItem& item, glm::vec3& centre, float& radius) {
    const Bounds& b = item.mesh->bounds();
    transformSphere(item.world, b.centre, b.radius, centre, radius);
}

void cullItems(const std::vector<DrawItem>& items, const Frustum& frustum, std::uint32_t mask,
               std::vector<std::uint32_t>& opaque, std::vector<std::uint32_t>& transparent, int& culled) {
    // Undrawable items are skipped before the sphere is computed, which reads the mesh and would
    // fail on a null one.
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if (!drawable(it, mask)) continue;
        glm::vec3 c;
        float r;
        itemSphere(it, c, r);
        if (!frustum.intersectsSphere(c, r)) {
            ++culled;
            continue;
        }
        (it.material->transparent ? transparent : opaque).push_back(i);
    }
}

void cullShadowCasters(const std::vector<DrawItem>& items, const Frustum& lightFrustum, const Frustum& viewSlice,
                       const glm::vec3& lightDirection, float reach, std::vector<std::uint32_t>& casters) {
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if (!it.castsShadow || !drawable(it, 0xFFFFFFFFu) || it.material->transparent) continue;
        glm::vec3 c;
        float r;
        itemSphere(it, c, r);
        // The sweep keeps casters that are out of view themselves but whose shadow may fall into
        // it, such as a tree just behind the camera with the sun at its back.
        if (lightFrustum.intersectsSphere(c, r) && viewSlice.intersectsSweptSphere(c, r, lightDirection, reach))
            casters.push_back(i);
    }
}

void cullKeptCasters(const std::vector<DrawItem>& items, const Frustum& lightFrustum, float minRadius,
                     std::vector<std::uint32_t>& casters) {
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if (!it.castsShadow || it.moving || !drawable(it, 0xFFFFFFFFu) || it.material->transparent) continue;
        glm::vec3 c;
        float r;
        itemSphere(it, c, r);
        if (r >= minRadius && lightFrustum.intersectsSphere(c, r)) casters.push_back(i);
    }
}

void buildOpaqueBatches(const std::vector<DrawItem>& items, const std::vector<std::uint32_t>& indices,
                        const glm::vec3& camPos, const glm::vec3& camForward, DrawList& out) {
    struct Key {
        std::uint32_t index;
        float depth;
    };
    std::vector<Key> keys;
    keys.reserve(indices.size());
    // Depth is the distance along the camera's forward axis to the item's origin, the translation
    // column of its matrix. It only orders instances within a batch; the batches are ordered by
    // sphere centres further down.
    for (std::uint32_t i : indices) keys.push_back({i, glm::dot(glm::vec3(items[i].world[3]) - camPos, camForward)});
    // Shader variant first (fewer program switches), then material, then mesh, then near to far.
    auto variant = [](const Material* m) { return (m->lit ? 1 : 0) | (m->texture ? 2 : 0); };
    // The variant is a number from 0 to 3: lit adds 1 and a texture adds 2. Pointers are compared
    // through std::less, which gives a total order where a plain < need not. The index settles the
    // last ties, so equal items keep their order from one call to the next.
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        const DrawItem& x = items[a.index];
        const DrawItem& y = items[b.index];
        int vx = variant(x.material), vy = variant(y.material);
        if (vx != vy) return vx < vy;
        if (x.material != y.material) return std::less<const Material*>()(x.material, y.material);
        if (x.mesh != y.mesh) return std::less<const Mesh*>()(x.mesh, y.mesh);
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.index < b.index;
    });
    std::vector<std::uint32_t> order;
    order.reserve(keys.size());
    for (const Key& k : keys) order.push_back(k.index);
    // Batches that were in the list before this call keep their places; only those from here on
    // are reordered.
    const std::size_t firstNew = out.batches.size();
    appendRuns(items, order, true, out);

    // Batches near to far, so the depth test turns away the hidden pixels of what is drawn later
    // instead of shading them twice; a software rasteriser pays for every pixel shaded. Broad
    // surfaces (ground, hills, paths: things stand on them) go after everything else: what stands
    // on them hides a great deal of them, and they hide little.
    struct BatchKey {
        InstanceBatch batch;
        bool broad;
        float depth;
    };
    std::vector<BatchKey> batchKeys;
    batchKeys.reserve(out.batches.size() - firstNew);
    for (std::size_t b = firstNew; b < out.batches.size(); ++b) {
        const InstanceBatch& ib = out.batches[b];
        const Bounds& bounds = ib.mesh->bounds();
        float nearest = std::numeric_limits<float>::max();
        bool broad = false;
        for (std::uint32_t i = ib.first; i < ib.first + ib.count; ++i) {
            glm::vec3 c;
            float r;
            transformSphere(out.instances[i], bounds.centre, bounds.radius, c, r);
            nearest = std::min(nearest, glm::dot(c - camPos, camForward));
            // One wide instance makes the whole batch broad, since a batch is drawn as a unit.
            broad = broad || r > kBroadRadius;
        }
        batchKeys.push_back({ib, broad, nearest});
    }
    // False sorts before true, so broad batches come last. Only the batch records move: each
    // carries its own range, so the instances can stay where they are.
    std::stable_sort(batchKeys.begin(), batchKeys.end(), [](const BatchKey& a, const BatchKey& b) {
        if (a.broad != b.broad) return b.broad;
        return a.depth < b.depth;
    });
    for (std::size_t k = 0; k < batchKeys.size(); ++k) out.batches[firstNew + k] = batchKeys[k].batch;
}

void buildShadowBatches(const std::vector<DrawItem>& items, const std::vector<std::uint32_t>& indices,
                        DrawList& out) {
    std::vector<std::uint32_t> order = indices;
    // Sidedness comes first, so single-sided batches precede double-sided ones and the drawing has
    // to switch face culling at most once.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        bool ta = items[a].material->doubleSided, tb = items[b].material->doubleSided;
        if (ta != tb) return tb;
        return std::less<const Mesh*>()(items[a].mesh, items[b].mesh);
    });
    appendRuns(items, order, false, out);
}

void buildTransparentBatches(const std::vector<DrawItem>& items, std::vector<std::uint32_t> order,
                             const glm::vec3& camPos, const glm::vec3& camForward, DrawList& out) {
    // Sized for all items rather than for the order, so the comparison can look depths up by item
    // index.
    std::vector<float> depth(items.size(), 0.0f);
    for (std::uint32_t i : order) {
        glm::vec3 c;
        float r;
        itemSphere(items[i], c, r);
        depth[i] = glm::dot(c - camPos, camForward);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (items[a].sortOrder != items[b].sortOrder) return items[a].sortOrder < items[b].sortOrder;
        return depth[a] > depth[b];
    });
    // Merging neighbours alone keeps the blending order: materials A, B, A at depths 30, 20, 10
    // stay three batches, as joining the two A items would draw one of them on the wrong side of
    // B.
    appendRuns(items, order, true, out);
}

}  // namespace cr
