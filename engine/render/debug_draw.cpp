/*
 * Gathers debug shapes for the frame and, while the overlay is on, runs the pass in which the
 * world's objects add theirs. Shapes go into the drawn lists whoever adds them; those added during
 * the pass are recorded for the report as well. A flag raised just around the drawEditor call
 * tells the two cases apart.
 */
#include "engine/render/debug_draw.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace cr {

namespace {

// The most shapes one editor pass keeps for the report; drawing goes on past it.
constexpr std::size_t kMaxRecordedShapes = 20000;

}  // namespace

void DebugDraw::line(const Vec3& start, const Vec3& end, const Colour& colour) {
    if (!enabled_) return;
    lines_.push_back({start, end, colour});
    if (inEditorPass_) record(EditorShape::Kind::Line, start, end, 0, colour);
}

void DebugDraw::wireSphere(const Vec3& centre, float radius, const Colour& colour) {
    if (!enabled_) return;
    if (inEditorPass_) record(EditorShape::Kind::WireSphere, centre, centre, radius, colour);
    // The segments skip line(), which during the pass would record 72 lines beside the one sphere.
    wireSphereSegments(centre, radius, 24, [&](const Vec3& a, const Vec3& b) { lines_.push_back({a, b, colour}); });
}

void DebugDraw::solidSphere(const Vec3& centre, float radius, const Colour& colour) {
    if (!enabled_) return;
    if (inEditorPass_) record(EditorShape::Kind::SolidSphere, centre, centre, radius, colour);
    spheres_.push_back({centre, radius, colour});
}

void DebugDraw::record(EditorShape::Kind kind, const Vec3& from, const Vec3& to, float radius, const Colour& colour) {
    if (editorShapes_.size() < kMaxRecordedShapes) editorShapes_.push_back({kind, from, to, radius, colour, source()});
}

void DebugDraw::setEnabled(bool on) {
    enabled_ = on;
    if (!on) {
        // Shapes already added this frame go at once; the recorded ones stay readable for the
        // report.
        lines_.clear();
        spheres_.clear();
    }
}

void DebugDraw::render(World& world) {
    if (!enabled_) return;
    editorShapes_.clear();
    ++editorPasses_;
    inEditorPass_ = true;
    world.drawEditor(*this);
    inEditorPass_ = false;
}

void DebugDraw::pollInput(World& world) {
    if (world.input().getKeyDown("f2")) setEnabled(!enabled_);
}

DebugDraw* debugDraw(World& world) { return world.system<DebugDraw>(); }

}  // namespace cr
