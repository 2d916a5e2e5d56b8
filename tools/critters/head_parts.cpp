/*
 * Builds an animal's head as parts hung under one head pivot. addHead makes that pivot first,
 * because the helpers name it as a parent, then adds skull, snout, eyes and ears for every animal
 * and the other parts only where its features ask for them. Sizes are full extents, so they are
 * halved wherever a point on the skull is worked out. In mirrored parts sx is -1 for the left side
 * (-X) and 1 for the right.
 */
#include "tools/critters/head_parts.h"

#include "tools/critters/critter_parts.h"
#include "tools/critters/geometry.h"
#include "tools/critters/part_shapes.h"

#include <cmath>
#include <string>

namespace cr::critters {

namespace {

// Fixed for all animals, while the other colours here come from the description.
const std::string kGlint = "#FFFFFF";

void addSnout(const CritterDesc& critter, PartList& parts) {
    const SnoutDesc& s = critter.snout;
    const std::string& head = parts::kHead;
    // Where the nose sits, from the snout's centre before its pitch.
    glm::vec3 tip(0);
    switch (s.shape) {
    case SnoutShape::Taper:
        parts.add(muzzle("snout", head, s.offset, s.size, s.bluntness, s.pitch, s.colour));
        // A blunter snout carries its nose higher: with size.y 0.2 and bluntness 0.5 the nose sits
        // 0.2 * 0.5 * 0.5 * 0.6 = 0.03 above the centre line.
        tip = {0, s.size.y * 0.5f * s.bluntness * 0.6f, s.size.z * 0.47f};
        break;
    case SnoutShape::Sphere:
        parts.add(ellipsoid("snout", head, s.offset, s.size, s.colour, kMedium, {s.pitch, 0, 0}));
        // Just inside the surface: as shares of the half extents this is 0.44 up and 0.86 forward,
        // about 0.97 of the way out, so the nose is partly sunk in.
        tip = {0, s.size.y * 0.22f, s.size.z * 0.43f};
        break;
    case SnoutShape::Capsule: {
        PartDef p = capsuleAlongZ("snout", head, s.offset, s.size, s.colour, 10);
        // Added, not assigned, so any rotation capsuleAlongZ has already set is kept.
        p.rotation.x += s.pitch;
        parts.add(p);
        tip = {0, s.size.y * 0.12f, s.size.z * 0.47f};
        break;
    }
    }
    // The snout turns about its own centre, so the nose offset must turn by the same pitch before
    // s.offset is added. At pitch 90 a tip of (0, 0, 1) becomes (0, -1, 0).
    const float c = std::cos(glm::radians(s.pitch)), sn = std::sin(glm::radians(s.pitch));
    // Positive pitch turns the tip down: +Z toward -Y.
    const glm::vec3 at = s.offset + glm::vec3(0, tip.y * c - tip.z * sn, tip.y * sn + tip.z * c);
    const std::string& nose = s.noseColour.empty() ? critter.colours.dark : s.noseColour;
    // A nose size of zero leaves out the nose but keeps the snout.
    if (s.nose > 0)
        parts.add(ellipsoid("nose", head, at, {s.nose * 1.3f, s.nose, s.nose}, nose, kSmall, {s.pitch, 0, 0}));
}

void addEyes(const CritterDesc& critter, PartList& parts) {
    const glm::vec3 half = critter.head.size * 0.5f;
    const float e = critter.eyes.size;
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        // Sunk a little into the skull so only the front of the eye shows.
        const glm::vec3 at = ellipsoidPoint(half, sx * critter.eyes.yaw, critter.eyes.pitch) * 0.93f;
        const std::string name = side == 0 ? "eye_l" : "eye_r";
        // The returned path makes the glint a child of the eye, so its offset counts from the
        // eye's centre. Its front reaches 0.28e + 0.18e = 0.46e, past the eye's half depth of
        // 0.4e, and so stays visible.
        const std::string eye =
            parts.add(ellipsoid(name, parts::kHead, at, glm::vec3(e, e, e * 0.8f), critter.colours.dark, kSmall));
        // A catch-light up and forward makes the eye read as a friendly, shiny one.
        PartDef glint =
            ellipsoid("glint", eye, {sx * e * 0.12f, e * 0.2f, e * 0.28f}, glm::vec3(e * 0.36f), kGlint, kSmall);
        glint.castsShadow = false;
        parts.add(glint);
    }
}

// Builds one ear. Yaw and roll change sign with the side while pitch does not, which makes the two
// ears mirror images.
void addEar(const CritterDesc& critter, PartList& parts, float sx) {
    const EarDesc& ear = critter.ears;
    const glm::vec3 half = critter.head.size * 0.5f;
    // ear.base is in shares of the skull's half extents, so y = 1 is level with the top of the
    // skull and a positive x is outward on both sides.
    const glm::vec3 base(sx * ear.base.x * half.x, ear.base.y * half.y, ear.base.z * half.z);
    // The pivot sits at the ear's root, so a turn of it swings the whole ear.
    const std::string pivot =
        parts.pivot(parts::kHead, sx < 0 ? "ear_l" : "ear_r", base, {ear.pitch, sx * ear.yaw, -sx * ear.roll});
    const glm::vec3& s = ear.size;
    switch (ear.shape) {
    case EarShape::Pointed:
        // The cone starts a tenth of its height below the root, which hides its flat base in the
        // skull; the tip ends 0.9 of the height above.
        parts.add(coneTo("flap", pivot, glm::vec3(0, -s.y * 0.1f, 0), glm::vec3(0, s.y * 0.9f, 0), {s.x, s.z},
                         critter.colours.main, 6));
        if (!ear.inner.empty())
            parts.add(coneTo("inner", pivot, glm::vec3(0, 0, s.z * 0.22f), glm::vec3(0, s.y * 0.62f, s.z * 0.22f),
                             {s.x * 0.55f, s.z * 0.6f}, ear.inner, 6));
        break;
    case EarShape::Round:
        parts.add(ellipsoid("flap", pivot, {0, s.y * 0.35f, 0}, s, critter.colours.main, kSmall));
        // An empty inner colour means no inner part. This one reaches 0.3 + 0.3 = 0.6 of the ear's
        // depth forward against the flap's 0.5, so it shows from the front only.
        if (!ear.inner.empty())
            parts.add(ellipsoid("inner", pivot, {0, s.y * 0.33f, s.z * 0.3f}, {s.x * 0.6f, s.y * 0.6f, s.z * 0.6f},
                                ear.inner, kSmall));
        break;
    case EarShape::Long:
        parts.add(capsuleAlongY("flap", pivot, {0, s.y * 0.5f, 0}, s, critter.colours.main, 8));
        if (!ear.inner.empty())
            parts.add(capsuleAlongY("inner", pivot, {0, s.y * 0.5f, s.z * 0.3f}, {s.x * 0.55f, s.y * 0.78f, s.z * 0.5f},
                                    ear.inner, 8));
        break;
    case EarShape::Flap:
        // A big disc hanging out and down from its root, facing forward.
        parts.add(ellipsoid("flap", pivot, {sx * s.x * 0.42f, -s.y * 0.12f, 0}, s, critter.colours.main, kMedium));
        if (!ear.inner.empty())
            parts.add(ellipsoid("inner", pivot, {sx * s.x * 0.42f, -s.y * 0.12f, s.z * 0.3f},
                                {s.x * 0.74f, s.y * 0.74f, s.z * 0.5f}, ear.inner, kMedium));
        break;
    }
}

void addCheeks(const CritterDesc& critter, PartList& parts) {
    const glm::vec3& h = critter.head.size;
    for (float sx : {-1.0f, 1.0f}) {
        // The centre lies inside the skull, but before the turn the side reaches 0.34 + 0.21 =
        // 0.55 of the head's width, a little past the skull's 0.5, which gives the bulge.
        parts.add(ellipsoid(sx < 0 ? "cheek_l" : "cheek_r", parts::kHead, {sx * h.x * 0.34f, -h.y * 0.17f, h.z * 0.1f},
                            {h.x * 0.42f, h.y * 0.42f, h.z * 0.45f}, critter.colours.accent, kSmall,
                            {0, sx * 20.0f, -sx * 25.0f}));
    }
}

// A big cat's forehead marks: three upright bars over the brow, lying along the skull's curve.
void addBrowStripes(const CritterDesc& critter, PartList& parts) {
    const glm::vec3 half = critter.head.size * 0.5f;
    const float yaws[] = {0.0f, -24.0f, 24.0f};
    for (int i = 0; i < 3; ++i) {
        // The middle bar sits higher and is longer than its neighbours. The same pitch, negated,
        // leans each bar's top backward to follow the forehead, so position and tilt must change
        // together.
        const float pitch = i == 0 ? 42.0f : 34.0f;
        const glm::vec3 at = ellipsoidPoint(half * 0.98f, yaws[i], pitch);
        const float length = (i == 0 ? 0.55f : 0.42f) * half.y;
        parts.add(ellipsoid("brow_" + std::to_string(i), parts::kHead, at,
                            {half.x * 0.11f, length, critter.features.stripes.width * 0.6f}, critter.colours.detail,
                            kSmall, {-pitch, yaws[i], 0}));
    }
}

void addAntlers(const CritterDesc& critter, PartList& parts) {
    const AntlerDesc& a = critter.features.antlers;
    const glm::vec3& h = critter.head.size;
    for (float sx : {-1.0f, 1.0f}) {
        const std::string side = sx < 0 ? "_l" : "_r";
        const glm::vec3 root(sx * h.x * 0.2f, h.y * 0.38f, -h.z * 0.05f);
        // The angles only set sideways and backward shares against an upward 1, so the real tilt
        // is smaller: with no lean, a spread of 30 gives 0.5 to 1, about 27 degrees.
        const glm::vec3 dir =
            glm::normalize(glm::vec3(sx * std::sin(glm::radians(a.spread)), 1.0f, -std::sin(glm::radians(a.lean))));
        const glm::vec3 tip = root + dir * a.length;
        parts.add(capsuleBetween("antler" + side, parts::kHead, root, tip, a.radius, critter.colours.detail, 6));
        for (int k = 0; k < a.tines; ++k) {
            // Tines branch forward and up from along the beam, shorter toward its tip.
            const float t = 0.35f + 0.5f * static_cast<float>(k) / static_cast<float>(std::max(1, a.tines));
            const glm::vec3 from = root + dir * (a.length * t);
            const glm::vec3 out = glm::normalize(glm::vec3(sx * 0.35f, 0.75f, 0.6f));
            // Lengths run 0.45, 0.33, 0.21 of the beam for the first three tines; with three, they
            // start at about 0.35, 0.52 and 0.68 along it.
            const float len = a.length * (0.45f - 0.12f * static_cast<float>(k));
            parts.add(capsuleBetween("tine" + side + "_" + std::to_string(k), parts::kHead, from, from + out * len,
                                     a.radius * 0.85f, critter.colours.detail, 6));
        }
    }
}

void addTrunk(const CritterDesc& critter, PartList& parts) {
    const TrunkDesc& t = critter.features.trunk;
    const SnoutDesc& s = critter.snout;
    // The trunk hangs from the front of the snout; two pivots let a clip swing and curl it.
    const glm::vec3 root = s.offset + glm::vec3(0, -s.size.y * 0.05f, s.size.z * 0.3f);
    const std::string trunk = parts.pivot(parts::kHead, "trunk", root);
    const float upper = t.length * 0.55f, lower = t.length * 0.45f;
    // 0.96 and 0.28 form a unit vector (0.9216 + 0.0784 = 1), so this segment is exactly `upper`
    // long and leans about 16 degrees forward.
    const glm::vec3 bend(0, -upper * 0.96f, upper * 0.28f);
    parts.add(capsuleBetween("upper", trunk, glm::vec3(0), bend, t.radius, critter.colours.main, 9));
    // Placed where the upper segment ends, so the lower one stays joined to it however either
    // pivot turns.
    const std::string low = parts.pivot(trunk, parts::kKneeName, bend);
    const float c = glm::radians(t.curl);
    // A curl of 0 hangs straight down and 90 points straight forward; the length stays `lower` at
    // any curl.
    const glm::vec3 end(0, -lower * std::cos(c), lower * std::sin(c));
    parts.add(capsuleBetween("tip", low, glm::vec3(0), end, t.radius * 0.78f, critter.colours.main, 9));
}

void addTusks(const CritterDesc& critter, PartList& parts) {
    const TuskDesc& t = critter.features.tusks;
    const SnoutDesc& s = critter.snout;
    for (float sx : {-1.0f, 1.0f}) {
        const glm::vec3 root = s.offset + glm::vec3(sx * s.size.x * 0.42f, -s.size.y * 0.3f, s.size.z * 0.1f);
        const glm::vec3 dir = glm::normalize(glm::vec3(sx * 0.15f, -0.45f, 1.0f));
        // coneTo takes widths, hence the doubled radius.
        parts.add(coneTo(sx < 0 ? "tusk_l" : "tusk_r", parts::kHead, root, root + dir * t.length,
                         glm::vec2(t.radius * 2.0f), critter.colours.detail, 7));
    }
}

}  // namespace

void addHead(const CritterDesc& critter, PartList& parts) {
    // The head's position is given in the same space as the body's centre, but a child pivot is
    // placed relative to its parent: a head at height 1.2 over a body centre at 0.8 gets 0.4.
    parts.pivot(parts::kBody, "head", critter.head.position - critter.body.centre);
    // Centred on the pivot, so points from ellipsoidPoint can be used as head positions without a
    // shift.
    parts.add(ellipsoid("skull", parts::kHead, glm::vec3(0), critter.head.size, critter.colours.main, kLarge));
    addSnout(critter, parts);
    addEyes(critter, parts);
    addEar(critter, parts, -1.0f);
    addEar(critter, parts, 1.0f);
    if (critter.features.cheeks) addCheeks(critter, parts);
    // The stripe count only switches the brow marks on; there are three of them whatever its
    // value.
    if (critter.features.stripes.count > 0) addBrowStripes(critter, parts);
    if (critter.features.antlers.present) addAntlers(critter, parts);
    if (critter.features.trunk.present) addTrunk(critter, parts);
    if (critter.features.tusks.present) addTusks(critter, parts);
}

}  // namespace cr::critters
