#pragma once
// What every fuzz target shares: quiet logs, the asset roots of the game and its fixtures, and the
// rule that a file error is the expected answer to bad input (anything else escaping is a fault).
#include "engine/assets/assets.h"
#include "engine/assets/json_doc.h"
#include "engine/core/log.h"

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace cr::fuzz {

inline void quietStart() {
    installLog(true);
    spdlog::set_level(spdlog::level::off);
    Assets::instance().setRoots({CR_ASSET_DIR, std::string(CR_TEST_FIXTURES) + "/core",
                                 std::string(CR_TEST_FIXTURES) + "/render", std::string(CR_TEST_FIXTURES) + "/ui"});
}

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace cr::fuzz
