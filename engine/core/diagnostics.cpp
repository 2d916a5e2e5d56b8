#include "engine/core/diagnostics.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

#include <stdexcept>

namespace cr {

void InputEcho::onFrame() {
    ++frames;
    Input& in = world().input();
    if (in.getKeyDown(watchKey)) ++keyDowns;
    if (in.getKey(watchKey)) ++keyHeldFrames;
    lastAxis = in.getAxis(watchAxis);
    if (roll < 0) roll = world().random().range(0, 1000000);
}

void FaultInjector::onFrame() {
    if (failAtFrame >= 0 && world().time().frameCount >= static_cast<uint64_t>(failAtFrame))
        throw std::runtime_error("FaultInjector on '" + name() + "' failed on purpose at frame " + std::to_string(failAtFrame));
}

void registerDiagnosticTypes() {
    auto& r = TypeRegistry::instance();
    r.component<InputEcho>("InputEcho")
        .field("watchKey", &InputEcho::watchKey)
        .field("watchAxis", &InputEcho::watchAxis)
        .privateField("frames", &InputEcho::frames)
        .privateField("keyDowns", &InputEcho::keyDowns)
        .privateField("keyHeldFrames", &InputEcho::keyHeldFrames)
        .privateField("lastAxis", &InputEcho::lastAxis)
        .privateField("roll", &InputEcho::roll);
    r.component<FaultInjector>("FaultInjector").field("failAtFrame", &FaultInjector::failAtFrame);
}

}  // namespace cr
