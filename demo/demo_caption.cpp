#include "demo/demo_caption.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/reflect.h"

#include <string>

namespace demo {

using namespace cr;

std::string DemoCaption::text(int effect, int nextIndex) {
    if (effect < 0 || effect >= static_cast<int>(kNames.size())) return {};
    // The index has already moved on: the variant that played is the one before it.
    const int played = nextIndex == 0 ? Demo::kVariants : nextIndex;
    return std::string(kNames[static_cast<std::size_t>(effect)]) + " " + std::to_string(played) + " / " +
           std::to_string(Demo::kVariants);
}

std::array<int, 6> DemoCaption::indexes() const {
    const Demo& d = *demo;
    return {d.jumpSoundIndex, d.powerUpSoundIndex, d.gameOverSoundIndex,
            d.laserSoundIndex, d.coinSoundIndex,    d.explosionSoundIndex};
}

void DemoCaption::onStart() {
    last_ = indexes();
    caption->text = hint;
}

void DemoCaption::onLateFrame() {
    const std::array<int, 6> now = indexes();
    // Several keys in one frame: the last in key order names the caption.
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != last_[i]) caption->text = text(static_cast<int>(i), now[i]);
    last_ = now;
}

void DemoCaption::describe(TypeRegistry& registry) {
    registry.component<DemoCaption>("DemoCaption")
        .field("demo", &DemoCaption::demo)
        .field("caption", &DemoCaption::caption)
        .field("hint", &DemoCaption::hint);
}

}  // namespace demo
