/*
 * Runs the whole generation: loads and checks the data, builds the model and meshes, and returns
 * the files as bytes by path, with problems and a summary. Problems in the data stop it before the
 * model is built. Those found later are collected while the files are still produced, so a result
 * can hold both. Mesh paths are set once in MeshAssets, which both the file table and the scene
 * use.
 */
#include "tools/course/generate.h"

#include "tools/course/course_map.h"
#include "tools/course/course_meshes.h"
#include "tools/course/course_model.h"
#include "tools/course/hud_part.h"
#include "tools/course/mesh_file.h"
#include "tools/course/pace.h"
#include "tools/course/race_scene.h"
#include "tools/course/scene_check.h"
#include "tools/course/data_files.h"
#include "tools/course/validate.h"

#include <algorithm>
#include <cstdio>

namespace cr::course {

namespace {

// snprintf cuts the text at 31 characters instead of overrunning buf. fixed(12.34f) gives "12.3".
std::string fixed(float v, int decimals = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

// Pace figures as a small JSON file beside the meshes (docs/race-course.md quotes them).
std::string paceReport(const CourseModel& m, std::vector<std::string>& summary) {
    Json out;
    const float distance = m.line->finishS();
    out["raceDistance"] = rounded(distance, 1);
    const PlayerTuning& pt = m.data.racers.player;
    // Differs from the run below in two ways: walkSpeed fills both of the first two places, and
    // the last argument is 1e9 instead of the player's full stamina.
    const PlayerPace walk = playerPace({pt.walkSpeed, pt.walkSpeed, pt.jumpHeight, pt.totalStamina, pt.costStamina}, distance, 60, 1e9f);
    const PlayerPace best = playerPace(pt, distance, 60, pt.totalStamina);
    out["player"] = {{"walkOnly", rounded(walk.seconds, 1)}, {"boostWhenFull", rounded(best.seconds, 1)},
                     {"boostShare", rounded(best.boostShare, 3)}};
    summary.push_back("race distance " + fixed(distance) + " units; player walking " + fixed(walk.seconds) +
                      " s, boosting whenever full " + fixed(best.seconds) + " s (boost " + fixed(best.boostShare * 100, 0) + " % of the time)");
    // Made an object up front, so a course without rival lines writes {} and not null.
    Json rivals = Json::object();
    for (std::size_t i = 0; i < m.lines.size(); ++i) {
        // lines[i] and starts[i] pair up by position, but the animal is found through the start's
        // index. A negative index turns into a huge one in the cast, so at() throws for it as for
        // one past the end.
        const AnimalData& a = m.data.racers.animals.at(static_cast<std::size_t>(m.layout.starts[i].index));
        const RivalPace rp = rivalPace(m.lines[i], m.layout.starts[i].position, distance, a.speed,
                                       m.data.racers.agent.acceleration, m.layout.slowZones);
        rivals[a.id] = {{"speed", rounded(a.speed, 2)}, {"distance", rounded(rp.distance, 1)}, {"slow", rounded(rp.slow, 1)},
                        {"seconds", rounded(rp.seconds, 1)}};
        // The same line at each difficulty level's speed.
        Json levels = Json::object();
        // Only the speed changes with the level: 8 at a scale of 0.9 runs at 7.2, with the same
        // acceleration and slow zones.
        for (const LevelData& level : m.data.racers.levels)
            levels[level.name] = rounded(rivalPace(m.lines[i], m.layout.starts[i].position, distance, a.speed * level.speedScale,
                                                   m.data.racers.agent.acceleration, m.layout.slowZones).seconds, 1);
        rivals[a.id]["levels"] = levels;
        summary.push_back("  " + a.id + " as a rival: " + fixed(rp.seconds) + " s at " + fixed(a.speed, 2) + " u/s");
    }
    out["rivals"] = rivals;
    out["timeLimit"] = rounded(m.data.race.timeLimit, 1);
    return out.dump(2) + "\n";
}

}  // namespace

Generated generateCourse(const std::filesystem::path& dataDir, float mapPixelsPerUnit) {
    Generated g;
    const CourseData data = loadCourseData(dataDir);
    const HudPart hud = readHudPart(JsonDoc::load((dataDir / data.race.hudFile).string(), "course/" + data.race.hudFile));
    g.problems = checkData(data);
    // Returns with no files and no summary; the problems are all the caller gets.
    if (!g.problems.empty()) return g;

    const CourseModel model = buildCourse(data);
    for (const std::string& p : checkCourse(data, *model.line, model.layout, model.lines)) g.problems.push_back(p);

    const CourseMeshes meshes = buildMeshes(model);
    MeshAssets assets;
    // Holds pointers into assets and meshes, so both must stay in place until the loop that fills
    // g.files has run.
    std::vector<std::pair<const std::string*, const TriangleMesh*>> out = {
        {&assets.ground, &meshes.ground}, {&assets.dirt, &meshes.dirt},
        {&assets.walk, &meshes.walk}, {&assets.water, &meshes.water}, {&assets.mud, &meshes.mud},
        {&assets.hills, &meshes.hills}};
    auto tilePath = [](const char* stem, std::size_t i) {
        const std::string n = std::to_string(i);
        // Pads to two digits: 7 gives course/ground_07.mesh.bin, while 123 stays 123.
        return std::string("course/") + stem + "_" + std::string(n.size() < 2 ? 2 - n.size() : 0, '0') + n + ".mesh.bin";
    };
    for (std::size_t i = 0; i < meshes.groundTiles.size(); ++i) assets.groundTiles.push_back(tilePath("ground", i));
    for (std::size_t i = 0; i < meshes.edgeTiles.size(); ++i) assets.edgeTiles.push_back(tilePath("path_edge", i));
    // Addresses are taken only after all the paths are in. A growing vector can move its strings,
    // so pointers taken while still adding paths could dangle.
    for (std::size_t i = 0; i < meshes.groundTiles.size(); ++i) out.push_back({&assets.groundTiles[i], &meshes.groundTiles[i]});
    for (std::size_t i = 0; i < meshes.edgeTiles.size(); ++i) out.push_back({&assets.edgeTiles[i], &meshes.edgeTiles[i]});
    for (const auto& [path, mesh] : out) {
        // A mesh that fails is reported under its path and still stored.
        if (std::string why = mesh->validate(); !why.empty()) g.problems.push_back(*path + ": " + why);
        g.files[*path] = meshBinary(*mesh);
    }

    const Json scene = raceScene(model, hud, assets);
    for (const std::string& p : checkSceneIds(scene)) g.problems.push_back(p);
    g.files["scenes/race.json"] = sceneText(scene);
    // Also appends its lines to the summary, so it has to run before the counts are put in front.
    g.files["course/pace.json"] = paceReport(model, g.summary);
    // A scale of 0 or less leaves the map out.
    if (mapPixelsPerUnit > 0) {
        const std::vector<unsigned char> png = encodePng(drawCourseMap(model, mapPixelsPerUnit));
        g.files["course/map.png"] = std::string(png.begin(), png.end());
    }
    // Inserted at the front so the counts come before the pace lines already there.
    g.summary.insert(g.summary.begin(),
                     std::to_string(model.layout.coins.size()) + " coins, " + std::to_string(model.props.size()) + " props, " +
                         std::to_string(model.layout.fences.size()) + " fence panels, " +
                         std::to_string(meshes.ground.triangleCount()) + " ground triangles");
    return g;
}

}  // namespace cr::course
