#pragma once
// The effects screen's caption: names the effect whose sound played last and which of its variants
// that was ("Laser 7 / 30"), read from the demo's sound indexes each late frame step. Before any
// sound it shows `hint`.
#include "demo/demo.h"
#include "engine/ui/text.h"

#include <array>
#include <string>

namespace demo {

class DemoCaption : public cr::Behaviour {
public:
    cr::Ref<Demo> demo;
    cr::Ref<cr::ui::Text> caption;
    /// Shown until the first effect plays.
    std::string hint = "Tap or press 1 to 6";

    /// The six effects in key order, as the caption names them.
    static constexpr std::array<const char*, 6> kNames = {"Jump", "Power-up", "Game over", "Laser", "Coin", "Explosion"};
    /// The caption once a sound has played and the effect's index moved on to `nextIndex`:
    /// "Laser 7 / 30" after variant 6 (counted from 0) played.
    static std::string text(int effect, int nextIndex);

    static void describe(cr::TypeRegistry& registry);

    void onStart() override;
    void onLateFrame() override;

private:
    std::array<int, 6> indexes() const;
    std::array<int, 6> last_{};
};

}  // namespace demo
