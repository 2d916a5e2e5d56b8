#pragma once
// An offscreen picture the 3D view is drawn into when it is not drawn straight into the window:
// at a lower resolution (render scale) or multisampled. resolve() puts it on the window's
// framebuffer, stretched with linear filtering, before the 2D layer, UI and GUI paint over it at
// full size.
#include <glm/glm.hpp>

namespace cr {

class SceneTarget {
public:
    /// `size` in pixels; `samples` 0 for a plain picture. Asks the driver for at most what it
    /// supports (GL_MAX_SAMPLES) and drops multisampling when the framebuffer will not complete
    /// with it. Throws RenderError when even the plain picture cannot be made.
    SceneTarget(glm::ivec2 size, int samples);
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    glm::ivec2 size() const { return size_; }
    /// What the driver gave: 0 when not multisampled.
    int samples() const { return samples_; }
    /// Samples asked for when made (to tell a wish the driver refused from a changed wish).
    int requestedSamples() const { return requested_; }
    /// The framebuffer to draw the 3D view into.
    unsigned framebuffer() const { return drawFbo_; }
    /// Copies the picture onto framebuffer `destination` of `destinationSize` pixels (resolving the
    /// samples first, then stretching) and leaves `destination` bound.
    void resolve(unsigned destination, glm::ivec2 destinationSize) const;

private:
    bool build(int samples);
    void release();

    glm::ivec2 size_;
    int samples_ = 0;
    int requested_ = 0;
    unsigned drawFbo_ = 0, colour_ = 0, depth_ = 0;
    // With samples, they are resolved here first: GL ES blits from a multisampled framebuffer only
    // to a rectangle of the same size and the same format, and the window's may differ in both.
    unsigned resolveFbo_ = 0, resolveColour_ = 0;
};

}  // namespace cr
