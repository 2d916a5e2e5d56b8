/*
 * Gives the critter tests one literal table of the expected animals and the helpers that read
 * generated files as text, model or clip. Because the table is separate from the descriptions the
 * generator reads, a renamed or reordered animal there shows up as a test failure.
 */
#pragma once
// The roster as the game expects it, and the generated files of it.
#include "engine/anim/clip_file.h"
#include "engine/render/model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cr::critters::test {

struct RosterAnimal {
    const char* id;
    const char* name;
};

/// Roster order 0..7, as the selection screen and the race scene index it.
inline const std::vector<RosterAnimal>& expectedRoster() {
    static const std::vector<RosterAnimal> roster = {{"wolf", "Wolf"},   {"fox", "Fox"},          {"deer", "Deer"},
                                                     {"bear", "Bear"},   {"rabbit", "Rabbit"},    {"tiger", "Tiger"},
                                                     {"horse", "Horse"}, {"elephant", "Elephant"}};
    return roster;
}

inline std::filesystem::path generatedPath(const std::string& relative) {
    return std::filesystem::path(CR_GENERATED_ASSET_DIR) / relative;
}

inline std::string readText(const std::filesystem::path& path) {
    // Binary mode leaves line ends untouched, so texts compare byte for byte. A file that cannot
    // be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline ModelDesc loadGeneratedModel(const std::string& id) {
    return loadModelFile(generatedPath("models/" + id + ".json").string());
}

inline anim::Clip loadGeneratedClip(const std::string& id, const std::string& kind) {
    auto clip = anim::loadClipFile(generatedPath("clips/" + id + "_" + kind + ".json").string());
    // ADD_FAILURE works in a function that returns a value, where the ASSERT macros do not; the
    // caller carries on with an empty clip.
    if (!clip) ADD_FAILURE() << clip.error();
    return clip ? *clip : anim::Clip{};
}

}  // namespace cr::critters::test
