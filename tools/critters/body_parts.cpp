#include "tools/critters/body_parts.h"

#include "tools/critters/critter_parts.h"
#include "tools/critters/geometry.h"
#include "tools/critters/part_shapes.h"

#include <cmath>
#include <string>

namespace cr::critters {

namespace {

// Fraction of the torso's cross-section left at `z` (world units from its centre): 1 in the
// middle, shrinking toward the round ends.
float crossSection(const BodyDesc& b, float z) {
    float half = b.size.z * 0.5f;
    if (b.shape == TorsoShape::Capsule) {
        // The straight middle of the capsule keeps its full section; the caps are about as long
        // as the body is thick.
        float cap = std::min(half, (b.size.x + b.size.y) * 0.25f);
        float straight = half - cap;
        float into = std::abs(z) - straight;
        if (into <= 0) return 1.0f;
        float t = std::min(1.0f, into / cap);
        return std::sqrt(std::max(0.0f, 1.0f - t * t));
    }
    float t = std::min(1.0f, std::abs(z) / half);
    return std::sqrt(std::max(0.0f, 1.0f - t * t));
}

void addStripes(const CritterDesc& critter, PartList& parts) {
    const BodyDesc& b = critter.body;
    const int n = critter.features.stripes.count;
    for (int i = 0; i < n; ++i) {
        // Spread over the middle of the back, a little denser toward the hips like a big cat's.
        const float t = n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1);
        const float z = b.size.z * (0.3f - 0.62f * t);
        const float k = crossSection(b, z);
        // A thin disc a little larger than the torso's section, raised so it shows over the back
        // and down the flanks while the belly stays clear.
        const glm::vec3 size(b.size.x * 1.05f * k, b.size.y * 0.9f * k, critter.features.stripes.width);
        const float tilt = (i % 2 == 0 ? 1.0f : -1.0f) * 7.0f;
        parts.add(ellipsoid("stripe_" + std::to_string(i), parts::kBody, {0, b.size.y * 0.12f * k, z}, size,
                            critter.colours.detail, kLarge, {tilt, 0, 0}));
    }
}

}  // namespace

void addBody(const CritterDesc& critter, PartList& parts) {
    const BodyDesc& b = critter.body;
    parts.pivot("", parts::kBody, b.centre);
    if (b.shape == TorsoShape::Capsule) {
        parts.add(capsuleAlongZ("torso", parts::kBody, glm::vec3(0), b.size, critter.colours.main, 12));
    } else {
        parts.add(ellipsoid("torso", parts::kBody, glm::vec3(0), b.size, critter.colours.main, kLarge));
    }
    if (b.belly > 0) {
        parts.add(ellipsoid("belly", parts::kBody, {0, -b.size.y * 0.17f, -b.size.z * 0.02f},
                            {b.size.x * 0.86f, b.size.y * 0.72f, b.size.z * b.belly}, critter.colours.accent, kLarge));
    }
    const FeatureDesc& f = critter.features;
    if (f.chest > 0) {
        parts.add(ellipsoid("chest", parts::kBody, {0, -b.size.y * 0.08f, b.size.z * 0.36f},
                            {b.size.x * 0.72f, b.size.y * f.chest, b.size.y * 0.55f}, critter.colours.accent, kMedium));
    }
    if (f.hump.present)
        parts.add(ellipsoid("hump", parts::kBody, f.hump.offset, f.hump.size, critter.colours.main, kLarge));
    addStripes(critter, parts);
}

void addNeck(const CritterDesc& critter, PartList& parts) {
    if (!critter.neck.present) return;
    const NeckDesc& n = critter.neck;
    const glm::vec3 base = n.base - critter.body.centre, top = n.top - critter.body.centre;
    parts.add(capsuleBetween("neck", parts::kBody, base, top, n.radius, critter.colours.main, 10));
    if (!critter.features.mane.present) return;
    // Tufts along the back of the neck: "back" is away from the head's forward lean.
    const glm::vec3 along = glm::normalize(top - base);
    const glm::vec3 back = glm::normalize(glm::vec3(0, along.z, -along.y));
    const ManeDesc& m = critter.features.mane;
    const glm::vec3 lean = eulerForDirection(along);
    for (int i = 0; i < m.tufts; ++i) {
        const float t = m.tufts == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(m.tufts - 1);
        const glm::vec3 at = base + (top - base) * (0.05f + 0.95f * t) + back * (n.radius * 0.82f);
        parts.add(ellipsoid("mane_" + std::to_string(i), parts::kBody, at,
                            {m.size * 0.7f, m.size * 1.5f, m.size * 1.1f}, critter.colours.detail, kSmall, lean));
    }
}

}  // namespace cr::critters
