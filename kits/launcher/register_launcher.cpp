/*
 * Adds the launcher's two behaviours to the shared type registry, once registerUiTypes has put in
 * the UI types they build on.
 */
#include "kits/launcher/register_launcher.h"

#include "engine/core/reflect.h"
#include "engine/ui/register_ui.h"
#include "kits/launcher/library_back.h"
#include "kits/launcher/library_launcher.h"

namespace cr {

void registerLauncherTypes() {
    registerUiTypes();
    auto& registry = TypeRegistry::instance();
    LibraryLauncher::describe(registry);
    LibraryBack::describe(registry);
}

}  // namespace cr
