#pragma once
// The front-end tests' world: the host with the UI (and, for the scene files, the animation and
// render systems before it, as the game orders them) and its fresh settings store.
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_system.h"
#include "tests/support/world_host.h"

#include <string>

namespace fetest {

struct FrontWorld {
    explicit FrontWorld(unsigned systems = cr::test::kHostUi);

    cr::test::WorldHost host;
    cr::World& world = host.world();
    cr::ui::UiSystem& ui = host.ui();
    /// The store the world reads; restart() replaces it.
    cr::Settings* store = &host.settings();

    void frames(int n, double dt = 1.0 / 60) { host.frames(n, dt); }
    /// A new store on the same settings file, as the next start of the game sees it.
    void restart();
};

}  // namespace fetest
