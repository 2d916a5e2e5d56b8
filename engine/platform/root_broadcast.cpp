#include "engine/platform/root_broadcast.h"

#include "engine/core/world.h"

#include <vector>

namespace cr {

int broadcastToRoots(World& world, std::string_view message) {
    // Handles, not pointers: a receiver may destroy another root before its turn.
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* o : world.roots()) roots.emplace_back(o);
    int received = 0;
    for (const Ref<SceneObject>& r : roots)
        if (SceneObject* o = r.get(); o && !o->isBeingDestroyed()) received += o->broadcastMessage(message);
    return received;
}

}  // namespace cr
