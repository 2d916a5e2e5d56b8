#include "tools/critters/leg_parts.h"

#include "tools/critters/critter_parts.h"
#include "tools/critters/part_shapes.h"

#include <algorithm>
#include <cmath>

namespace cr::critters {

namespace {

void addLeg(const CritterDesc& critter, PartList& parts, std::size_t index) {
    const bool front = index < 2;
    const float sx = index % 2 == 0 ? -1.0f : 1.0f;  // left legs on -X
    const LegPairDesc& pair = front ? critter.legs.front : critter.legs.back;
    const glm::vec3 hip(sx * std::abs(pair.hip.x), pair.hip.y, pair.hip.z);
    const float length = hip.y;  // the hip's height: the foot reaches the ground exactly
    const float knee = length * pair.knee;
    const float below = length - knee;
    const float foot = std::min(critter.legs.footHeight, below * 0.5f);

    const std::string& hipPath = parts::kLegs[index];
    const std::string name = hipPath.substr(parts::kBody.size() + 1);
    parts.pivot(parts::kBody, name, hip - critter.body.centre);
    // The upper leg's round top sits inside the body, so no seam shows when it swings; it ends a
    // little above the knee so it tapers into the lower leg instead of bulging there.
    const float taper = std::max(0.0f, pair.thigh - pair.shin);
    parts.add(capsuleBetween("thigh", hipPath, glm::vec3(0), glm::vec3(0, -std::max(knee - taper, knee * 0.5f), 0),
                             pair.thigh, critter.colours.main, 8));
    const std::string kneePath = parts.pivot(hipPath, parts::kKneeName, glm::vec3(0, -knee, 0));
    const float sole = -below;  // ground level in the knee's space
    const std::string& lower = critter.legs.lowerColour.empty() ? critter.colours.main : critter.legs.lowerColour;
    // The lower leg's bottom cap rests in the paw or hoof, clear of the ground.
    parts.add(capsuleBetween("shin", kneePath, glm::vec3(0), glm::vec3(0, sole + foot * 0.4f + pair.shin, 0), pair.shin,
                             lower, 8));
    switch (critter.legs.foot) {
    case FootShape::Paw: {
        const float along = pair.footLength > 0 ? pair.footLength : pair.shin * 2.7f;
        parts.add(ellipsoid("foot", kneePath, {0, sole + foot * 0.5f, along * 0.18f}, {pair.shin * 2.3f, foot, along},
                            critter.colours.feet, kSmall));
        break;
    }
    case FootShape::Hoof:
        parts.add(cylinderBetween("foot", kneePath, glm::vec3(0, sole + foot, 0), glm::vec3(0, sole, 0),
                                  pair.shin * 1.12f, critter.colours.feet, 8));
        break;
    case FootShape::Pad:
        parts.add(cylinderBetween("foot", kneePath, glm::vec3(0, sole + foot, 0), glm::vec3(0, sole, 0),
                                  pair.shin * 1.06f, critter.colours.feet, 10));
        break;
    }
}

}  // namespace

void addLegs(const CritterDesc& critter, PartList& parts) {
    for (std::size_t i = 0; i < parts::kLegs.size(); ++i) addLeg(critter, parts, i);
}

}  // namespace cr::critters
