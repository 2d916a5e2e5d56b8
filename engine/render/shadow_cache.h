#pragma once
// A sun shadow map kept from frame to frame for the casters that stand still. A software
// rasteriser has to finish every frame it has queued before it reads a map it was asked to draw
// into, so a map drawn afresh each frame takes away the overlap of one frame's drawing with the
// next one's work: on such a driver, that is most of the frame. A kept map is drawn a few times a
// minute instead. It covers a box several times as wide as the shadowed part of the view, so the
// camera can travel a while before the view leaves it, and is drawn again when the view does, when
// the sun or the map size changes, or when a caster that stands still in the box goes, comes or
// moves where its shadow can fall into the view. Casters that move are left out of it: a moving
// model's blob shadow stands in for its shape. A caster that drops out of the frame far from the view (past
// its draw distance) leaves the map as it is: its shadow falls nowhere the view shows.
#include "engine/render/draw_item.h"
#include "engine/render/shadow_fit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace cr {

class Frustum;
class Mesh;

/// One caster of a kept map: what it is and where (key), and its world sphere.
struct KeptCaster {
    std::uint64_t key = 0;
    glm::vec3 centre{0.0f};
    float radius = 0;
    bool operator<(const KeptCaster& o) const { return key < o.key; }
};

/// The key of item `item` drawn with `mesh` (its own mesh, while DrawItem::mesh may be a far
/// version): the mesh, world matrix and sidedness. The same caster standing in the same place
/// gives the same key in every frame; another place or mesh, another key.
std::uint64_t casterKey(const DrawItem& item, const Mesh* mesh);

/// Whether a caster is in one of the sorted lists and not in the other where `shows` says its
/// shadow can fall into the view.
bool keptCastersDiffer(const std::vector<KeptCaster>& kept, const std::vector<KeptCaster>& now,
                       const std::function<bool(const KeptCaster&)>& shows);

class ShadowCache {
public:
    /// How many times the view's sphere the kept box is across (at least 1.5; world units scale).
    static constexpr float kBoxScale = 2.5f;

    /// True when a map is kept and covers `view` (the shadowed view's sphere, world units) with the
    /// sun travelling along `sunDirection` and a map of `mapSize` texels: the view lies wholly
    /// inside the kept box, the box is not more than twice as coarse as a new one would be, and
    /// sun and size are those it was drawn with. The casters are checked apart (castersChanged).
    bool covers(const ShadowSphere& view, const glm::vec3& sunDirection, int mapSize) const;
    /// Whether `now` (the casters standing in the kept box this frame, sorted) differs from those
    /// the map was drawn with by a caster whose shadow can fall into `viewSlice` (the shadowed part
    /// of the view): its sphere swept `reach` world units along the sun touches it.
    bool castersChanged(const std::vector<KeptCaster>& now, const Frustum& viewSlice, float reach) const;
    /// The sphere a new kept map is fitted around for `view`: the same centre, kBoxScale times wider.
    static ShadowSphere boxFor(const ShadowSphere& view) { return {view.centre, view.radius * kBoxScale}; }

    /// Records a map just drawn around `box` (see boxFor) with `fit` and `casters` (sorted).
    void keep(const ShadowSphere& box, const ShadowFit& fit, const glm::vec3& sunDirection, int mapSize,
              std::vector<KeptCaster> casters);
    /// Forgets the kept map: the next frame draws one.
    void forget() { kept_ = false; }

    bool kept() const { return kept_; }
    const ShadowSphere& box() const { return box_; }
    const ShadowFit& fit() const { return fit_; }

private:
    bool kept_ = false;
    ShadowSphere box_;
    ShadowFit fit_;
    glm::vec3 sun_{0.0f};
    int mapSize_ = 0;
    std::vector<KeptCaster> casters_;
};

}  // namespace cr
