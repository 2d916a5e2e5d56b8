/*
 * Fills a `TerrainData` from the terrain JSON, one section at a time, giving each number its
 * permitted range. Each section names its accepted keys before reading them, so a new field needs
 * adding both to that list and to the reads. Angles stay in degrees here; `Terrain` converts them.
 */
#include "tools/course/data_files.h"
#include "tools/course/data_reader.h"

namespace cr::course {

TerrainData readTerrainData(const JsonDoc& doc) {
    DataReader r{JsonNode(doc)};
    // "comment" is accepted but never read, so it can hold notes.
    r.allowOnly({"comment", "margin", "cellSize", "baseHeight", "hills", "waves", "pathBed", "water", "ditch", "skirt"});
    TerrainData t;
    t.margin = r.num("margin", 0, 2000);
    t.cellSize = r.num("cellSize", 0.5f, 50);
    t.baseHeight = r.num("baseHeight", -100, 100);
    for (const DataReader& h : r.list("hills")) {
        h.allowOnly({"centre", "radius", "height"});
        // The values fill the struct by position, so their order must follow its fields, as for
        // the waves and the pond below.
        t.hills.push_back({h.vec2("centre"), h.num("radius", 1, 5000), h.num("height", -200, 200)});
    }
    for (const DataReader& w : r.list("waves")) {
        w.allowOnly({"amplitude", "wavelength", "angle", "phase"});
        t.waves.push_back({w.num("amplitude", 0, 50), w.num("wavelength", 1, 5000), w.num("angle", -360, 360),
                           w.num("phase", 0, -1000, 1000)});
    }
    DataReader bed = r.child("pathBed");
    bed.allowOnly({"flatMargin", "blend", "dirtOffset", "walkMargin", "edgeBand"});
    t.flatMargin = bed.num("flatMargin", 0, 50);
    // The minimum is above zero because `Terrain::height` divides by the blend. The same holds for
    // hill radius, wavelength, ford length, ditch width, banks and valley radius, all of them
    // divisors in `Terrain`.
    t.blend = bed.num("blend", 0.5f, 100);
    t.dirtOffset = bed.num("dirtOffset", 0, 1);
    t.walkMargin = bed.num("walkMargin", 0, 20);
    t.edgeBand = bed.num("edgeBand", 0.3f, 0.02f, 2);

    DataReader water = r.child("water");
    water.allowOnly({"level", "fordDepth", "fordLength", "stream", "pond"});
    t.waterLevel = water.num("level", -100, 100);
    t.fordDepth = water.num("fordDepth", 0, 2);
    t.fordLength = water.num("fordLength", 1, 200);
    DataReader stream = water.child("stream");
    stream.allowOnly({"points", "halfWidth", "depth", "bank", "valleyRadius", "valleyHeight"});
    t.stream.points = stream.vec2List("points");
    // `Terrain` lays a smooth path through these points, and a single point gives no direction to
    // follow.
    if (t.stream.points.size() < 2) stream.fail("points", "a stream needs at least two points");
    t.stream.halfWidth = stream.num("halfWidth", 0.5f, 50);
    t.stream.depth = stream.num("depth", 0.1f, 20);
    t.stream.bank = stream.num("bank", 0.5f, 50);
    t.stream.valleyRadius = stream.num("valleyRadius", 1, 500);
    t.stream.valleyHeight = stream.num("valleyHeight", 0, 50);
    DataReader pond = water.child("pond");
    pond.allowOnly({"centre", "radius", "depth", "bank"});
    t.pond = {pond.vec2("centre"), pond.num("radius", 1, 500), pond.num("depth", 0.1f, 20), pond.num("bank", 0.5f, 50)};

    DataReader ditch = r.child("ditch");
    ditch.allowOnly({"width", "depth"});
    t.ditchWidth = ditch.num("width", 1, 50);
    t.ditchDepth = ditch.num("depth", 0.1f, 10);
    DataReader skirt = r.child("skirt");
    skirt.allowOnly({"width", "cellSize", "height"});
    // A width of 0 is allowed, but the cell size below must stay at least 1.
    t.skirtWidth = skirt.num("width", 0, 5000);
    t.skirtCell = skirt.num("cellSize", 1, 500);
    t.skirtHeight = skirt.num("height", 0, 500);
    return t;
}

}  // namespace cr::course
