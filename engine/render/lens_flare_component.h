#pragma once
// The sun's lens flare. On an object with a camera it shows in that camera's view; elsewhere (on
// the sun, say) it shows in the view of the main camera (the camera tagged "MainCamera").
// Game code sets `strength` each frame as it likes (the chase camera dims it in its far view).
#include "engine/core/component.h"

#include <cstdint>

namespace cr {

class TypeRegistry;

class LensFlare : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// 0..1; 0 hides the flare.
    float strength = 1.0f;

protected:
    void onLiveStateChanged() override;

private:
    friend class RenderSystem;
    std::uint64_t joinedTo_ = 0;
};

}  // namespace cr
