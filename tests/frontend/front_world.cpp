#include "front_world.h"

#include "engine/core/log.h"
#include "frontend/register_frontend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fetest {

FrontWorld::FrontWorld() {
    cr::installLog(true);
    cr::registerFrontendTypes();
    static int n = 0;
    dataDir = ::testing::TempDir() + "/front-" + std::to_string(::getpid()) + "-" + std::to_string(n++);
    std::filesystem::remove_all(dataDir);
    store = cr::Settings::open(dataDir);
    world.setSettings(store.get());
    world.addSystem(&ui);
}

FrontWorld::~FrontWorld() { world.removeSystem(&ui); }

void FrontWorld::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) world.tick(dt);
}

void FrontWorld::restart() {
    store.reset();
    store = cr::Settings::open(dataDir);
}

}  // namespace fetest
