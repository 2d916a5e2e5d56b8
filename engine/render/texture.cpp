/*
 * Creates 2D textures from pixels in memory and binds them for drawing. The constructor,
 * singleChannel and, by way of the constructor, fromFile all end in upload, which makes the GL
 * object, sends the pixels and fixes the sampling. The object owns its GL name, so it must be
 * created and destroyed while the GL context is current.
 */
#include "engine/render/texture.h"

#include "engine/render/gl.h"

namespace cr {

Texture::Texture(const Image& image, const TextureOptions& options) {
    upload(image.width, image.height, GL_RGBA, image.pixels.data(), options);
}

std::unique_ptr<Texture> Texture::singleChannel(int width, int height, const unsigned char* data,
                                                const TextureOptions& options) {
    std::unique_ptr<Texture> t(new Texture());
    t->upload(width, height, GL_RED, data, options);
    return t;
}

std::unique_ptr<Texture> Texture::fromFile(const std::string& path, const TextureOptions& options) {
    auto img = loadImage(path);
    if (!img) return nullptr;
    return std::make_unique<Texture>(*img, options);
}

Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
}

void Texture::upload(int w, int h, unsigned format, const void* data, const TextureOptions& o) {
    width_ = w;
    height_ = h;
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are tightly packed. Under GL's default alignment of 4, a one-channel image 5 pixels
    // wide would be read as if its rows were 8 bytes apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's first row is the bottom one; our images are top first, so v = 0 samples the top row.
    // Every UV producer in the renderer follows this (sprites, glyphs, mesh uvs of quads).
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format,
                 GL_UNSIGNED_BYTE, data);
    const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // A mipmap filter is chosen only when mipmaps are generated below; without them the texture
    // would be incomplete and would not sample properly.
    GLint minFilter = o.smooth ? (o.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                               : (o.mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, o.smooth ? GL_LINEAR : GL_NEAREST);
    if (o.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture::bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace cr
