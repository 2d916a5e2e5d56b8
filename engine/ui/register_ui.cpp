/*
 * Fills the one type registry with the UI's components by calling their describe functions in
 * turn, after the core types and the sprite file loader.
 */
#include "engine/ui/register_ui.h"

#include "engine/assets/core_types.h"
#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/button_shortcut.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_file.h"
#include "engine/ui/text.h"

namespace cr {

void registerUiTypes() {
    using namespace ui;
    registerCoreTypes();
    registerSpriteFileLoader();
    auto& r = TypeRegistry::instance();
    Canvas::describe(r);
    RectTransform::describe(r);
    // Comes before Text and Slider, which name Graphic as their base.
    Graphic::describe(r);
    Image::describe(r);
    Text::describe(r);
    Button::describe(r);
    ButtonShortcut::describe(r);
    Slider::describe(r);
    InputField::describe(r);
}

}  // namespace cr
