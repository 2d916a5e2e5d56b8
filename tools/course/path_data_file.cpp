/*
 * Turns the path file into a PathData, giving limits for its numbers and refusing keys it does not
 * know. The top level is read in one pass, with the width and trigger tables handed to small
 * helpers and the lists of jumps, mud, coins and fences read entry by entry. Rules that a plain
 * range cannot express, such as a fence's ends or whole-number slots, are checked beside the value
 * they concern. Values are stored as written; nothing here turns an `at` into a place on the
 * course.
 */
#include "tools/course/data_files.h"
#include "tools/course/data_reader.h"

namespace cr::course {

namespace {

// Bounds startDepth to 100000 either way, as a coordinate has no natural range of its own.
constexpr float kFar = 1e5f;

// startLength may be 0, but both tapers must be at least 1, so a change of width always has some
// length to happen over.
PathWidths readWidths(const DataReader& r) {
    r.allowOnly({"normal", "start", "startLength", "startTaper", "finish", "finishTaper"});
    PathWidths w;
    w.normal = r.num("normal", 1, 50);
    w.start = r.num("start", 1, 50);
    w.startLength = r.num("startLength", 0, 500);
    w.startTaper = r.num("startTaper", 1, 500);
    w.finish = r.num("finish", 1, 50);
    w.finishTaper = r.num("finishTaper", 1, 500);
    return w;
}

TriggerSizes readTriggers(const DataReader& r) {
    r.allowOnly({"height", "checkpointDepth", "jumpDepth", "coinRadius", "coinHeight"});
    TriggerSizes t;
    t.height = r.num("height", 0.5f, 50);
    t.checkpointDepth = r.num("checkpointDepth", 0.2f, 20);
    t.jumpDepth = r.num("jumpDepth", 0.2f, 20);
    t.coinRadius = r.num("coinRadius", 0.1f, 5);
    t.coinHeight = r.num("coinHeight", 0, 10);
    return t;
}

}  // namespace

PathData readPathData(const JsonDoc& doc) {
    DataReader r{JsonNode(doc)};
    // A new setting must be added to this list as well as read below, or files that use it are
    // refused. The nested tables and list entries keep lists of their own.
    r.allowOnly({"comment", "startDepth", "points", "sampleStep", "runout", "leadIn", "smoothing", "maxGrade", "halfWidth",
                 "checkpoints", "jumps", "fordHalfLength", "mud", "coins", "fences", "triggers", "start"});
    PathData p;
    p.startDepth = r.num("startDepth", -kFar, kFar);
    p.points = r.vec2List("points");
    // With a single point there is no segment, and so no direction for the course to run in.
    if (p.points.size() < 2) r.fail("points", "a path needs at least two points");
    p.sampleStep = r.num("sampleStep", 0.1f, 10);
    p.runout = r.num("runout", 0, 500);
    p.leadIn = r.num("leadIn", 0, 100);
    p.smoothing = r.num("smoothing", 0, 500);
    p.maxGrade = r.num("maxGrade", 0, 1);
    p.widths = readWidths(r.child("halfWidth"));
    for (const DataReader& c : r.list("checkpoints")) p.checkpoints.push_back(c.asNum(0, 1));
    for (const DataReader& j : r.list("jumps")) {
        j.allowOnly({"at", "kind"});
        p.jumps.push_back({j.num("at", 0, 1), j.choice("kind", {"log", "ditch"})});
    }
    p.fordHalfLength = r.num("fordHalfLength", 0, 100);
    for (const DataReader& m : r.list("mud")) {
        m.allowOnly({"at", "afterFord", "length", "lateral", "halfWidth"});
        MudData s;
        // A patch is placed in one of two ways: {"afterFord": -10} sets the flag and an offset of
        // -10 and leaves `at` untouched, while a patch without afterFord is placed by `at`. Giving
        // both is refused, since one would have to be silently dropped.
        if (m.has("afterFord")) {
            s.afterFord = true;
            s.offset = m.num("afterFord", -200, 200);
            if (m.has("at")) m.fail("at", "give either at or afterFord");
        } else {
            s.at = m.num("at", 0, 1);
        }
        s.length = m.num("length", 1, 200);
        s.lateral = m.num("lateral", 0, -50, 50);
        s.halfWidth = m.num("halfWidth", 1, 50);
        p.mud.push_back(s);
    }
    for (const DataReader& c : r.list("coins")) {
        c.allowOnly({"at", "count", "spacing", "pattern", "lateral", "amplitude"});
        CoinRunData s;
        s.at = c.num("at", 0, 1);
        s.count = c.integer("count", 1, 100);
        s.spacing = c.num("spacing", 0.5f, 50);
        // The key is tested first because a run without a pattern is a plain line, not an error.
        s.pattern = c.has("pattern") ? c.choice("pattern", {"line", "zigzag", "arc"}) : "line";
        s.lateral = c.num("lateral", 0, -50, 50);
        s.amplitude = c.num("amplitude", 0, -50, 50);
        p.coins.push_back(s);
    }
    for (const DataReader& f : r.list("fences")) {
        f.allowOnly({"from", "to", "side"});
        FenceData s{f.num("from", 0, 1), f.num("to", 0, 1), f.choice("side", {"left", "right", "both"})};
        // Equal ends are refused too: from 0.2 to 0.2 would be a fence of no length.
        if (s.to <= s.from) f.fail("to", "a fence must end after it starts");
        p.fences.push_back(s);
    }
    p.triggers = readTriggers(r.child("triggers"));
    DataReader start = r.child("start");
    start.allowOnly({"spacing", "slots"});
    p.start.spacing = start.num("spacing", 0.5f, 20);
    for (const DataReader& s : start.list("slots")) {
        const float v = s.asNum(-20, 20);
        // Going to int and back drops any fraction, so 2.5 becomes 2 and no longer matches, while
        // -3 passes. The range above keeps the value well inside what an int holds.
        if (v != static_cast<float>(static_cast<int>(v))) s.fail("a start slot is a whole number");
        p.start.slots.push_back(static_cast<int>(v));
    }
    return p;
}

}  // namespace cr::course
