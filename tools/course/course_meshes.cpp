#include "tools/course/course_meshes.h"

#include "tools/course/rng.h"
#include "tools/course/surface_meshes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace cr::course {

namespace {

// Smooth value noise in [-1, 1] over s (one value per `period` world units, eased between).
float noise1(unsigned seed, float s, float period) {
    const float f = s / period;
    const long i = static_cast<long>(std::floor(f));
    auto value = [&](long k) {
        Rng r(static_cast<std::uint64_t>(seed) * 7919u + static_cast<std::uint64_t>(k + 1000000));
        return r.uniform(-1, 1);
    };
    const float u = f - static_cast<float>(i);
    const float e = u * u * (3 - 2 * u);
    return value(i) + (value(i + 1) - value(i)) * e;
}

}  // namespace

float darkGrass(Vec3 p) {
    const float v = std::sin(p.x * 0.045f + 1.3f) * std::cos(p.z * 0.038f - 0.4f) + 0.6f * std::sin((p.x + p.z) * 0.09f);
    return v - 0.35f;
}

CourseMeshes buildMeshes(const CourseModel& m) {
    CourseMeshes out;
    const GroundGrid& ground = *m.ground;
    const CourseLine& line = *m.line;
    const TerrainData& t = m.data.terrain;
    out.ground = ground.mesh();

    // Patches of darker grass where a slow wave pattern says so, as a tone on the ground's own
    // corners: the line between the two greens runs smoothly through the triangles instead of
    // stepping along their edges, and no ground is drawn twice.
    out.ground.tones.reserve(out.ground.positions.size());
    for (const Vec3& c : out.ground.positions) out.ground.tones.push_back(darkGrass(c));

    auto onGround = [&](float lift) { return [&ground, lift](Vec2 p) { return ground.heightAt(p) + lift; }; };
    StripShape dirt;
    dirt.s0 = -m.data.path.leadIn;
    dirt.s1 = line.centre().length();
    dirt.step = 1.5f;
    dirt.columns = 4;
    dirt.halfWidth = [&line](float s) { return line.halfWidth(s); };
    // A ragged edge where the grass meets the dirt.
    dirt.edgeOffset = [](float s, int side) { return 0.3f * noise1(side < 0 ? 11u : 23u, s, 3.5f); };
    dirt.height = onGround(t.dirtOffset);
    // The edge itself is a see-through band across it, fading from dirt to grass within a pixel;
    // the solid dirt stops where the band starts.
    const TriangleMesh edges = edgeBands(line.centre(), dirt, t.edgeBand);
    StripShape solid = dirt;
    solid.edgeOffset = [&dirt, &t](float s, int side) { return dirt.edgeOffset(s, side) - t.edgeBand * 0.5f; };
    out.dirt = strip(line.centre(), solid);
    // The ground under the dirt is cut away (below), and the dirt floats a little above it: seen
    // skimming the ground, as over a crest far off, the sky would show under the dirt's edge.
    out.dirt.append(edgeSkirts(line.centre(), solid, t.dirtOffset + 0.1f));

    // Ground the dirt hides whole is not drawn: every corner well inside the solid dirt's narrowest
    // edge (the ragged edge moves it in by up to kRagged, the band by half its width).
    const float kRagged = 0.3f, kMargin = 0.15f;
    const float pathLength = line.centre().length();
    auto underDirt = [&](Vec3 p) {
        const auto n = line.centre().nearest({p.x, p.z}, line.maxHalfWidth() + 1.0f);
        return n && n->s > 1.0f && n->s < pathLength - 1.0f &&
               n->distance < line.halfWidth(n->s) - kRagged - t.edgeBand * 0.5f - kMargin;
    };
    auto uncovered = [&](const TriangleMesh& mesh) {
        std::vector<char> hidden(mesh.positions.size());
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) hidden[i] = underDirt(mesh.positions[i]);
        TriangleMesh keep;
        std::unordered_map<std::uint32_t, std::uint32_t> remap;
        for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
            const std::uint32_t* tri = &mesh.indices[t * 3];
            if (!(hidden[tri[0]] && hidden[tri[1]] && hidden[tri[2]])) copyTriangle(mesh, t, keep, remap);
        }
        return keep;
    };
    // About 80 world units a tile: a few dozen draws, most of them out of view at any time. The
    // dirt's edge bands are cut by the same tiles, so the cameras pass over those out of view and
    // each sorts among the see-through things by where it is.
    const float tileSize = ground.cell() * 32;
    const Vec2 extent = ground.max() - ground.min();
    const int across = std::max(1, static_cast<int>(std::ceil(extent.x / tileSize)));
    const int down = std::max(1, static_cast<int>(std::ceil(extent.y / tileSize)));
    for (TriangleMesh& t : splitIntoTiles(uncovered(out.ground), ground.min(), tileSize, across, down))
        if (t.triangleCount() > 0) out.groundTiles.push_back(std::move(t));
    for (TriangleMesh& t : splitIntoTiles(edges, ground.min(), tileSize, across, down))
        if (t.triangleCount() > 0) out.edgeTiles.push_back(std::move(t));
    // The collider and the navigation read the whole grid; the tones are for drawing only.
    out.ground.tones.clear();

    StripShape walk;
    walk.s0 = 0;
    walk.s1 = line.centre().length();
    walk.step = 2;
    walk.columns = 6;
    walk.halfWidth = [&line, &t](float s) { return line.halfWidth(s) + t.walkMargin; };
    walk.height = onGround(0);
    out.walk = strip(line.centre(), walk);

    StripShape stream;
    stream.s0 = 0;
    stream.s1 = m.terrain->stream().length();
    stream.step = 2;
    stream.columns = 2;
    stream.halfWidth = [&t](float) { return t.stream.halfWidth + 1.0f; };
    stream.height = [&t](Vec2) { return t.waterLevel; };
    out.water = strip(m.terrain->stream(), stream);
    out.water.append(disc(t.pond.centre, Vec2(t.pond.radius + 1.5f), 0, 32, 3, [&t](Vec2) { return t.waterLevel; }));

    unsigned patch = 0;
    for (const SlowZone& z : m.layout.slowZones) {
        if (z.kind != "mud") continue;
        const float across = std::min(z.size.x * 0.5f, line.halfWidth(z.s) - 0.3f);
        TriangleMesh d = disc({z.position.x, z.position.z}, {(z.s1 - z.s0) * 0.5f, across}, z.yaw, 16, 2,
                              onGround(t.dirtOffset + 0.03f));
        // A blotchy outline: each rim corner pulled in a little, by its own amount.
        Rng r(1000u + patch++);
        const Vec2 c(z.position.x, z.position.z);
        for (std::size_t i = 17; i < d.positions.size(); ++i) {
            Vec3& p = d.positions[i];
            const float pull = r.uniform(0.75f, 1.0f);
            const Vec2 q = c + (Vec2(p.x, p.z) - c) * pull;
            p = {q.x, ground.heightAt(q) + t.dirtOffset + 0.03f, q.y};
        }
        out.mud.append(d);
    }

    out.hills = hillRing(m.groundMin, m.groundMax, t.skirtWidth, t.skirtCell, t.skirtHeight, m.data.scenery.seed,
                         [&ground](Vec2 p) { return ground.heightAt(p); });
    return out;
}

}  // namespace cr::course
