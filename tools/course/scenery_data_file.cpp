/*
 * Reads the scenery settings from a JSON document into SceneryData, checking values on the way.
 * The order matters: prop kinds are read first, because scatter groups, edge rocks and ditch
 * stones refer to kinds by name and are checked against the table filled by then.
 */
#include "tools/course/data_files.h"
#include "tools/course/data_reader.h"

namespace cr::course {

SceneryData readSceneryData(const JsonDoc& doc) {
    DataReader r{JsonNode(doc)};
    r.allowOnly({"comment", "seed", "kinds", "scatter", "edgeRocks", "edgeRockKind", "fence", "log", "ditchStones",
                 "obstacleReach"});
    SceneryData s;
    // The upper limit is the largest 32-bit signed integer, so the cast to unsigned keeps the
    // value.
    s.seed = static_cast<unsigned>(r.integer("seed", 0, 2147483647));
    DataReader kinds = r.child("kinds");
    kinds.node().expectObject();
    // The keys of this object are the kind names themselves, so it has no fixed list of allowed
    // keys; each entry inside it does.
    for (auto it = kinds.node()->begin(); it != kinds.node()->end(); ++it) {
        DataReader k = kinds.child(it.key());
        k.allowOnly({"template", "scale", "radius", "obstacle", "obstacleHeight", "randomYaw", "canopy"});
        PropKind p;
        p.name = it.key();
        p.tmpl = k.text("template");
        p.scale = k.vec2("scale");
        // Equal ends are accepted and give one fixed size: [1, 1] passes, while [0, 1] and [1.2,
        // 0.8] fail.
        if (p.scale.x <= 0 || p.scale.y < p.scale.x) k.fail("scale", "expected [smallest, largest] above 0");
        p.radius = k.num("radius", 0.05f, 100);
        p.obstacle = k.vec3("obstacle", Vec3(0));
        p.obstacleHeight = k.num("obstacleHeight", 0, 0, 100);
        p.randomYaw = k.flag("randomYaw", true);
        // Without a canopy the kind keeps PropKind's own defaults. sceneryObjects makes a crown
        // only for a radius above 0, which is why the smallest radius asked for here is 0.05.
        if (k.has("canopy")) {
            DataReader c = k.child("canopy");
            c.allowOnly({"radius", "height", "centre"});
            p.canopyRadius = c.num("radius", 0.05f, 50);
            p.canopyHeight = c.num("height", 0, 0, 100);
            p.canopyCentre = c.num("centre", 0, 100);
        }
        s.kinds.kinds.push_back(p);
    }
    // Captures s by reference and looks in the kinds read so far, so it may only be called after
    // the loop above. The failure is reported on the reader that holds the key.
    auto needKind = [&](const DataReader& at, const std::string& key) {
        std::string name = at.text(key);
        if (!s.kinds.find(name)) at.fail(key, "no prop kind \"" + name + "\" in kinds");
        return name;
    };
    for (const DataReader& e : r.list("scatter")) {
        e.allowOnly({"kind", "count", "minPath", "maxPath", "centre", "radius"});
        ScatterData sc;
        sc.kind = needKind(e, "kind");
        sc.count = e.integer("count", 0, 100000);
        sc.minPath = e.num("minPath", 6, 0, 1e5f);
        sc.maxPath = e.num("maxPath", 1e6f, 0, 1e6f);
        // The radius only has meaning around a centre, so it is read only when a centre is given.
        if (e.has("centre")) {
            sc.centre = e.vec2("centre");
            sc.radius = e.num("radius", 1, 1e5f);
        }
        s.scatter.push_back(sc);
    }
    for (const DataReader& e : r.list("edgeRocks")) {
        e.allowOnly({"at", "side", "inset"});
        // The three values fill the entry by position, so they must stay in this order.
        s.edgeRocks.push_back({e.num("at", 0, 1), e.choice("side", {"left", "right"}), e.num("inset", 1, -10, 10)});
    }
    s.edgeRockKind = needKind(r, "edgeRockKind");
    DataReader fence = r.child("fence");
    fence.allowOnly({"template", "segment", "offset"});
    s.fenceTemplate = fence.text("template");
    // Must stay above 0, because sceneryObjects divides each panel's length by it.
    s.fenceSegment = fence.num("segment", 0.5f, 50);
    s.fenceOffset = fence.num("offset", 0, 50);
    s.logTemplate = r.text("log");
    s.ditchStoneKind = needKind(r, "ditchStones");
    s.obstacleReach = r.num("obstacleReach", 0, 100);
    return s;
}

}  // namespace cr::course
