/*
 * Keeps the registered resets in one list searched by name, so replacing a reset leaves it at its
 * old place in the run order.
 */
#include "engine/core/statics.h"

#include <algorithm>
#include <utility>

namespace cr {

namespace {

// Built on first use, so static objects in other files can register while they are being
// constructed.
std::vector<std::pair<std::string, std::function<void()>>>& table() {
    static std::vector<std::pair<std::string, std::function<void()>>> t;
    return t;
}

}  // namespace

void Statics::add(const std::string& name, std::function<void()> reset) {
    auto& t = table();
    auto it = std::find_if(t.begin(), t.end(), [&](const auto& e) { return e.first == name; });
    if (it != t.end()) it->second = std::move(reset);
    else t.emplace_back(name, std::move(reset));
}

void Statics::resetAll() {
    for (auto& [name, reset] : table())
        if (reset) reset();
}

std::vector<std::string> Statics::names() {
    std::vector<std::string> out;
    for (const auto& e : table()) out.push_back(e.first);
    return out;
}

}  // namespace cr
