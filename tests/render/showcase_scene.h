#pragma once
// A small picture-book scene that uses every part of the renderer: ground, path, trees, rocks,
// fences, water, coins, animals from a model file, and a 2D layer with text, panel, gauge and
// lens flare. Tests render it to check the look; its screenshot is the visual reference.
#include "engine/render/font.h"
#include "engine/render/gpu_model.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

#include <memory>
#include <vector>

namespace cr::test {

class ShowcaseScene {
public:
    /// Needs a current GL context. `modelFile` is the animal to place.
    explicit ShowcaseScene(const std::string& modelFile);
    CameraDesc camera() const;
    /// Submits the 3D items and draws the camera and the 2D layer (between beginFrame and endFrame).
    void draw(Renderer& renderer, int width, int height);
    /// Draws the view turned toward the sun, with its lens flare.
    void drawTowardSun(Renderer& renderer);

private:
    Material& material(const glm::vec4& colour, bool transparent = false);
    void add(const Mesh& mesh, Material& m, const glm::mat4& world, bool shadow = true);

    std::vector<std::unique_ptr<Mesh>> meshes_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<DrawItem> items_;
    MeshCache cache_;
    std::unique_ptr<GpuModel> fox_;
    std::unique_ptr<Font> font_, bold_;
};

}  // namespace cr::test
