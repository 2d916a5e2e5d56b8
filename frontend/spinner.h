#pragma once
// A loading spinner: the UI children of its object (paw prints) travel round a circle, the leading
// one brightest and the others fading behind it. It turns with real time, whatever the game does,
// and shows no progress: it only says the game is busy.
#include "engine/core/component.h"

#include <vector>

namespace cr {

class TypeRegistry;

namespace ui { class Graphic; class RectTransform; }

class Spinner : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// Radius of the circle, reference pixels.
    float radius = 70;
    /// Degrees per second, clockwise on screen.
    float degreesPerSecond = 180;
    /// Opacity of the last child, 0..1 (the first is fully opaque).
    float tailAlpha = 0.2f;

    void onStart() override;
    void onFrame() override;

    /// Where child `i` of `count` is at `angleDegrees`: offset from the centre, reference pixels
    /// (y down; 0 degrees is straight up).
    static Vec2 placeOf(int i, int count, float angleDegrees, float radius);

private:
    struct Mark {
        Ref<ui::RectTransform> rect;
        std::vector<std::pair<Ref<ui::Graphic>, float>> graphics;  // with their own opacity
    };
    void place();
    std::vector<Mark> marks_;
    float angle_ = 0;
};

}  // namespace cr
