#pragma once
// Catches flies: when the eat clip reaches full reach it calls "TongueOut" on the frog, and the
// nearest fly in front of the mouth and within reach is eaten.
#include "engine/core/component.h"
#include "engine/math/math.h"

#include <string>

namespace cr {
class TypeRegistry;
}

namespace frogkit {

class FrogTongue : public cr::Behaviour {
public:
    /// The mouth, in the frog's own axes from its origin (world units).
    cr::Vec3 mouth{0, 0.35f, 0.55f};
    /// How far the tongue reaches from the mouth, world units.
    float reach = 1.2f;
    /// Flies carry this tag.
    std::string flyTag = "Fly";
    /// Flies eaten so far.
    int eaten = 0;

    static void describe(cr::TypeRegistry& registry);

    /// The nearest fly within reach and in front of the mouth is eaten (it is told "Eaten").
    void TongueOut();
};

}  // namespace frogkit
