#include "tools/sprites/png_file.h"

#include "engine/core/log.h"

// The implementation stays private to this file so no other library's copy of stb can clash.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace cr::sprites {

bool writePng(const std::string& path, const Canvas& canvas) {
    const Image& img = canvas.image();
    if (stbi_write_png(path.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4) == 0) {
        spdlog::error("cannot write {}", path);
        return false;
    }
    return true;
}

}  // namespace cr::sprites
