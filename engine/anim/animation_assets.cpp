/*
 * Turns animation files into shared assets and hooks both loaders into the asset cache. A clip
 * file is parsed directly; an animator file is parsed first, then the clip of each state is
 * requested through the cache and kept beside the definition. Failures leave as a null pointer
 * with the text in `error`, whether they came back as a result or were thrown as a FileError.
 */
#include "engine/anim/animation_assets.h"

#include "engine/anim/clip_file.h"
#include "engine/anim/controller_file.h"
#include "engine/anim/json_reader.h"
#include "engine/assets/assets.h"
#include "engine/assets/json_doc.h"

namespace cr {

std::shared_ptr<anim::Clip> loadClipAsset(const std::filesystem::path& file, std::string& error) {
    auto r = anim::loadClipFile(file.string());
    if (!r) {
        error = r.error();
        return nullptr;
    }
    return std::make_shared<anim::Clip>(std::move(*r));
}

std::shared_ptr<AnimatorController> loadAnimatorControllerAsset(const std::filesystem::path& file, std::string& error) {
    try {
        JsonDoc doc = JsonDoc::load(file.string());
        auto def = anim::readController(doc);
        if (!def) {
            error = def.error();
            return nullptr;
        }
        auto out = std::make_shared<AnimatorController>();
        JsonNode root(doc);
        const auto& layers = def->layers;
        for (std::size_t l = 0; l < layers.size(); ++l) {
            for (std::size_t s = 0; s < layers[l].states.size(); ++s) {
                const std::string& ref = layers[l].states[s].clip;
                // States may have no clip or share one: for the references "a", "", "a" only the
                // first asks the cache.
                if (ref.empty() || out->clips.count(ref)) continue;
                std::string why;
                auto clip = Assets::instance().load<anim::Clip>(ref, why);
                if (!clip) {
                    // The loops count by index because the error's place is found by walking the
                    // JSON to the same layer and state.
                    anim::failAt(root.child("layers").at(l).child("states").at(s).child("clip"),
                                 "cannot load clip " + anim::quoteName(ref) + ": " + why);
                }
                out->clips.emplace(ref, std::move(clip));
            }
        }
        // Moved only after the loop, since `layers` and `ref` refer into `def`.
        out->definition = std::make_shared<const anim::ControllerDef>(std::move(*def));
        return out;
    } catch (const FileError& e) {
        error = e.what();
        return nullptr;
    }
}

void registerAnimationAssets() {
    Assets::instance().setLoader<anim::Clip>(loadClipAsset);
    Assets::instance().setLoader<AnimatorController>(loadAnimatorControllerAsset);
}

}  // namespace cr
