/*
 * Reads the race settings: time limit, sounds, effects, follow camera and the opening fly-over.
 * Most tables have a fixed set of keys, but the sound table is open and the environment and
 * navigation blocks are carried through as raw JSON. The fly-over's keys are read one at a time by
 * readKey() and then checked as a sequence, because their order matters only between neighbours.
 */
#include "tools/course/data_files.h"
#include "tools/course/data_reader.h"

namespace cr::course {

namespace {

// A key has two forms: a time with behindStart, or a time with a full camera placement. In the
// first form the placement fields keep their defaults, so a user of the key must look at
// behindStart before them.
FlyKey readKey(const DataReader& k) {
    FlyKey key;
    key.t = k.num("t", 0, 100);
    if (k.has("behindStart")) {
        k.allowOnly({"t", "behindStart"});
        key.behindStart = k.flag("behindStart", false);
        // An explicit false is refused because it would pick neither form: the placement keys are
        // not allowed beside it.
        if (!key.behindStart) k.fail("behindStart", "leave it out, or true");
        return key;
    }
    k.allowOnly({"t", "at", "side", "height", "lookAt", "lookSide", "lookHeight"});
    // Unlike the positions in the path file, these may go half a unit outside 0 to 1 at either
    // end.
    key.at = k.num("at", -0.5f, 1.5f);
    key.side = k.num("side", 0, -1000, 1000);
    key.height = k.num("height", -100, 1000);
    key.lookAt = k.num("lookAt", -0.5f, 1.5f);
    key.lookSide = k.num("lookSide", 0, -1000, 1000);
    key.lookHeight = k.num("lookHeight", 0, -100, 1000);
    return key;
}

}  // namespace

RaceData readRaceData(const JsonDoc& doc) {
    DataReader r{JsonNode(doc)};
    r.allowOnly({"comment", "timeLimit", "hud", "sounds", "effects", "followCamera", "intro", "environment", "navigation"});
    RaceData s;
    s.timeLimit = r.num("timeLimit", 1, 3600);
    s.hudFile = r.text("hud");
    DataReader sounds = r.child("sounds");
    sounds.node().expectObject();
    // Keeps every name in the table, so extra sounds need no change here; the loop below insists
    // on those that must be present.
    for (auto it = sounds.node()->begin(); it != sounds.node()->end(); ++it) s.sounds[it.key()] = sounds.text(it.key());
    for (const char* need : {"coin", "music", "beep", "go", "win", "lose", "click"})
        if (!s.sounds.count(need)) sounds.fail(std::string("missing the \"") + need + "\" sound");
    if (r.has("effects")) {
        DataReader e = r.child("effects");
        e.allowOnly({"boostSparks", "jumpDust"});
        if (e.has("boostSparks")) s.boostSparks = e.text("boostSparks");
        if (e.has("jumpDust")) s.jumpDust = e.text("jumpDust");
    }
    DataReader f = r.child("followCamera");
    f.allowOnly({"distance", "height", "lookHeight", "lookAhead", "positionSharpness", "rotationSharpness",
                 "fieldOfView", "boostFieldOfView", "fovSharpness", "screenShare", "minHorizontalFieldOfView",
                 "collisionRadius", "pullInSharpness", "pullOutSharpness"});
    // These nine values fill the struct by position, so their order must match its fields. The
    // named fields below have to come after, because this assignment replaces the whole struct.
    s.follow = {f.num("distance", 0.5f, 100), f.num("height", -10, 100), f.num("lookHeight", -10, 100),
                f.num("lookAhead", -50, 50), f.num("positionSharpness", 0.1f, 100), f.num("rotationSharpness", 0.1f, 100),
                f.num("fieldOfView", 5, 170), f.num("boostFieldOfView", 5, 170), f.num("fovSharpness", 0.1f, 100)};
    s.follow.screenShare = f.num("screenShare", 0, 0, 1);
    s.follow.minHorizontalFieldOfView = f.num("minHorizontalFieldOfView", 0, 0, 170);
    s.follow.collisionRadius = f.num("collisionRadius", 0.35f, 0, 5);
    s.follow.pullInSharpness = f.num("pullInSharpness", 18, 0.1f, 1000);
    s.follow.pullOutSharpness = f.num("pullOutSharpness", 2.5f, 0.1f, 1000);
    DataReader intro = r.child("intro");
    intro.allowOnly({"duration", "keys"});
    s.introDuration = intro.num("duration", 0.1f, 100);
    for (const DataReader& k : intro.list("keys")) s.intro.push_back(readKey(k));
    if (s.intro.size() < 2) intro.fail("keys", "the fly-over needs at least two keys");
    // Times must strictly rise: 0, 2, 2 fails at the third key. The list is fetched again so that
    // the message points at that key.
    for (std::size_t i = 1; i < s.intro.size(); ++i)
        if (s.intro[i].t <= s.intro[i - 1].t) intro.list("keys")[i].fail("t", "key times must increase");
    // A null value stands for an absent block, and raceScene() then leaves it out of the scene.
    s.environment = r.has("environment") ? r.child("environment").node().json() : nlohmann::json();
    s.navigation = r.has("navigation") ? r.child("navigation").node().json() : nlohmann::json();
    return s;
}

}  // namespace cr::course
