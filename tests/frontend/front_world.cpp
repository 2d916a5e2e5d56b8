/*
 * Builds the front-end tests' world with its component types registered, and swaps in a reopened
 * settings store.
 */
#include "front_world.h"

#include "frontend/register_frontend.h"

namespace fetest {

FrontWorld::FrontWorld(unsigned systems) : host({.systems = systems}) { cr::registerFrontendTypes(); }

void FrontWorld::restart() {
    host.reopenSettings();
    store = &host.settings();
}

}  // namespace fetest
