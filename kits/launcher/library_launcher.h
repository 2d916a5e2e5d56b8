#pragma once
// The library launcher: one big card for every demo scene of the build list (an entry with a
// "library" card), each with its picture, title and line; a click on a card loads that scene. With
// no demo listed it says so. Put it on a UI element under a canvas: the cards are centred on it.
#include "engine/core/component.h"
#include "engine/math/math.h"

#include <string>

namespace cr {

class TypeRegistry;

class LibraryLauncher : public Behaviour {
public:
    /// The space the cards share, reference pixels, centred on this element.
    Vec2 area{1200, 560};
    /// The largest a card gets, reference pixels; more cards make them smaller, same shape.
    Vec2 cardSize{370, 318};
    /// Between cards, reference pixels.
    float gap = 28;
    /// Shown instead of the cards while no demo is listed.
    std::string emptyTitle = "No demos yet";
    std::string emptyLine = "Each demo of the behaviour library adds its card here as it lands.";

    static void describe(TypeRegistry& registry);

    /// Builds the cards from the build list.
    void onStart() override;
    /// Loads the scene of that build index (a card's click).
    void Open(int buildIndex);

    /// Cards built (0 while the empty note shows).
    int cardCount() const { return cards_; }

private:
    int cards_ = 0;
};

}  // namespace cr
