#pragma once
// A picture file named by a UI image or the GUI: the asset system checks that it exists when a scene
// loads; the painter turns it into a texture the first time it is drawn.
#include <filesystem>
#include <memory>
#include <string>

namespace cr::ui {

struct SpriteFile {
    /// The resolved file.
    std::filesystem::path file;
};

/// Registers the asset loader for SpriteFile (part of registerUiTypes).
void registerSpriteFileLoader();

}  // namespace cr::ui
