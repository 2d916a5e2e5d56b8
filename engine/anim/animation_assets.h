#pragma once
// Clip files and animator files as assets: `AssetRef<anim::Clip>` and `AssetRef<AnimatorController>`
// fields name them by asset path ("clips/wolf_run.json", "animators/frog.json") and the scene loader
// loads them through the asset cache, so a bad or missing file fails the scene load with its place.
#include "engine/anim/clip.h"
#include "engine/anim/controller.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace cr {

/// An animator file with every clip its states name already loaded: a controller that loaded can
/// always start.
struct AnimatorController {
    std::shared_ptr<const anim::ControllerDef> definition;
    /// By the clip reference as the file writes it.
    std::unordered_map<std::string, std::shared_ptr<const anim::Clip>> clips;
};

/// Loads a clip file; nullptr with `error` ("path:line:column: message") when it cannot.
std::shared_ptr<anim::Clip> loadClipAsset(const std::filesystem::path& file, std::string& error);
/// Loads an animator file and the clips of its states through the asset cache; nullptr with `error`
/// when the file or one of its clips cannot be loaded (the error points at that clip reference).
std::shared_ptr<AnimatorController> loadAnimatorControllerAsset(const std::filesystem::path& file, std::string& error);

/// Registers both loaders with the asset cache.
void registerAnimationAssets();

}  // namespace cr
