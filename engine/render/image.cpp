/*
 * Moves pictures between files or memory and RGBA8 Image values. Both readers ask stb for four
 * channels whatever the source holds, then pass the decoded buffer to one helper that copies and
 * frees it. Failures are logged here and come back as nothing or false.
 */
#include "engine/render/image.h"

#include <spdlog/spdlog.h>

#include <cstring>

// The implementations stay private to this file so no other library's copy of stb can clash.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace cr {

namespace {
// Takes over `data`: the stb buffer is freed here after the copy, so a caller must not touch it
// again.
std::optional<Image> fromStb(unsigned char* data, int w, int h) {
    if (!data) return std::nullopt;
    Image img(w, h);
    // The byte count is the Image's own w * h * 4, which fits the buffer because both callers ask
    // for 4 channels.
    std::memcpy(img.pixels.data(), data, img.pixels.size());
    stbi_image_free(data);
    return img;
}
}  // namespace

std::optional<Image> loadImage(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // `n` receives the channel count of the source, not of the returned buffer, so it must not be
    // used for sizes.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        spdlog::error("cannot read image '{}': {}", path, stbi_failure_reason());
        return std::nullopt;
    }
    return fromStb(data, w, h);
}

std::optional<Image> decodeImage(const std::uint8_t* bytes, std::size_t size) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    if (!data) {
        spdlog::error("cannot decode image: {}", stbi_failure_reason());
        return std::nullopt;
    }
    return fromStb(data, w, h);
}

bool savePng(const std::string& path, const Image& image) {
    if (image.empty()) {
        spdlog::error("cannot write '{}': the image is empty", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4)) {
        spdlog::error("cannot write PNG '{}'", path);
        return false;
    }
    return true;
}

void flipRows(Image& image) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Each step swaps a pair, so half the height is enough: with 5 rows y takes 0 and 1, and row 2
    // stays put.
    for (int y = 0; y < image.height / 2; ++y) {
        std::uint8_t* a = image.at(0, y);
        std::uint8_t* b = image.at(0, image.height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace cr
