/*
 * Turns a parsed animal description into a CritterDesc and puts a set of them in roster order.
 * Each section's read function wraps its JSON object in a FieldReader, copies the members it knows
 * over the defaults already in the struct, checks ranges, and ends with finish(), which rejects
 * what is left over. The palette is read before the parts, because snout, ears, legs and tail may
 * name its colours. Errors leave as exceptions, so a caller gets a whole description or none.
 */
#include "tools/critters/critter_file.h"

#include "tools/critters/field_reader.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace cr::critters {

namespace {

using Named = std::vector<std::pair<std::string, std::string>>;

// Distances and sizes in a description stay within what a roster animal could be.
constexpr float kFar = 10.0f;
// Upper limit for sizes, lengths and hip heights. The messages in checkSize and readLegPair spell
// it out as 5, so change them together.
constexpr float kBig = 5.0f;

// An absent member keeps the value it had, so a colour that is empty by default stays empty.
// Writing "" in the file is an error, since readColour takes only a hex colour or a name from
// `named`.
void colourField(FieldReader& r, const std::string& key, std::string& value, const Named& named) {
    if (r.has(key)) value = readColour(r.child(key), named);
}

void positive(FieldReader& r, const std::string& key, float& value, float max = kBig) {
    r.number(key, value, 0.001f, max);
}

// The empty name lists mean palette entries must be written as hex colours; one entry cannot refer
// to another.
void readPalette(FieldReader r, Palette& p) {
    colourField(r, "main", p.main, {});
    colourField(r, "accent", p.accent, {});
    colourField(r, "dark", p.dark, {});
    colourField(r, "feet", p.feet, {});
    colourField(r, "detail", p.detail, {});
    r.finish();
}

// FieldReader::vec3 checks only for three finite numbers, so the range is tested here, after the
// read. An absent member is skipped, as child() would fail on it.
void checkSize(FieldReader& r, const std::string& key, const glm::vec3& v) {
    if (r.has(key) && (v.x <= 0 || v.y <= 0 || v.z <= 0 || v.x > kBig || v.y > kBig || v.z > kBig))
        r.child(key).fail("\"" + key + "\" must be three sizes above 0 and up to 5");
}

void readBody(FieldReader r, BodyDesc& b) {
    r.vec3("centre", b.centre);
    r.vec3("size", b.size);
    checkSize(r, "size", b.size);
    // choice() stores the position of the matching name, so the name list must follow the order of
    // the enum: "ellipsoid" is at position 1, which casts to TorsoShape::Ellipsoid. Starting from
    // the current value keeps the default when the member is absent. The other enum fields work
    // the same way.
    int shape = static_cast<int>(b.shape);
    r.choice("shape", shape, {"capsule", "ellipsoid"});
    b.shape = static_cast<TorsoShape>(shape);
    r.number("belly", b.belly, 0, 1);
    r.finish();
}

void readNeck(FieldReader r, NeckDesc& n) {
    n.present = true;
    r.vec3("base", n.base);
    r.vec3("top", n.top);
    positive(r, "radius", n.radius);
    // Both ends default to the origin, so an empty neck object fails here too. A neck of no length
    // would have no direction.
    if (glm::length(n.top - n.base) < 0.01f) r.child("top").fail("the neck's top must lie away from its base");
    r.finish();
}

void readHead(FieldReader r, HeadDesc& h) {
    r.vec3("position", h.position);
    r.vec3("size", h.size);
    checkSize(r, "size", h.size);
    r.finish();
}

void readSnout(FieldReader r, SnoutDesc& s, const Named& named) {
    int shape = static_cast<int>(s.shape);
    r.choice("shape", shape, {"taper", "sphere", "capsule"});
    s.shape = static_cast<SnoutShape>(shape);
    r.vec3("offset", s.offset);
    r.vec3("size", s.size);
    checkSize(r, "size", s.size);
    colourField(r, "colour", s.colour, named);
    r.number("pitch", s.pitch, -60, 60);
    r.number("bluntness", s.bluntness, 0.05f, 1);
    r.number("nose", s.nose, 0, 1);
    colourField(r, "noseColour", s.noseColour, named);
    r.finish();
}

void readEyes(FieldReader r, EyeDesc& e) {
    r.number("yaw", e.yaw, 0, 90);
    r.number("pitch", e.pitch, -60, 60);
    positive(r, "size", e.size, 1);
    r.finish();
}

void readEars(FieldReader r, EarDesc& e, const Named& named) {
    int shape = static_cast<int>(e.shape);
    r.choice("shape", shape, {"pointed", "round", "long", "flap"});
    e.shape = static_cast<EarShape>(shape);
    r.vec3("base", e.base);
    r.vec3("size", e.size);
    checkSize(r, "size", e.size);
    r.number("roll", e.roll, -180, 180);
    r.number("pitch", e.pitch, -180, 180);
    r.number("yaw", e.yaw, -180, 180);
    colourField(r, "inner", e.inner, named);
    r.finish();
}

void readLegPair(FieldReader r, LegPairDesc& l) {
    r.vec3("hip", l.hip);
    // The default height of 0.6 passes this test, so child("hip") is reached only when the file
    // gave a hip.
    if (l.hip.y <= 0.05f || l.hip.y > kBig) r.child("hip").fail("a hip must stand 0.05 to 5 above the ground");
    positive(r, "thigh", l.thigh, 1);
    positive(r, "shin", l.shin, 1);
    r.number("knee", l.knee, 0.1f, 0.9f);
    r.number("footLength", l.footLength, 0, 1);
    r.finish();
}

void readLegs(FieldReader r, LegsDesc& l, const Named& named) {
    if (r.has("front")) readLegPair(FieldReader(r.child("front")), l.front);
    if (r.has("back")) readLegPair(FieldReader(r.child("back")), l.back);
    int foot = static_cast<int>(l.foot);
    r.choice("foot", foot, {"paw", "hoof", "pad"});
    l.foot = static_cast<FootShape>(foot);
    positive(r, "footHeight", l.footHeight, 1);
    colourField(r, "lowerColour", l.lowerColour, named);
    r.finish();
}

void readTail(FieldReader r, TailDesc& t, const Named& named) {
    int shape = static_cast<int>(t.shape);
    r.choice("shape", shape, {"bushy", "thin", "tuft", "pompom", "stub", "rope"});
    t.shape = static_cast<TailShape>(shape);
    r.vec3("root", t.root);
    r.number("angle", t.angle, -90, 90);
    positive(r, "length", t.length);
    positive(r, "radius", t.radius, 1);
    colourField(r, "tip", t.tip, named);
    r.number("curl", t.curl, -90, 90);
    r.finish();
}

void readFeatures(FieldReader r, FeatureDesc& f) {
    // An optional feature is switched on by its object being there, so "antlers": {} gives antlers
    // with the default measures. Each nested object needs its own reader and finish(), because a
    // reader tracks one object's members.
    if (r.has("antlers")) {
        FieldReader a(r.child("antlers"));
        f.antlers.present = true;
        positive(a, "length", f.antlers.length);
        positive(a, "radius", f.antlers.radius, 1);
        a.number("spread", f.antlers.spread, 0, 80);
        a.number("lean", f.antlers.lean, -60, 60);
        a.integer("tines", f.antlers.tines, 0, 4);
        a.finish();
    }
    if (r.has("trunk")) {
        FieldReader t(r.child("trunk"));
        f.trunk.present = true;
        positive(t, "length", f.trunk.length);
        positive(t, "radius", f.trunk.radius, 1);
        t.number("curl", f.trunk.curl, -90, 90);
        t.finish();
    }
    if (r.has("tusks")) {
        FieldReader t(r.child("tusks"));
        f.tusks.present = true;
        positive(t, "length", f.tusks.length);
        positive(t, "radius", f.tusks.radius, 1);
        t.finish();
    }
    if (r.has("stripes")) {
        FieldReader s(r.child("stripes"));
        // Stripes have no `present` flag: the count decides, and it stays 0 when the object leaves
        // it out.
        s.integer("count", f.stripes.count, 0, 12);
        positive(s, "width", f.stripes.width, 1);
        s.finish();
    }
    if (r.has("mane")) {
        FieldReader m(r.child("mane"));
        f.mane.present = true;
        m.integer("tufts", f.mane.tufts, 1, 12);
        positive(m, "size", f.mane.size, 1);
        m.finish();
    }
    if (r.has("hump")) {
        FieldReader h(r.child("hump"));
        f.hump.present = true;
        h.vec3("offset", f.hump.offset);
        h.vec3("size", f.hump.size);
        checkSize(h, "size", f.hump.size);
        h.finish();
    }
    r.number("chest", f.chest, 0, 1);
    r.boolean("cheeks", f.cheeks);
    r.finish();
}

void readIdle(FieldReader r, IdleTuning& t) {
    r.number("period", t.period, 0.2f, 10);
    r.number("bob", t.bob, 0, 0.5f);
    r.number("headNod", t.headNod, 0, 45);
    r.number("headTurn", t.headTurn, 0, 60);
    r.number("tailSwing", t.tailSwing, 0, 60);
    r.number("earTwitch", t.earTwitch, 0, 60);
    r.number("trunkSwing", t.trunkSwing, 0, 60);
    r.finish();
}

void readRun(FieldReader r, RunTuning& t) {
    r.number("period", t.period, 0.1f, 3);
    r.vec4("phases", t.phases, 0, 1);
    r.number("strideFront", t.strideFront, 0, 80);
    r.number("strideBack", t.strideBack, 0, 80);
    r.number("kneeFlex", t.kneeFlex, 0, 150);
    r.number("bob", t.bob, 0, 0.5f);
    r.integer("bobsPerStride", t.bobsPerStride, 1, 2);
    r.number("rock", t.rock, 0, 30);
    r.number("tailLift", t.tailLift, -60, 60);
    r.number("tailSwing", t.tailSwing, 0, 60);
    r.number("earsBack", t.earsBack, -45, 45);
    r.finish();
}

void readJump(FieldReader r, JumpTuning& t) {
    r.number("length", t.length, 0.3f, 3);
    r.number("crouch", t.crouch, 0, 0.5f);
    r.number("lift", t.lift, 0, 1);
    r.number("tip", t.tip, 0, 45);
    r.number("tuckFront", t.tuckFront, 0, 120);
    r.number("tuckBack", t.tuckBack, 0, 120);
    r.number("fold", t.fold, 0, 150);
    r.number("tailLift", t.tailLift, -60, 60);
    r.number("trunkCurl", t.trunkCurl, 0, 90);
    r.finish();
}

void readClips(FieldReader r, ClipTuning& c) {
    if (r.has("idle")) readIdle(FieldReader(r.child("idle")), c.idle);
    if (r.has("run")) readRun(FieldReader(r.child("run")), c.run);
    if (r.has("jump")) readJump(FieldReader(r.child("jump")), c.jump);
    r.finish();
}

}  // namespace

bool isValidCritterId(const std::string& id) {
    if (id.empty() || id.size() > 40) return false;
    // Comparing plain character ranges keeps the answer independent of the locale. Dots and
    // slashes fall outside the set, so an id cannot add an extension or a directory to an output
    // name.
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

CritterDesc readCritterDesc(const JsonDoc& doc, const std::string& id) {
    JsonNode root(doc);
    if (!isValidCritterId(id))
        root.fail("the file name \"" + id +
                  "\" must be lower-case letters, digits and '_' (it names the output files)");
    FieldReader r(root);
    CritterDesc s;
    s.id = id;
    // -1 marks the index as not given: integer() accepts only 0 to 63, so a value still below 0
    // can only mean the member was absent.
    s.index = -1;
    r.integer("index", s.index, 0, 63);
    if (s.index < 0) root.fail("missing \"index\" (the animal's place in the roster)");
    if (!r.has("displayName")) root.fail("missing \"displayName\"");
    r.text("displayName", s.displayName);
    if (s.displayName.empty()) r.child("displayName").fail("\"displayName\" must not be empty");

    if (r.has("colours")) readPalette(FieldReader(r.child("colours")), s.colours);
    // Built only after readPalette, so the names stand for this animal's own colours wherever the
    // file sets them.
    const Named named = {{"main", s.colours.main},
                         {"accent", s.colours.accent},
                         {"dark", s.colours.dark},
                         {"feet", s.colours.feet},
                         {"detail", s.colours.detail}};
    // The snout's default follows the animal's accent colour. Setting it after readSnout would
    // overwrite a colour given in the file.
    s.snout.colour = s.colours.accent;

    if (r.has("body")) readBody(FieldReader(r.child("body")), s.body);
    if (r.has("neck")) readNeck(FieldReader(r.child("neck")), s.neck);
    if (r.has("head")) readHead(FieldReader(r.child("head")), s.head);
    if (r.has("snout")) readSnout(FieldReader(r.child("snout")), s.snout, named);
    if (r.has("eyes")) readEyes(FieldReader(r.child("eyes")), s.eyes);
    if (r.has("ears")) readEars(FieldReader(r.child("ears")), s.ears, named);
    if (r.has("legs")) readLegs(FieldReader(r.child("legs")), s.legs, named);
    if (r.has("tail")) readTail(FieldReader(r.child("tail")), s.tail, named);
    if (r.has("features")) readFeatures(FieldReader(r.child("features")), s.features);
    if (r.has("clips")) readClips(FieldReader(r.child("clips")), s.clips);
    r.finish();
    // The limit holds per axis and is not a distance: (9, 9, 9) passes and (0, 11, 0) fails. It is
    // tested here because the vec3 reads take no range.
    for (const glm::vec3* p : {&s.body.centre, &s.head.position, &s.tail.root})
        if (glm::any(glm::greaterThan(glm::abs(*p), glm::vec3(kFar))))
            root.fail("a position lies further than 10 units out");
    return s;
}

CritterDesc loadCritterDesc(const std::string& path) {
    const JsonDoc doc = JsonDoc::load(path);
    // stem() drops the directory and the last extension: "assets/critters/wolf.json" gives "wolf",
    // while "wolf.old.json" gives "wolf.old", which is refused for its dot.
    return readCritterDesc(doc, std::filesystem::path(path).stem().string());
}

// Sorts positions rather than the animals, so each can still be matched with its entry in `paths`,
// which must run parallel to `critters`. The sort is stable, so of two animals sharing an index
// the later one is blamed.
std::vector<CritterDesc> orderRoster(std::vector<CritterDesc> critters, const std::vector<std::string>& paths) {
    std::vector<std::size_t> order(critters.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return critters[a].index < critters[b].index; });
    std::vector<CritterDesc> out;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const CritterDesc& s = critters[order[k]];
        const std::string where = order[k] < paths.size() ? paths[order[k]] : s.id;
        // The places before k have already been matched, so in sorted order a smaller index is a
        // repeat and a larger one means a gap. Indices 0, 1, 1 fail at k = 2 with place 1 taken
        // twice; 0, 2 fail at k = 1 with place 1 empty.
        if (s.index != static_cast<int>(k)) {
            throw FileError(where, {1, 1},
                            s.index < static_cast<int>(k)
                                ? "roster place " + std::to_string(s.index) + " is taken twice"
                                : "roster place " + std::to_string(k) + " is empty (this animal has " +
                                      std::to_string(s.index) + ")");
        }
        // Ids come from file names without their directory, so two files in different directories
        // can share one, and their outputs would then share names.
        for (const CritterDesc& before : out)
            if (before.id == s.id) throw FileError(where, {1, 1}, "two description files are named \"" + s.id + "\"");
        out.push_back(s);
    }
    return out;
}

}  // namespace cr::critters
