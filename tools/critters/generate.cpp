/*
 * Turns animal descriptions into path and text pairs, in the order the descriptions arrive. Each
 * description is expanded once into a part list, and that one list feeds both the model text and
 * all of that animal's clips, so the joints the clips move are the joints the model has.
 */
#include "tools/critters/generate.h"

#include "tools/critters/frog_clips.h"
#include "tools/critters/frog_model.h"
#include "tools/critters/idle_clip.h"
#include "tools/critters/jump_clip.h"
#include "tools/critters/json_text.h"
#include "tools/critters/model_builder.h"
#include "tools/critters/roster_file.h"
#include "tools/critters/run_clip.h"

namespace cr::critters {

std::vector<GeneratedFile> generateCritterFiles(const std::vector<CritterDesc>& roster) {
    std::vector<GeneratedFile> out;
    for (const CritterDesc& critter : roster) {
        const PartList parts = buildCritterParts(critter);
        out.push_back({modelFilePath(critter.id), critterModelText(critter, parts)});
        out.push_back({clipFilePath(critter.id, "idle"), formatJson(clipJson(idleClip(critter, parts)))});
        out.push_back({clipFilePath(critter.id, "run"), formatJson(clipJson(runClip(critter, parts)))});
        out.push_back({clipFilePath(critter.id, "jump"), formatJson(clipJson(jumpClip(critter, parts)))});
    }
    // Added after the loop because it covers all animals at once; an empty roster still yields
    // this one file.
    out.push_back({"critters/roster.json", rosterText(roster)});
    return out;
}

std::vector<GeneratedFile> generateFrogFiles(const std::vector<FrogDesc>& frogs) {
    std::vector<GeneratedFile> out;
    for (const FrogDesc& f : frogs) {
        const PartList parts = buildFrogParts(f);
        out.push_back({modelFilePath(f.id), frogModelText(f, parts)});
        for (const std::string& kind : kFrogClipKinds)
            out.push_back({frogClipPath(f.id, kind), formatJson(clipJson(frogClip(f, parts, kind)))});
        // Needs only the description, unlike the model and clips, which also read the part list.
        out.push_back({frogAnimatorPath(f.id), formatJson(frogAnimatorJson(f))});
    }
    return out;
}

}  // namespace cr::critters
