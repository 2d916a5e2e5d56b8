#pragma once
// Shows the display name of the animal on the stand: each frame, the name of the first active
// object of `animals` (the selection's display models, in roster order), or nothing when none is.
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "frontend/roster_names.h"

#include <vector>

namespace cr {

class TypeRegistry;

class ShownAnimalName : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    std::vector<Ref<SceneObject>> animals;
    Ref<ui::Text> label;
    /// The roster file ("critters/roster.json").
    AssetRef<RosterNames> roster;

    void onFrame() override;
};

}  // namespace cr
