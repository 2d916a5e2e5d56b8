#pragma once
// Shows the stored coin total in a text on any screen; read every frame, so a change made anywhere
// shows at the next frame.
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class Coins : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    int coins = 0;
    cr::Ref<cr::ui::Text> coinText;
    void onFrame() override;
};

}  // namespace race
