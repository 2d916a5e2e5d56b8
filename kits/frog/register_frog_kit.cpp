#include "kits/frog/register_frog_kit.h"

#include "engine/core/reflect.h"
#include "kits/frog/frog_character3.h"
#include "kits/frog/frog_fly.h"
#include "kits/frog/frog_selector.h"
#include "kits/frog/frog_tongue.h"
#include "kits/frog/physical_frog_body.h"
#include "kits/frog/swim_water.h"

namespace frogkit {

void registerFrogKitTypes() {
    cr::TypeRegistry& registry = cr::TypeRegistry::instance();
    // The shared body first: the bodies name it as their base.
    PhysicalFrogBody::describe(registry);
    FrogCharacter3::describe(registry);
    FrogSelector::describe(registry);
    FrogTongue::describe(registry);
    FrogFly::describe(registry);
    SwimWater::describe(registry);
}

}  // namespace frogkit
