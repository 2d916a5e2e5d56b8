/*
 * Turns the course's props, fence panels and logs into scene objects grouped under named parents.
 * A prop can yield up to three objects: the visible instance, a crown collider and a navigation
 * blocker. They share its position, yaw, scale and name stem, so a change to one placement has to
 * be made to the others too.
 */
#include "tools/course/components.h"
#include "tools/course/race_scene.h"

#include <map>

namespace cr::course {

namespace {

// "Foliage" in assets/physics.json.
constexpr int kFoliageLayer = 11;

// Expects a first letter from a to z, as it shifts by the fixed gap between the cases: "rock"
// becomes "Rock". An empty string comes back unchanged.
std::string capitalised(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

Json sceneryObjects(const CourseModel& m) {
    const SceneryData& sc = m.data.scenery;
    Json scenery = object("Scenery");
    Json blockers = object("NavBlockers");
    // Tree crowns as the race camera sees them: colliders on a layer nothing else collides with.
    Json canopies = object("Canopies");
    std::map<std::string, std::size_t> counts;
    for (const Prop& p : m.props) {
        // Each prop's kind must be in the table, because the result of find is dereferenced
        // directly.
        const PropKind& kind = *sc.kinds.find(p.kind);
        // A kind seen for the first time starts at 0, so each kind has its own run of numbers.
        const std::string name = numbered(capitalised(p.kind), counts[p.kind]++, 3);
        addChild(scenery, instance(kind.tmpl, name, p.position, {0, p.yaw, 0}, Vec3(p.scale)));
        if (kind.canopyRadius > 0) {
            Json c = object(name + "Crown", p.position, {0, p.yaw, 0}, Vec3(p.scale));
            c["layer"] = kFoliageLayer;
            const Vec3 centre(0, kind.canopyCentre, 0);
            // A capsule no taller than twice its radius has no straight part left, so a sphere is
            // used: radius 2 with height 5 makes a capsule, with height 4 or 0 a sphere.
            if (kind.canopyHeight > 2 * kind.canopyRadius)
                addComponent(c, comp::capsuleCollider(kind.canopyRadius, kind.canopyHeight, centre, false));
            else
                addComponent(c, comp::sphereCollider(kind.canopyRadius, centre, false));
            addChild(canopies, c);
        }
        if (p.obstacle) {
            Json b = object(name + "Block", p.position, {0, p.yaw, 0}, Vec3(p.scale));
            addComponent(b, comp::navObstacle(kind.obstacle, {0, kind.obstacleHeight, 0}));
            addChild(blockers, b);
        }
    }
    Json fences = object("Fences");
    for (std::size_t i = 0; i < m.layout.fences.size(); ++i) {
        const FencePanel& f = m.layout.fences[i];
        // Only z is stretched to fit the panel: a length of 3 with a segment of 2 gives a z scale
        // of 1.5.
        addChild(fences, instance(sc.fenceTemplate, numbered("Fence", i, 3), f.position, {0, f.yaw, 0},
                                  {1, 1, f.length / sc.fenceSegment}));
    }
    Json logs = object("Logs");
    int n = 0;
    for (const JumpSpot& j : m.layout.jumps) {
        // Other kinds are skipped before n goes up, so log numbers have no gaps.
        if (j.kind != "log") continue;
        // The log lies across the path, a little wider than the dirt.
        addChild(logs, instance(sc.logTemplate, numbered("Log", static_cast<std::size_t>(n++), 1), j.position, {0, j.yaw, 0},
                                {j.width - 1.0f, 1, 1}));
    }
    Json out = Json::array();
    out.push_back(scenery);
    // Blockers and crowns are optional, so their parents are dropped when nothing was added.
    // Fences and logs are written even when empty.
    if (blockers.contains("children")) out.push_back(blockers);
    if (canopies.contains("children")) out.push_back(canopies);
    out.push_back(fences);
    out.push_back(logs);
    return out;
}

}  // namespace cr::course
