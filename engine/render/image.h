#pragma once
// RGBA8 images in memory, and PNG files in and out (stb_image / stb_image_write).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cr {

/// Rows top first, 4 bytes per pixel (R, G, B, A).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

/// Reads a PNG (or any format stb_image knows) as RGBA. Logs and returns nothing on failure.
std::optional<Image> loadImage(const std::string& path);
/// Decodes an image held in memory.
std::optional<Image> decodeImage(const std::uint8_t* data, std::size_t size);
/// Writes a PNG. Returns false (and logs why) when it cannot.
bool savePng(const std::string& path, const Image& image);
/// Turns rows upside down in place (GL reads bottom row first).
void flipRows(Image& image);

}  // namespace cr
