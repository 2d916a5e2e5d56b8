/*
 * Holds one process-wide record of the live screen, the server and the fallback payout. Each
 * interface pointer is stored beside a reference to the behaviour it belongs to, and the getters
 * test that reference first, so a destroyed owner reads as nullptr.
 */
#include "kits/adnet/reward_link.h"

#include "engine/core/world.h"

#include <spdlog/spdlog.h>

namespace cr::reward_link {

namespace {

struct Links {
    Ref<Behaviour> screenOwner;
    RewardScreen* screen = nullptr;
    Ref<Behaviour> serverOwner;
    RewardServer* server = nullptr;
    std::function<void(Settings&)> grant;
};

Links& links() {
    static Links l;
    return l;
}

}  // namespace

void setScreen(Behaviour& behaviour, RewardScreen& screen) {
    links().screenOwner = Ref<Behaviour>(behaviour);
    links().screen = &screen;
}

RewardScreen* screen() { return links().screenOwner ? links().screen : nullptr; }

void setServer(Behaviour& behaviour, RewardServer& server) {
    links().serverOwner = Ref<Behaviour>(behaviour);
    links().server = &server;
}

RewardServer* server() { return links().serverOwner ? links().server : nullptr; }

void setGrant(std::function<void(Settings&)> grant) { links().grant = std::move(grant); }

void pay(World& world) {
    // The screen pays alone; running the grant as well would pay one video twice.
    if (RewardScreen* s = screen()) {
        s->Cash_Free();
        return;
    }
    if (!links().grant) {
        spdlog::error("a rewarded video ended with no screen and no grant to pay it");
        return;
    }
    links().grant(world.settings());
}

}  // namespace cr::reward_link
