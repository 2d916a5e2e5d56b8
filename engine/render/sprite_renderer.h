#pragma once
// A 2D picture standing in the world: a quad in the object's XY plane, facing -Z (toward a camera
// that looks along +Z), centred on the object and sized by the picture (`pixelsPerUnit` pixels make
// one world unit) times the object's scale. Sprites blend over what is behind them; among
// themselves they draw in increasing `sortOrder`, then back to front.
#include "engine/assets/assets.h"
#include "engine/math/math.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite_asset.h"

namespace cr {

class TypeRegistry;

class SpriteRenderer : public RendererComponent {
public:
    static void describe(TypeRegistry& registry);

    /// The picture shown; none draws nothing (and is never visible).
    AssetRef<Sprite> sprite;
    /// RGBA tint.
    Colour colour;
    /// Mirror left to right / top to bottom.
    bool flipX = false;
    bool flipY = false;
    /// Higher orders draw over lower ones.
    int sortOrder = 0;
    /// Picture pixels per world unit.
    float pixelsPerUnit = 100.0f;

    /// Size of the quad before the object's scale, world units.
    Vec2 size() const;

protected:
    void collect(RenderQueue& queue) override;

private:
    MaterialSlot material_;
};

}  // namespace cr
