/*
 * Turns the course layout into the race's visible marks and trigger boxes: start line and arch,
 * checkpoints, jump spots, slow zones and coins. Small helpers build shapes, gates, markers and
 * boxes, and `raceMarkObjects` places them and groups them under parents. Each checkpoint becomes
 * two siblings, a gate that stays in view and a trigger that can be switched off, linked by ids
 * through a `CheckpointBeacon`. The last checkpoint in the layout is treated as the finish.
 */
#include "tools/course/components.h"
#include "tools/course/race_scene.h"
#include "tools/course/scene_ids.h"


namespace cr::course {

namespace {

const char* const kPostWood = "#B07A45";
const char* const kDarkNavy = "#1E2A38";

Json shape(const std::string& name, const char* mesh, const std::string& colour, Vec3 position, Vec3 scale,
           Vec3 rotation = Vec3(0), bool lit = true, bool transparent = false) {
    Json o = object(name, position, rotation, scale);
    // The last flag is true only for shapes that are both lit and opaque, so glowing and
    // see-through ones pass false.
    addComponent(o, comp::shapeRenderer(mesh, colour, transparent, lit, !transparent && lit));
    return o;
}

// Two posts and a banner across the path; `banner` is the banner's colour, `stripe` its trim.
// `height` is the banner's top above the ground.
Json gate(const std::string& name, const PathPlace& at, float width, const std::string& banner, const std::string& stripe,
          float height = 5.3f) {
    Json g = object(name, at.position, {0, at.yaw, 0});
    // At the default height of 5.3 the posts come to 5.0, the banner spans 4.2 to 5.3 and the trim
    // sits across its lower edge. The flash and the finish squares in `raceMarkObjects` use fixed
    // heights that match this default, so change them together.
    const float half = width * 0.5f, post = height - 0.3f;
    addChild(g, shape("PostL", "Cylinder", kPostWood, {-half, post * 0.5f, 0}, {0.45f, post * 0.5f, 0.45f}));
    addChild(g, shape("PostR", "Cylinder", kPostWood, {half, post * 0.5f, 0}, {0.45f, post * 0.5f, 0.45f}));
    addChild(g, shape("Banner", "Cube", banner, {0, height - 0.55f, 0}, {width + 0.6f, 1.1f, 0.3f}));
    addChild(g, shape("Trim", "Cube", stripe, {0, height - 1.2f, 0}, {width + 0.7f, 0.22f, 0.34f}));
    return g;
}

// What marks the active checkpoint: an arrow over the middle and a glowing curtain between the
// posts, both children of the trigger so they show only while it is the one to reach.
Json marker(const std::string& id, float width) {
    Json mk = object("Marker");
    mk["id"] = id;
    Json arrow = object("Arrow", {0, 7.2f, 0});
    // Turned half round about x so that the cone points down at the path.
    addChild(arrow, shape("Head", "Cone", "#FF8A3D", {0, 0, 0}, {1.5f, 1.4f, 1.5f}, {180, 0, 0}, false));
    addChild(arrow, shape("Shaft", "Cylinder", "#FF8A3D", {0, 1.2f, 0}, {0.55f, 0.6f, 0.55f}, Vec3(0), false));
    addChild(mk, arrow);
    // Reaches from the ground to 4.2, the underside of a default gate's banner.
    addChild(mk, shape("Curtain", "Quad", "#FFD23F59", {0, 2.1f, 0}, {width, 4.2f, 1}, Vec3(0), false, true));
    return mk;
}

Json triggerBox(const std::string& name, const std::string& tag, const PathPlace& at, Vec3 size) {
    Json t = object(name, at.position, {0, at.yaw, 0});
    t["tag"] = tag;
    // The object sits on the ground, so the box is raised by half its height to stand on it.
    addComponent(t, comp::boxCollider(size, {0, size.y * 0.5f, 0}, true));
    return t;
}

}  // namespace

Json raceMarkObjects(const CourseModel& m) {
    const TriggerSizes& ts = m.data.path.triggers;
    Json out = Json::array();

    // The start: a white line across the dirt, and a tall blue arch a few steps ahead that the
    // race camera looks through.
    const float startWidth = 2 * m.line->halfWidth(0);
    Json startLine = object("StartLine", placeOnPath(*m.line, *m.ground, 0, 0).position);
    addChild(startLine, shape("Paint", "Cube", "#F4F1E8", {0, 0.08f, 0}, {startWidth, 0.05f, 0.45f}, Vec3(0), true));
    out.push_back(startLine);
    // The extra 1 puts each post half a unit outside the dirt. At height 7.5 the banner's
    // underside is at 6.4.
    Json startGate = gate("StartGate", placeOnPath(*m.line, *m.ground, 16, 0), 2 * m.line->halfWidth(16) + 1, "#4FA3D9",
                          "#FFFFFF", 7.5f);
    out.push_back(startGate);

    Json marks = object("Checkpoints");
    const std::size_t n = m.layout.checkpoints.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Gate& cp = m.layout.checkpoints[i];
        const bool finish = i + 1 == n;
        const std::string trigId = ids::trig(static_cast<int>(i));
        const std::string markerId = "marker" + std::to_string(i + 1);
        const std::string flashId = "flash" + std::to_string(i + 1);
        Json g = gate(finish ? "FinishGate" : numbered("Gate", i, 1), cp, cp.width, finish ? "#F4F1E8" : "#FF7A3D",
                      finish ? kDarkNavy : "#FFD23F");
        if (finish) {
            // A chequered banner: squares of white and dark navy (no pure black anywhere).
            const int squares = 10;
            // Only the dark squares are added, the banner itself being the white. Odd ones go in
            // the upper row and even ones in the lower; a gate 9.4 wide gives squares 1 wide,
            // centred at -4.5, -3.5 and so on. The small shift and extra depth bring them out of
            // the banner's -z face only.
            for (int k = 0; k < squares; ++k) {
                const float w = (cp.width + 0.6f) / squares;
                const float x = -(cp.width + 0.6f) * 0.5f + w * (static_cast<float>(k) + 0.5f);
                addChild(g, shape("Check" + std::to_string(k), "Cube", kDarkNavy, {x, k % 2 ? 5.05f : 4.5f, -0.02f}, {w, 0.5f, 0.32f}));
            }
        }
        // Slightly larger than the banner on every axis, so it encloses it when switched on.
        Json flash = shape("Flash", "Cube", "#FFF3B0B3", {0, 4.75f, 0}, {cp.width + 1.0f, 1.5f, 0.6f}, Vec3(0), false, true);
        flash["id"] = flashId;
        flash["active"] = false;
        addChild(g, flash);
        // Sits on the gate because the trigger may be inactive; these three ids must match the
        // ones given to the trigger, marker and flash.
        Json beacon = component("CheckpointBeacon");
        beacon["trigger"] = trigId;
        beacon["marker"] = markerId;
        beacon["flash"] = flashId;
        addComponent(g, beacon);
        addChild(marks, g);

        Json trig = triggerBox(numbered("Trig", i, 1), "Trigs", cp, {cp.width, ts.height, ts.checkpointDepth});
        trig["id"] = trigId;
        // Only the first checkpoint starts active, and each marker is hidden along with its
        // trigger.
        if (i > 0) trig["active"] = false;
        addChild(trig, marker(markerId, cp.width));
        addChild(marks, trig);
        if (finish) {
            // Same place and size as the last checkpoint's trigger but with its own tag, and not
            // switched off here, so it is there for the rivals too.
            Json line = triggerBox("FinishLine", "Finish", cp, {cp.width, ts.height, ts.checkpointDepth});
            line["id"] = "finishLine";
            addChild(marks, line);
        }
    }
    out.push_back(marks);

    Json jumps = object("JumpSpots");
    for (std::size_t i = 0; i < m.layout.jumps.size(); ++i) {
        const JumpSpot& j = m.layout.jumps[i];
        addChild(jumps, triggerBox(numbered("Jump", i, 1), "Jump", j, {j.width, ts.height, ts.jumpDepth}));
    }
    out.push_back(jumps);

    Json slow = object("SlowZones");
    int mud = 0;
    for (const SlowZone& z : m.layout.slowZones) {
        // The counter moves only for zones other than fords, so mud, ford, mud become Mud1, Ford,
        // Mud2.
        const std::string name = z.kind == "ford" ? "Ford" : numbered("Mud", static_cast<std::size_t>(mud++), 1);
        addChild(slow, triggerBox(name, "First", z, z.size));
    }
    out.push_back(slow);

    Json coins = object("Coins");
    for (std::size_t i = 0; i < m.layout.coins.size(); ++i) {
        const CoinPlace& c = m.layout.coins[i];
        Json coin = instance("templates/coin.json", numbered("Coin", i), c.position, {0, m.line->centre().yawDegrees(c.s), 0});
        // Overrides the collider radius for this instance. The doubled braces make each level a
        // JSON object; with single ones the pair would become an array.
        coin["set"] = {{"SphereCollider", {{"radius", rounded(ts.coinRadius)}}}};
        addChild(coins, coin);
    }
    out.push_back(coins);
    return out;
}

}  // namespace cr::course
