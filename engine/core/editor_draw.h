#pragma once
// What a behaviour draws for the people who build scenes: paths, ranges, spawn points. The world
// calls onEditorDraw(draw) on every running behaviour while the debug view is on (F2) and during a
// --draw-editor run; the shapes are shown over the scene for that frame only, so a behaviour draws
// them again each time it is asked. Shapes are in world units, in the colours the behaviour picks.
#include "engine/math/math.h"

#include <cmath>
#include <string>

namespace cr {

class EditorDraw {
public:
    virtual ~EditorDraw() = default;

    /// A segment from `from` to `to`.
    virtual void line(const Vec3& from, const Vec3& to, const Colour& colour) = 0;
    /// A sphere's outline: three circles round `centre`, one in each axis plane.
    virtual void wireSphere(const Vec3& centre, float radius, const Colour& colour) = 0;
    /// A filled, shaded sphere (see-through when the colour's alpha is under 1).
    virtual void solidSphere(const Vec3& centre, float radius, const Colour& colour) = 0;

    /// Who is drawing now ("<Type> on '<object>'"), set by the world around each call.
    const std::string& source() const { return source_; }
    void setSource(std::string source) { source_ = std::move(source); }

private:
    std::string source_;
};

/// The segments of a wire sphere's three circles, `segments` per circle (at least 3), handed to
/// `emit(from, to)` one by one: what an EditorDraw that only draws lines shows.
template <class Emit>
void wireSphereSegments(const Vec3& centre, float radius, int segments, Emit&& emit) {
    if (segments < 3) segments = 3;
    const Vec3 axes[3][2] = {{kRight, kUp}, {kUp, kForward}, {kForward, kRight}};
    for (const auto& plane : axes) {
        for (int i = 0; i < segments; ++i) {
            const float a0 = 6.28318531f * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 = 6.28318531f * static_cast<float>(i + 1) / static_cast<float>(segments);
            emit(centre + radius * (std::cos(a0) * plane[0] + std::sin(a0) * plane[1]),
                 centre + radius * (std::cos(a1) * plane[0] + std::sin(a1) * plane[1]));
        }
    }
}

}  // namespace cr
