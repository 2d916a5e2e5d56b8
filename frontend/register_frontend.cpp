/*
 * Gathers the front end's registrations in one call: the ad kit, audio and two asset loaders
 * first, then each behaviour describes its fields and operations to the one shared registry. A new
 * front-end behaviour needs its own describe call in this list.
 */
#include "frontend/register_frontend.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "frontend/animal_select.h"
#include "frontend/app_settings.h"
#include "frontend/difficulty_picker.h"
#include "frontend/graphics_quality_choice.h"
#include "frontend/loading.h"
#include "frontend/menu_script.h"
#include "frontend/panel_switch.h"
#include "frontend/roster_names.h"
#include "frontend/shown_animal_name.h"
#include "frontend/spinner.h"
#include "frontend/turntable.h"
#include "kits/adnet/register_adnet.h"

namespace cr {

void registerFrontendTypes() {
    registerAdnetTypes();
    registerAudioTypes();
    // This loader and the roster one are set only if their type has none yet, so a second call
    // keeps the first.
    registerAppSettingsAsset();
    registerRosterNamesAsset();
    auto& r = TypeRegistry::instance();
    MenuScript::describe(r);
    Loading::describe(r);
    AnimalSelect::describe(r);
    Turntable::describe(r);
    Spinner::describe(r);
    PanelSwitch::describe(r);
    ShownAnimalName::describe(r);
    GraphicsQualityChoice::describe(r);
    DifficultyPicker::describe(r);
}

}  // namespace cr
