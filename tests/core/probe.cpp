/*
 * Keeps the one journal that tests read callbacks from and makes Probe known to the type registry.
 */
#include "probe.h"

namespace crtest {

std::vector<std::string> Journal::with(const std::string& needle) const {
    std::vector<std::string> out;
    for (auto& l : lines) if (l.find(needle) != std::string::npos) out.push_back(l);
    return out;
}

// Created on first use and kept until the process ends, so tests must clear it themselves.
Journal& journal() {
    static Journal j;
    return j;
}

cr::Routine Probe::Tick() {
    for (;;) {
        log("tick");
        co_await cr::nextFrame();
    }
}

// These strings are the names scene files and messages use; renaming one breaks the fixtures.
void registerProbe() {
    cr::TypeRegistry::instance()
        .component<Probe>("Probe")
        .field("label", &Probe::label)
        .field("value", &Probe::value)
        .field("speed", &Probe::speed)
        .field("other", &Probe::other)
        .field("numbers", &Probe::numbers)
        .field("buddy", &Probe::buddy)
        .field("events", &Probe::events)
        .privateField("hits", &Probe::hits)
        .op("Ping", &Probe::Ping)
        .op("SetValue", &Probe::SetValue)
        .op("TouchOther", &Probe::TouchOther)
        .routine("Tick", &Probe::Tick);
}

}  // namespace crtest
