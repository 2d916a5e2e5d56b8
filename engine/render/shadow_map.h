#pragma once
// The sun's depth texture and the framebuffer that renders into it.
namespace cr {

class ShadowMap {
public:
    /// `size` texels square (needs a current GL context), 24-bit depth or, `compact`, 16-bit (half
    /// the memory; enough over a shadow box of a few hundred units). Throws RenderError if the
    /// driver cannot make the framebuffer.
    explicit ShadowMap(int size, bool compact = false);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    int size() const { return size_; }
    bool compact() const { return compact_; }
    /// Binds the framebuffer and viewport and clears depth.
    void beginPass() const;
    /// Binds the depth texture (compare mode, filtered) for sampling.
    void bindTexture(int unit) const;
    /// Copies the depth of `from` (same size and depth format) into this map. A map only ever
    /// filled this way is never a render target, so a software rasteriser reads it without first
    /// finishing the frames it has queued. Leaves the framebuffer binding at 0.
    void copyFrom(const ShadowMap& from) const;

private:
    int size_ = 0;
    bool compact_ = false;
    unsigned fbo_ = 0, depth_ = 0;
};

}  // namespace cr
