/*
 * Assembles one animal by passing a single PartList through the body, neck, head, leg and tail
 * builders in turn, and formats such a list as model file text.
 */
#include "tools/critters/model_builder.h"

#include "tools/critters/body_parts.h"
#include "tools/critters/head_parts.h"
#include "tools/critters/json_text.h"
#include "tools/critters/leg_parts.h"
#include "tools/critters/tail_parts.h"

namespace cr::critters {

namespace {
// Wide enough that most parts take one line each.
constexpr int kModelLineWidth = 150;
}  // namespace

// The body goes first because the legs and tail hang from it, and PartList::add throws when a
// parent isn't in the list yet.
PartList buildCritterParts(const CritterDesc& critter) {
    PartList parts;
    addBody(critter, parts);
    addNeck(critter, parts);
    addHead(critter, parts);
    addLegs(critter, parts);
    addTail(critter, parts);
    return parts;
}

std::string critterModelText(const CritterDesc& critter, const PartList& parts) {
    return formatJson(modelJson(critter.id,
                                "Made by tools/critters from assets/critters/" + critter.id +
                                    ".json; change that file, not this one.",
                                parts),
                      kModelLineWidth);
}

}  // namespace cr::critters
