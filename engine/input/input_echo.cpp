/*
 * Samples one named key and one named axis of the world's input per frame, adding to counters that
 * describe() exposes as fields.
 */
#include "engine/input/input_echo.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace cr {

void InputEcho::onFrame() {
    ++frames;
    Input& in = world().input();
    if (in.getKeyDown(watchKey)) ++keyDowns;
    if (in.getKey(watchKey)) ++keyHeldFrames;
    lastAxis = in.getAxis(watchAxis);
    // The negative start value means no draw has been made; a draw is 0 or more, so later frames
    // skip this and leave the random sequence alone.
    if (roll < 0) roll = world().random().range(0, 1000000);
}

void InputEcho::describe(TypeRegistry& r) {
    r.component<InputEcho>("InputEcho")
        .field("watchKey", &InputEcho::watchKey)
        .field("watchAxis", &InputEcho::watchAxis)
        .privateField("frames", &InputEcho::frames)
        .privateField("keyDowns", &InputEcho::keyDowns)
        .privateField("keyHeldFrames", &InputEcho::keyHeldFrames)
        .privateField("lastAxis", &InputEcho::lastAxis)
        .privateField("roll", &InputEcho::roll);
}

void registerInputTypes() { InputEcho::describe(TypeRegistry::instance()); }

}  // namespace cr
