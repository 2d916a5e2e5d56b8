#pragma once
// Textures on the GPU: RGBA images (sprites, materials) and one-channel atlases (text).
#include "engine/render/image.h"

#include <memory>
#include <string>

namespace cr {

struct TextureOptions {
    bool mipmaps = true;
    /// Repeat outside 0..1 (tiling ground); otherwise clamp to the edge (sprites, UI).
    bool repeat = false;
    /// Linear filtering; off gives crisp nearest-pixel sampling.
    bool smooth = true;
};

class Texture {
public:
    /// Uploads an RGBA image (needs a current GL context).
    explicit Texture(const Image& image, const TextureOptions& options = {});
    /// Uploads a one-channel (red) image of `width` x `height` bytes, rows top first.
    static std::unique_ptr<Texture> singleChannel(int width, int height, const unsigned char* data,
                                                  const TextureOptions& options = {});
    /// Loads a PNG file. Logs and returns null when it cannot be read.
    static std::unique_ptr<Texture> fromFile(const std::string& path, const TextureOptions& options = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void bind(int unit) const;

private:
    Texture() = default;
    void upload(int w, int h, unsigned format, const void* data, const TextureOptions& options);
    unsigned id_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace cr
