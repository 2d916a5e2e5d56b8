#pragma once
// The sun's depth texture and the framebuffer that renders into it.
namespace cr {

class ShadowMap {
public:
    /// `size` texels square (needs a current GL context). Throws RenderError if the driver
    /// cannot make the framebuffer.
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    int size() const { return size_; }
    /// Binds the framebuffer and viewport and clears depth.
    void beginPass() const;
    /// Binds the depth texture (compare mode, filtered) for sampling.
    void bindTexture(int unit) const;

private:
    int size_ = 0;
    unsigned fbo_ = 0, depth_ = 0;
};

}  // namespace cr
