#pragma once
// Screen-space 2D drawing for sprite renderers and the UI: textured or plain quads with rotation,
// rounded rectangles, image fills (horizontal, vertical, radial) and distance-field text glyphs.
// Coordinates are pixels from the top-left corner of the frame, y down. Quads are collected and
// drawn in submission order by flush(), one draw per run of quads that share texture, blend and clip.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace cr {

class Texture;
class ShaderProgram;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// How much of an image shows. `origin` is where filling starts: Horizontal 0 left, 1 right;
/// Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
struct ImageFill {
    FillMethod method = FillMethod::None;
    /// 0..1 of the image shown.
    float amount = 1.0f;
    int origin = 0;
    /// Radial direction as seen on screen.
    bool clockwise = true;
};

enum class BlendMode { Alpha, Additive };

struct SpriteDesc {
    /// Where the pivot lands (pixels from the top-left, y down).
    glm::vec2 position{0};
    /// Pixels.
    glm::vec2 size{0};
    /// Point of the sprite placed at `position` and turned about: (0, 0) top-left, (1, 1) bottom-right.
    glm::vec2 pivot{0, 0};
    /// Degrees, clockwise on screen.
    float rotation = 0.0f;
    /// RGBA 0..1; multiplies the texture.
    glm::vec4 colour{1};
    /// Null draws the plain colour.
    const Texture* texture = nullptr;
    /// Part of the texture: (u0, v0, u1, v1) with v0 the top.
    glm::vec4 uv{0, 0, 1, 1};
    /// Rounded corners (pixels); half the smaller side gives a pill or a disc.
    float cornerRadius = 0.0f;
    ImageFill fill;
    BlendMode blend = BlendMode::Alpha;
};

/// One glyph quad of distance-field text (see text.h), axis-aligned, in pixels.
struct GlyphQuad {
    glm::vec2 min{0}, max{0};
    glm::vec2 uvMin{0}, uvMax{0};
};

class SpriteBatch {
public:
    /// Needs a current GL context.
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    /// Starts collecting for a frame of `width` x `height` pixels (drops anything not flushed).
    void begin(int width, int height);
    void draw(const SpriteDesc& sprite);
    /// Axis-aligned rectangle (x, y, width, height in pixels), optionally rounded.
    void rect(const glm::vec4& rect, const glm::vec4& colour, float cornerRadius = 0.0f);
    /// Distance-field glyphs of one font atlas. `outlineWidth` (0..0.5 distance units, 0 = none)
    /// draws `outlineColour` around the glyphs; `softness` (distance units) blurs the edge.
    void glyphs(const std::vector<GlyphQuad>& quads, const Texture& atlas, const glm::vec4& colour,
                const glm::vec4& outlineColour = glm::vec4(0), float outlineWidth = 0.0f,
                float softness = 0.0f);
    /// Limits later quads to a pixel rectangle (x, y, width, height from the top-left); none = whole frame.
    void setClip(const std::optional<glm::vec4>& rect);
    /// Draws everything collected so far, in order.
    void flush();
    /// Where flush() draws: framebuffer `framebuffer` of `pixels` (the frame's pixels are mapped
    /// onto it, so a 3D view drawn at a lower render scale takes the same 2D positions). Framebuffer
    /// 0 and {0, 0} (the default) are the window at the frame's size.
    void setTarget(unsigned framebuffer, glm::ivec2 pixels) {
        targetFbo_ = framebuffer;
        targetPixels_ = pixels;
    }

    /// Draw calls and quads issued since begin().
    int drawCalls() const { return drawCalls_; }
    int quads() const { return quadsDrawn_; }
    const Texture& whiteTexture() const { return *white_; }

private:
    struct SpriteVertex {
        glm::vec2 pos;
        glm::vec2 uv;
        glm::vec4 colour;
        glm::vec2 local;
        glm::vec4 shape;
        glm::vec4 fill;
        glm::vec4 colour2;
    };
    struct Command {
        const Texture* texture;
        BlendMode blend;
        std::optional<glm::vec4> clip;
        std::uint32_t firstQuad;
        std::uint32_t quadCount;
    };
    void addQuad(const SpriteVertex (&v)[4], const Texture* texture, BlendMode blend);

    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<Texture> white_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t iboQuads_ = 0;
    std::vector<SpriteVertex> vertices_;
    std::vector<Command> commands_;
    std::optional<glm::vec4> clip_;
    int width_ = 1, height_ = 1;
    unsigned targetFbo_ = 0;
    glm::ivec2 targetPixels_{0, 0};  // 0: the frame's own size
    int drawCalls_ = 0, quadsDrawn_ = 0;
};

}  // namespace cr
