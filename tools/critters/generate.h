#pragma once
// Everything the generator writes for a roster, as (relative path, text) pairs: one model and
// three clips per animal, then the roster file. A pure function of the descriptions, so the same
// descriptions give the same bytes on every run.
#include "tools/critters/critter_desc.h"
#include "tools/critters/frog_desc.h"

#include <string>
#include <vector>

namespace cr::critters {

struct GeneratedFile {
    /// Relative to the generated asset folder: "models/wolf.json".
    std::string path;
    std::string text;
};

/// `roster` in roster order (orderRoster).
std::vector<GeneratedFile> generateCritterFiles(const std::vector<CritterDesc>& roster);

/// Each frog's model, clips and animator controller (frog_clips.h); also a pure function.
std::vector<GeneratedFile> generateFrogFiles(const std::vector<FrogDesc>& frogs);

}  // namespace cr::critters
