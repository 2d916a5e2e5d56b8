#include "tools/course/race_scene.h"

namespace cr::course {

Json raceScene(const CourseModel& m, const HudPart& hud, const MeshAssets& meshes) {
    Json scene;
    scene["scene"] = "Race";
    if (!m.data.race.environment.is_null()) scene["environment"] = m.data.race.environment;
    if (!m.data.race.navigation.is_null()) scene["navigation"] = m.data.race.navigation;
    Json objects = Json::array();
    auto append = [&](const Json& list) {
        for (const Json& o : list) objects.push_back(o);
    };
    // The race controller runs first; then the spawner, the animals, the cameras and effects; the
    // world; and the display last, drawn over everything.
    Json control = controlObjects(m, hud);
    objects.push_back(control[0]);
    objects.push_back(control[1]);
    append(racerObjects(m, hud));
    for (std::size_t i = 2; i < control.size(); ++i) objects.push_back(control[i]);
    append(groundObjects(m, meshes));
    append(sceneryObjects(m));
    append(raceMarkObjects(m));
    append(hud.objects);
    scene["objects"] = objects;
    return scene;
}

}  // namespace cr::course
