/*
 * Hangs a tail pivot on the body and fills it with overlapping rounded parts for the described
 * shape. Distances run along -Z from the pivot as fractions of the tail's length, and thicknesses
 * are multiples of its radius, so a tail keeps its look when either is changed. Turning the one
 * pivot swings the whole tail; the thin tail has a second pivot halfway for its curl.
 */
#include "tools/critters/tail_parts.h"

#include "tools/critters/critter_parts.h"
#include "tools/critters/part_shapes.h"

#include <cmath>
#include <string>

namespace cr::critters {

namespace {

// Dark rings along a striped animal's tail.
void addRings(const CritterDesc& critter, PartList& parts, const std::string& parent, float from, float to,
              float radius, int count) {
    // Each ring sits in the middle of an equal slot, so none lands on an end: two rings from 0 to
    // -0.6 go to -0.15 and -0.45. The names start at ring_0 on each call, so a parent can take
    // only one set.
    for (int i = 0; i < count; ++i) {
        const float z = from + (to - from) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        parts.add(ellipsoid("ring_" + std::to_string(i), parent, {0, 0, z},
                            {radius * 2.25f, radius * 2.25f, radius * 0.9f}, critter.colours.detail, kSmall));
    }
}

}  // namespace

void addTail(const CritterDesc& critter, PartList& parts) {
    const TailDesc& t = critter.tail;
    // Positions are relative to the parent, so the body's centre is taken off the root.
    const std::string tail = parts.pivot(parts::kBody, "tail", t.root - critter.body.centre, {t.angle, 0, 0});
    const float len = t.length, r = t.radius;
    const std::string& main = critter.colours.main;
    switch (t.shape) {
    case TailShape::Bushy:
        parts.add(ellipsoid("brush", tail, {0, 0, -len * 0.5f}, {r * 2.0f, r * 2.0f, len}, main, kMedium));
        // The tip spans 0.67 to 1.01 of the length, just past the brush's end, so it covers the
        // point. An empty tip colour means no tip.
        if (!t.tip.empty())
            parts.add(ellipsoid("tip", tail, {0, 0, -len * 0.84f}, {r * 1.5f, r * 1.5f, len * 0.34f}, t.tip, kMedium));
        break;
    case TailShape::Thin: {
        const float half = len * 0.5f;
        parts.add(capsuleBetween("base", tail, glm::vec3(0), {0, 0, -half}, r, main, 7));
        // The far half hangs from its own pivot so it can curl up like a cat's.
        const std::string end = parts.pivot(tail, "end", {0, 0, -half}, {t.curl, 0, 0});
        parts.add(capsuleBetween("rest", end, glm::vec3(0), {0, 0, -half}, r * 0.9f, main, 7));
        // Integer division: 7 stripes give 3 rings, which become 2 on the near half and 2 on the
        // far half. Fewer than 2 stripes give none.
        const int rings = critter.features.stripes.count / 2;
        if (rings > 0) {
            addRings(critter, parts, tail, -half * 0.2f, -half, r, (rings + 1) / 2);
            addRings(critter, parts, end, 0, -half * 0.75f, r * 0.9f, rings / 2 + 1);
        }
        if (!t.tip.empty())
            parts.add(ellipsoid("tip", end, {0, 0, -half * 0.92f}, glm::vec3(r * 2.05f), t.tip, kSmall));
        break;
    }
    // The three parts overlap so no gap shows: the dock's axis ends at 0.25 of the length, the
    // hair spans 0.07 to 0.69 and the flow 0.42 to 1.02.
    case TailShape::Tuft: {
        const std::string& hair = t.tip.empty() ? critter.colours.detail : t.tip;
        parts.add(capsuleBetween("dock", tail, glm::vec3(0), {0, 0, -len * 0.25f}, r * 0.8f, main, 7));
        parts.add(ellipsoid("hair", tail, {0, 0, -len * 0.38f}, {r * 1.9f, r * 1.6f, len * 0.62f}, hair, kMedium));
        parts.add(
            ellipsoid("flow", tail, {0, -r * 0.2f, -len * 0.72f}, {r * 2.4f, r * 1.8f, len * 0.6f}, hair, kMedium));
        break;
    }
    // Sized by the radius alone; the length plays no part.
    case TailShape::Pompom:
        parts.add(
            ellipsoid("puff", tail, {0, 0, -r * 0.55f}, glm::vec3(r * 2.0f), t.tip.empty() ? main : t.tip, kMedium));
        break;
    case TailShape::Stub:
        parts.add(ellipsoid("stub", tail, {0, 0, -len * 0.4f}, {r * 2.0f, r * 1.8f, len}, main, kSmall));
        // Set lower than the stub and slightly narrower, so the second colour shows only
        // underneath.
        if (!t.tip.empty())
            parts.add(ellipsoid("under", tail, {0, -r * 0.35f, -len * 0.45f}, {r * 1.7f, r * 1.3f, len * 0.85f}, t.tip,
                                kSmall));
        break;
    case TailShape::Rope:
        parts.add(cylinderBetween("rope", tail, glm::vec3(0), {0, 0, -len * 0.85f}, r, main, 6));
        parts.add(ellipsoid("tassel", tail, {0, 0, -len * 0.88f}, {r * 2.6f, r * 2.6f, len * 0.3f},
                            t.tip.empty() ? critter.colours.detail : t.tip, kSmall));
        break;
    }
}

}  // namespace cr::critters
