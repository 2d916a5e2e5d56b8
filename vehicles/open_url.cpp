/*
 * Chooses between a stored address and the caller's, then hands the result to the engine's opener.
 */
#include "vehicles/open_url.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/platform/open_url.h"
#include "engine/platform/settings_store.h"

namespace vehicles {

void OpenURL::describe(cr::TypeRegistry& registry) {
    registry.component<OpenURL>("OpenURL").field("addressKey", &OpenURL::addressKey).op("OpenTab", &OpenURL::OpenTab);
}

bool OpenURL::open(const std::string& URL) {
    std::string address = URL;
    // The caller's address doubles as the default, so a key with nothing stored still opens the
    // button's link.
    if (!addressKey.empty() && world().hasSettings()) address = world().settings().getString(addressKey, URL);
    return cr::openUrl(address);
}

}  // namespace vehicles
