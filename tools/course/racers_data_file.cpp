/*
 * Reads the animals, the rivals' speed levels and the shared agent, body and player tuning into a
 * RacersData. Several limits protect later arithmetic: racingLateral() divides by the wavelength
 * and by laneFade, so neither may reach 0, and racingLines() steps by waypointSpacing and needs a
 * last pastFinish entry. The small structs are filled by position, so the order of the reads must
 * follow the order of their fields.
 */
#include "tools/course/data_files.h"
#include "tools/course/data_reader.h"

namespace cr::course {

RacersData readRacersData(const JsonDoc& doc) {
    DataReader r{JsonNode(doc)};
    r.allowOnly({"comment", "template", "animals", "waypointSpacing", "pastFinish", "lineMargin", "laneFade", "agent",
                 "body", "player", "levels"});
    RacersData s;
    s.racerTemplate = r.text("template");
    for (const DataReader& a : r.list("animals")) {
        a.allowOnly({"id", "name", "speed", "line", "radius", "height"});
        AnimalData an;
        an.id = a.text("id");
        // Underscores pass as well, so "polar_bear" is accepted, while "Bear2" fails on both the
        // capital and the digit.
        if (an.id.empty() || an.id.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos)
            a.fail("id", "an animal id is lower-case letters (it names its model and clip files)");
        an.name = a.text("name");
        an.speed = a.num("speed", 0.5f, 50);
        DataReader line = a.child("line");
        line.allowOnly({"amplitude", "wavelength", "phase", "inside"});
        // A negative `inside` is allowed and makes racingLateral() move the animal toward the
        // outside of a bend.
        an.line = {line.num("amplitude", 0, 20), line.num("wavelength", 5, 5000), line.num("phase", 0, -100, 100),
                   line.num("inside", 0, -1, 1)};
        an.radius = a.num("radius", 0.1f, 5);
        an.height = a.num("height", 0.2f, 10);
        s.animals.push_back(an);
    }
    for (const DataReader& l : r.list("levels")) {
        l.allowOnly({"name", "speedScale"});
        s.levels.push_back({l.text("name"), l.num("speedScale", 0.25f, 4)});
    }
    if (s.levels.empty()) r.fail("levels", "the rivals need at least one level");
    s.waypointSpacing = r.num("waypointSpacing", 2, 200);
    // List the furthest distance last: racingLines() takes the last entry as the end of the line
    // and pulls any station beyond it back to there.
    for (const DataReader& p : r.list("pastFinish")) s.pastFinish.push_back(p.asNum(0.5f, 500));
    if (s.pastFinish.empty()) r.fail("pastFinish", "rivals need a waypoint past the finish line to cross it");
    s.lineMargin = r.num("lineMargin", 0, 20);
    s.laneFade = r.num("laneFade", 1, 1000);
    DataReader agent = r.child("agent");
    agent.allowOnly({"acceleration", "angularSpeed", "stoppingDistance", "avoidanceQuality"});
    s.agent = {agent.num("acceleration", 0.01f, 1000), agent.num("angularSpeed", 0, 5000),
               agent.num("stoppingDistance", 0, 100), agent.integer("avoidanceQuality", 0, 3)};
    DataReader body = r.child("body");
    body.allowOnly({"mass", "drag", "angularDrag"});
    s.body = {body.num("mass", 0.01f, 1e5f), body.num("drag", 0, 100), body.num("angularDrag", 0, 100)};
    DataReader pl = r.child("player");
    pl.allowOnly({"walkSpeed", "maxSpeed", "JumpHeight", "TotalStamina", "costStamina"});
    // The mixed capitals are part of the file's keys and must match exactly. TotalStamina stops at
    // 100, the level at which playerPace() stops refilling, and costStamina is taken off there
    // once per boosted frame.
    s.player = {pl.num("walkSpeed", 0.1f, 100), pl.num("maxSpeed", 0.1f, 100), pl.num("JumpHeight", 0, 100),
                pl.num("TotalStamina", 0, 100), pl.num("costStamina", 0, 100)};
    return s;
}

}  // namespace cr::course
