/*
 * Behaviours for checking a build: one throws at chosen frames, the other draws shapes at its
 * object's position and counts its calls.
 */
#include "engine/core/diagnostics.h"

#include "engine/core/editor_draw.h"
#include "engine/core/world.h"

#include <stdexcept>
#include <string>

namespace cr {

void FaultInjector::onFrame() {
    ++frames;
    // Negative is ruled out first, since the cast would make -1 a huge frame number.
    if (sceneErrorAtFrame >= 0 && world().time().frameCount == static_cast<uint64_t>(sceneErrorAtFrame))
        throw IndexOutOfRange("FaultInjector read past a list on purpose at frame " + std::to_string(sceneErrorAtFrame));
    // Using >= still fails when the behaviour first runs after that frame.
    if (failAtFrame >= 0 && world().time().frameCount >= static_cast<uint64_t>(failAtFrame))
        throw std::runtime_error("FaultInjector on '" + name() + "' failed on purpose at frame " + std::to_string(failAtFrame));
}

void EditorDrawSample::onEditorDraw(EditorDraw& draw) {
    ++draws;
    const Vec3 at = transform().position();
    draw.line(at, at + transform().forward() * length, lineColour);
    draw.wireSphere(at, radius, wireColour);
    draw.solidSphere(at, radius / 2, solidColour);
}

}  // namespace cr
