/*
 * Places a picture in the world as a quad primitive scaled to the picture's size and moved by the
 * object's transform. collect() builds one render item per call, with an unlit, transparent
 * material that neither casts nor receives shadows, and hands it to the queue.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace cr {

Vec2 SpriteRenderer::size() const {
    if (!sprite) return Vec2(0);
    // A setting of zero or less falls back to 100; a picture 32 pixels wide at 16 per unit is 2
    // units wide.
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return Vec2(sprite->width() / ppu, sprite->height() / ppu);
}

void SpriteRenderer::collect(RenderQueue& queue) {
    if (!sprite) return;
    const Vec2 s = size();
    RenderItem item;
    item.world = glm::scale(transform().localToWorld(), glm::vec3(flipX ? -s.x : s.x, flipY ? -s.y : s.y, 1.0f));
    item.bounds = &primitiveBounds(PrimitiveMesh::Quad);
    item.layer = object().layer();
    item.castsShadow = false;
    item.sortOrder = sortOrder;
    // Without GPU resources the item is still queued with its transform, bounds and order, but
    // gets no mesh or material here.
    if (GpuResources* gpu = queue.gpu()) {
        MaterialKey k;
        k.colour = colour.vec();
        k.texture = gpu->texture(sprite.asset, false);
        k.lit = false;
        k.transparent = true;
        k.receivesShadows = false;
        // A single flip makes one scale negative, which reverses the quad's winding; culling back
        // faces would then hide it.
        k.doubleSided = true;
        item.mesh = gpu->primitive(PrimitiveMesh::Quad);
        item.material = material_.get(*gpu, k);
    }
    queue.add(item);
}

void SpriteRenderer::describe(TypeRegistry& registry) {
    registry.component<SpriteRenderer>("SpriteRenderer")
        .base<RendererComponent>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("colour", &SpriteRenderer::colour)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortOrder", &SpriteRenderer::sortOrder)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

}  // namespace cr
