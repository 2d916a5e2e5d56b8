#pragma once
// The settings panel's graphics row: three buttons (Low, Medium, High) whose click events call
// SetQuality with the level's name. The choice is stored under "Graphics_Quality" and applied at
// once; the chosen button shows in `chosenColour`, the others in `otherColour`.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/image.h"

#include <string>

namespace cr {

class TypeRegistry;

class GraphicsQualityChoice : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// The three buttons' pictures, lit to show the level in force.
    Ref<ui::Image> low;
    Ref<ui::Image> medium;
    Ref<ui::Image> high;
    /// Button click (an effects sound); none plays nothing.
    Ref<AudioSource> click;
    Colour chosenColour{0.498f, 0.749f, 0.302f, 1};   // #7FBF4D
    Colour otherColour{0.227f, 0.294f, 0.369f, 1};    // #3A4B5E

    /// Shows the level in force.
    void onStart() override;
    /// Stores `level` ("low", "medium" or "high") and applies it; anything else is logged and
    /// changes nothing.
    void SetQuality(std::string level);

private:
    void show();
};

}  // namespace cr
