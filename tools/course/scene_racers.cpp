/*
 * Turns the racers of the course into scene JSON: one template instance per start place with its
 * component settings, then a single "RacingLines" tree holding the waypoints. The two parts are
 * joined only by ids. The racer loop writes a list of waypoint ids, and the folder loop gives
 * those ids to the objects it makes, so both must build them from the same animal id and count
 * points alike.
 */
#include "tools/course/components.h"
#include "tools/course/race_scene.h"
#include "tools/course/scene_ids.h"


namespace cr::course {

namespace {

std::string clip(const std::string& animal, const char* kind) { return "clips/" + animal + "_" + kind + ".json"; }

}  // namespace

// The array holds the racers in start place order, with the RacingLines tree as its last element.
Json racerObjects(const CourseModel& m, const HudPart& hud) {
    const RacersData& r = m.data.racers;
    Json out = Json::array();
    Json trigs = Json::array();
    // Checkpoint ids are listed once, in layout order, and the same list goes into each racer's
    // Trigs.
    for (std::size_t i = 0; i < m.layout.checkpoints.size(); ++i) trigs.push_back(ids::trig(static_cast<int>(i)));

    for (const StartPlace& sp : m.layout.starts) {
        // sp.index picks the animal here and the racing line further down, so m.lines must be in
        // the same order as r.animals. A negative index becomes a huge size_t and at() throws.
        const AnimalData& a = r.animals.at(static_cast<std::size_t>(sp.index));
        Json o = instance(r.racerTemplate, a.name, sp.position, {0, sp.yaw, 0});
        o["id"] = ids::animal(a.id);
        // The rival's speed at each level; the scene's own speed is the middle level's, the default.
        Json speeds = Json::array();
        // An animal with speed 10 and level scales 0.8, 1 and 1.2 gets the speeds 8, 10 and 12.
        for (const LevelData& level : r.levels) speeds.push_back(rounded(a.speed * level.speedScale));
        // With an even number of levels this takes the lower of the middle two: three levels give
        // index 1, and so do four. With no levels the subtraction wraps round and at() throws.
        const float speed = a.speed * r.levels.at((r.levels.size() - 1) / 2).speedScale;
        Json set;
        set["ModelRenderer"] = {{"model", "models/" + a.id + ".json"}};
        set["Animation"] = {{"clips", {clip(a.id, "idle"), clip(a.id, "run"), clip(a.id, "jump")}}, {"clip", clip(a.id, "idle")}};
        set["Rigidbody"] = {{"mass", rounded(r.body.mass)}, {"drag", rounded(r.body.drag)}, {"angularDrag", rounded(r.body.angularDrag)}};
        // Raising the centre by the radius makes the sphere rest on the object's origin: a radius
        // of 0.5 spans heights 0 to 1.
        set["SphereCollider"] = {{"radius", rounded(a.radius)}, {"center", vec(Vec3(0, a.radius, 0))}};
        set["NavAgent"] = {{"speed", rounded(speed)},
                           {"acceleration", rounded(r.agent.acceleration)},
                           {"angularSpeed", rounded(r.agent.angularSpeed)},
                           {"stoppingDistance", rounded(r.agent.stoppingDistance)},
                           {"radius", rounded(a.radius)},
                           {"height", rounded(a.height)},
                           {"avoidanceQuality", r.agent.avoidanceQuality}};
        Json player = {{"Trigs", trigs},
                       {"boosterEffect", ids::kBoostTrail},
                       {"walkSpeed", rounded(r.player.walkSpeed)},
                       {"maxSpeed", rounded(r.player.maxSpeed)},
                       {"JumpHeight", rounded(r.player.jumpHeight)},
                       {"TotalStamina", rounded(r.player.totalStamina)},
                       {"costStamina", rounded(r.player.costStamina)},
                       {"idleAnim", clip(a.id, "idle")},
                       {"runAnim", clip(a.id, "run")},
                       {"JumpAnim", clip(a.id, "jump")}};
        // Field names come from the HUD part and are written last, so one that matches a field
        // above replaces its value.
        for (const auto& [field, id] : hud.player) player[field] = id;
        set["PlayerAnimatorC"] = player;

        Json points = Json::array();
        const RacingLine& line = m.lines.at(static_cast<std::size_t>(sp.index));
        // Only ids are stored here. They resolve when lines[sp.index].animal is this animal's id,
        // since the waypoint objects below take their ids from line.animal.
        for (std::size_t k = 0; k < line.points.size(); ++k) points.push_back(ids::waypoint(a.id, static_cast<int>(k)));
        set["AIWaypointSystem"] = {{"points", points},
                                   {"speed", rounded(speed)},
                                   {"jumpAnim", clip(a.id, "jump")},
                                   {"idleAnim", clip(a.id, "idle")},
                                   {"runAnim", clip(a.id, "run")}};
        set["RivalPace"] = {{"speeds", speeds}};
        o["set"] = set;
        out.push_back(o);
    }

    // Each animal's loop of waypoints, under one folder per animal.
    Json lines = object("RacingLines");
    for (const RacingLine& line : m.lines) {
        // Stays null when no animal has the line's id, and the folder is then named after the id
        // itself.
        const AnimalData* a = nullptr;
        for (const AnimalData& an : r.animals) if (an.id == line.animal) a = &an;
        Json folder = object("Line" + (a ? a->name : line.animal));
        for (std::size_t k = 0; k < line.points.size(); ++k) {
            // Waypoints count from 0, as the rival's destPoint does.
            Json wp = object(k < 10 ? "WP0" + std::to_string(k) : "WP" + std::to_string(k), line.points[k]);
            wp["id"] = ids::waypoint(line.animal, static_cast<int>(k));
            addChild(folder, wp);
        }
        addChild(lines, folder);
    }
    out.push_back(lines);
    return out;
}

}  // namespace cr::course
