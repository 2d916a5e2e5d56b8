#pragma once
// The frame's debug lines. Any system or behaviour adds world-space segments while the overlay is
// on (F2 toggles it); the render system draws them over every camera's view at the render step, and
// they are forgotten at the end of the frame, so a producer adds its lines again every frame.
// Free of GL, so physics and navigation can feed it without linking the renderer.
#include "engine/core/editor_draw.h"
#include "engine/core/system.h"
#include "engine/math/math.h"

#include <string>
#include <vector>

namespace cr {

class World;

struct DebugLine {
    /// World units.
    Vec3 start{0};
    Vec3 end{0};
    Colour colour;
};

struct DebugSphere {
    /// World units.
    Vec3 centre{0};
    float radius = 0;
    Colour colour;
};

/// One shape of the last editor pass, as the behaviour asked for it.
struct EditorShape {
    enum class Kind { Line, WireSphere, SolidSphere } kind = Kind::Line;
    /// A line's ends, or a sphere's centre (in `from`); world units.
    Vec3 from{0}, to{0};
    float radius = 0;
    Colour colour;
    /// "<Type> on '<object>'".
    std::string source;
};

/// Also the drawing handed to onEditorDraw: at its render step, while the overlay is on, it asks
/// every running behaviour to draw (engine/core/editor_draw.h), before the cameras draw.
class DebugDraw final : public System, public EditorDraw {
public:
    /// Adds a segment for this frame; dropped while the overlay is off, so producers pay nothing
    /// then (check enabled() first to skip computing them at all).
    void line(const Vec3& start, const Vec3& end, const Colour& colour) override;
    /// A wire sphere as 3 × 24 segments.
    void wireSphere(const Vec3& centre, float radius, const Colour& colour) override;
    /// A solid sphere for this frame (the render system draws it lit, among the scene's items).
    void solidSphere(const Vec3& centre, float radius, const Colour& colour) override;
    const std::vector<DebugSphere>& spheres() const { return spheres_; }
    /// What the behaviours drew in the latest editor pass; kept after the frame (for the report).
    const std::vector<EditorShape>& editorShapes() const { return editorShapes_; }
    /// Editor passes run so far.
    int editorPasses() const { return editorPasses_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// The segments added this frame, in order.
    const std::vector<DebugLine>& lines() const { return lines_; }

    /// F2 switches the overlay on and off.
    void pollInput(World& world) override;
    /// The editor pass, while the overlay is on.
    void render(World& world) override;
    void endFrame(World& world) override {
        lines_.clear();
        spheres_.clear();
    }

private:
    void record(EditorShape::Kind kind, const Vec3& from, const Vec3& to, float radius, const Colour& colour);

    bool enabled_ = false;
    bool inEditorPass_ = false;
    int editorPasses_ = 0;
    std::vector<DebugLine> lines_;
    std::vector<DebugSphere> spheres_;
    std::vector<EditorShape> editorShapes_;
};

/// The world's debug lines, or nullptr when the world has none (then nothing is drawn).
DebugDraw* debugDraw(World& world);

}  // namespace cr
