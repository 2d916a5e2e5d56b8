#pragma once
// The generated race scene in the host with every system the race uses (physics, navigation,
// animation, culling-only rendering and the retained UI), and helpers to run it.
#include "engine/platform/settings_store.h"
#include "tests/support/world_host.h"

#include <string>

namespace coursetest {

class RaceSceneWorld : public cr::test::WorldHost {
public:
    explicit RaceSceneWorld(int animalNum = 0, bool autopilot = false);
    /// What loading the scene reported (empty when it loaded).
    const std::string& loadError() const { return loadError_; }

private:
    std::string loadError_;
};

}  // namespace coursetest
