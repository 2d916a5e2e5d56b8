#pragma once
// A world with a fresh settings store and the UI, for the front-end tests.
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_system.h"

#include <memory>
#include <string>

namespace fetest {

struct FrontWorld {
    FrontWorld();
    ~FrontWorld();
    std::string dataDir;
    std::unique_ptr<cr::Settings> store;
    cr::World world;
    cr::ui::UiSystem ui;

    void frames(int n, double dt = 1.0 / 60);
    /// A new world on the same settings file, as the next start of the game sees it.
    void restart();
};

}  // namespace fetest
