#pragma once
// Draws one built-in shape (cube, sphere, capsule, cylinder, cone, plane, quad), or the triangles
// of a mesh file, with the object's transform, in one flat colour or a picture tinted by it. Renderers of the same shape and look
// share a mesh and a material, so the renderer draws them together in one instanced call.
#include "engine/assets/assets.h"
#include "engine/assets/triangle_mesh.h"
#include "engine/math/math.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite_asset.h"

namespace cr {

class TypeRegistry;

class MeshRenderer : public RendererComponent {
public:
    static void describe(TypeRegistry& registry);

    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    /// A mesh file (`*.mesh.json`, world units in the object's space) drawn instead of `mesh`,
    /// flat-shaded; a texture on it is laid by x and z (one repeat per world unit).
    AssetRef<TriangleMesh> meshFile;
    /// RGBA; multiplies the texture. Alpha counts only for transparent renderers.
    Colour colour;
    /// On a mesh file with tones: the colour where the tone is above 0, `colour` being the one
    /// below. The line between them stays crisp at any distance and is smoothed across one pixel
    /// (two grass tones, or a transparent fringe that fades a surface's edge out).
    Colour toneColour;
    /// Optional picture wrapped over the shape.
    AssetRef<Sprite> texture;
    /// How many times the texture repeats across the shape (tiling ground).
    float textureTiling = 1.0f;
    /// Sun, ambient and shadows; unlit shows the colour as it is.
    bool lit = true;
    /// Alpha-blended and drawn after the opaque things; never casts a shadow.
    bool transparent = false;
    /// Transparent renderers (and particles, sprites) draw in increasing order of this, then back
    /// to front.
    int sortOrder = 0;
    bool castsShadow = true;
    bool receivesShadows = true;

protected:
    void collect(RenderQueue& queue) override;

private:
    MaterialSlot material_;
    // Bounds of the mesh file, kept for the file they were taken from.
    const TriangleMesh* boundsOf_ = nullptr;
    Bounds fileBounds_;
};

}  // namespace cr
