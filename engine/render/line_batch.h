#pragma once
// World-space line segments drawn over a view: the debug overlay of colliders, navigation meshes
// and paths. Lines are drawn without depth testing, so they show through what is in front.
#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace cr {

class ShaderProgram;

struct LineVertex {
    /// World units.
    glm::vec3 position{0};
    /// RGBA 0..1.
    glm::vec4 colour{1};
};

class LineBatch {
public:
    /// Needs a current GL context.
    LineBatch();
    ~LineBatch();
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    /// Draws `vertices` as segments (pairs; an odd last vertex is ignored) into the pixel
    /// rectangle `viewport` (x, y from the bottom-left, width, height) of `framebuffer` (0: the window's).
    void draw(const std::vector<LineVertex>& vertices, const glm::mat4& clipFromWorld, const glm::ivec4& viewport,
              unsigned framebuffer = 0);

    /// Segments drawn by the last draw.
    int segments() const { return segments_; }

private:
    std::unique_ptr<ShaderProgram> program_;
    unsigned vao_ = 0, vbo_ = 0;
    int segments_ = 0;
};

}  // namespace cr
