/*
 * Turns a frog's JSON description into a checked FrogDesc. loadFrogDesc parses the file and passes
 * the document on with an id taken from the path; readFrogDesc starts from the struct's defaults,
 * overwrites them with what the file gives, and leaves the nested colours and clips to helpers.
 * Each reader's finish() comes after its last read, because a field nobody has asked for by then
 * counts as unknown.
 */
#include "tools/critters/frog_file.h"

#include "tools/critters/critter_file.h"
#include "tools/critters/field_reader.h"

#include <filesystem>

namespace cr::critters {

namespace {

// An absent key leaves `value` alone, so the palette's default colour stays.
void colour(FieldReader& r, const std::string& key, std::string& value) {
    if (r.has(key)) value = readColour(r.child(key), {});
}

void readPalette(FieldReader r, FrogPalette& p) {
    colour(r, "main", p.main);
    colour(r, "accent", p.accent);
    colour(r, "dark", p.dark);
    colour(r, "detail", p.detail);
    colour(r, "eye", p.eye);
    colour(r, "tongue", p.tongue);
    r.finish();
}

void readClips(FieldReader r, FrogDesc& f) {
    if (r.has("hop")) {
        FieldReader h(r.child("hop"));
        h.number("period", f.hop.period, 0.2f, 3);
        h.number("distance", f.hop.distance, 0, 5);
        h.number("height", f.hop.height, 0, 2);
        h.finish();
    }
    if (r.has("turn")) {
        FieldReader t(r.child("turn"));
        t.number("period", f.turn.period, 0.2f, 3);
        t.number("degrees", f.turn.degrees, 0, 180);
        t.finish();
    }
    if (r.has("jump")) {
        FieldReader j(r.child("jump"));
        j.number("length", f.jump.length, 0.2f, 3);
        j.finish();
    }
    r.finish();
}

}  // namespace

FrogDesc readFrogDesc(const JsonDoc& doc, const std::string& id) {
    JsonNode root(doc);
    if (!isValidCritterId(id))
        root.fail("the file name \"" + id + "\" must be lower-case letters, digits and '_' (it names the output files)");
    FieldReader r(root);
    FrogDesc f;
    f.id = id;
    // Read and then dropped, so a file can carry a note without it counting as an unknown field.
    std::string comment;
    r.text("comment", comment);
    if (!r.has("displayName")) root.fail("missing \"displayName\"");
    r.text("displayName", f.displayName);
    if (f.displayName.empty()) r.child("displayName").fail("\"displayName\" must not be empty");
    if (r.has("colours")) readPalette(FieldReader(r.child("colours")), f.colours);
    // The names below must stand in the order of FrogMoves, since the index is cast back:
    // "rootMotion" is 0, "physics" is 1.
    int moves = static_cast<int>(f.moves);
    r.choice("moves", moves, {"rootMotion", "physics"});
    f.moves = static_cast<FrogMoves>(moves);
    r.vec3("body", f.body);
    if (r.has("body") && (f.body.x < 0.1f || f.body.y < 0.1f || f.body.z < 0.1f || f.body.x > 3 || f.body.y > 3 || f.body.z > 3))
        r.child("body").fail("\"body\" must be three sizes from 0.1 to 3");
    r.number("sitHeight", f.sitHeight, 0.1f, 3);
    // Compared once both values are in, as either may still be a default: a body 0.8 high needs
    // 0.4, so the default 0.34 fails.
    if (f.sitHeight < f.body.y * 0.5f) root.fail("\"sitHeight\" must be at least half the body's height, or the belly sinks into the ground");
    r.number("eyeSize", f.eyeSize, 0.02f, 1);
    r.integer("spots", f.spots, 0, 8);
    r.number("tongueReach", f.tongueReach, 0.1f, 3);
    if (r.has("clips")) readClips(FieldReader(r.child("clips")), f);
    r.finish();
    return f;
}

FrogDesc loadFrogDesc(const std::string& path) {
    const JsonDoc doc = JsonDoc::load(path);
    // "assets/frogs/pond_frog.json" gives the id "pond_frog".
    return readFrogDesc(doc, std::filesystem::path(path).stem().string());
}

}  // namespace cr::critters
