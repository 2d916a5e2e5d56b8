/*
 * Hands the shared type registry to both demo behaviours, which each describe their own fields.
 */
#include "demo/register_demo.h"

#include "demo/demo.h"
#include "demo/demo_caption.h"
#include "engine/core/reflect.h"

namespace demo {

void registerDemoTypes() {
    cr::TypeRegistry& registry = cr::TypeRegistry::instance();
    Demo::describe(registry);
    DemoCaption::describe(registry);
}

}  // namespace demo
