/*
 * Turns a sheet file into separate sprites and hands them out by name or number. SpriteSheet::load
 * has readSpriteSheet check the file, decodes the picture inside the size callback that call
 * makes, then has cutFrames copy each rectangle into its own image. Frames and names are parallel
 * lists in file order, and frame() relies on that. registerSpriteSheetAssets connects this to
 * Assets, so a "file#part" sprite is found by loading the sheet and asking it for the part.
 */
#include "engine/render/sprite_sheet.h"

#include "engine/assets/assets.h"

#include <cstring>

namespace cr {

std::shared_ptr<Sprite> SpriteSheet::frame(const std::string& part) const {
    // Names are tried before numbers: if the first frame is named "1", asking for "1" gives that
    // frame, not the second one.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == part) return frames[i];
    // By number: plain digits only, so "07" and "-1" are names, not numbers.
    if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos) return nullptr;
    if (part.size() > 1 && part[0] == '0') return nullptr;
    // At most six digits get this far, so stoul cannot throw; "999999" merely lands past the end
    // and gives null.
    const std::size_t i = std::stoul(part);
    return i < frames.size() ? frames[i] : nullptr;
}

std::vector<std::shared_ptr<Sprite>> cutFrames(const Image& picture, const SpriteSheetLayout& layout) {
    std::vector<std::shared_ptr<Sprite>> out;
    out.reserve(layout.frames.size());
    for (const SpriteFrameRect& r : layout.frames) {
        auto s = std::make_shared<Sprite>();
        s->pixelArt = layout.pixelArt;
        s->image = Image(r.width, r.height);
        // Copied row by row because a picture row is usually longer than a frame row; each pixel
        // takes 4 bytes. Nothing is bounds-checked here, so rectangles must already lie inside the
        // picture, as readSpriteSheet ensures.
        for (int y = 0; y < r.height; ++y)
            std::memcpy(s->image.at(0, y), picture.at(r.x, r.y + y), static_cast<std::size_t>(r.width) * 4);
        out.push_back(std::move(s));
    }
    return out;
}

std::shared_ptr<SpriteSheet> SpriteSheet::load(const std::filesystem::path& file, std::string& error) {
    try {
        const JsonDoc doc = JsonDoc::load(file.string(), file.filename().string());
        // Filled by the callback below. readSpriteSheet returns normally only after that callback
        // gave a size, so the picture is set by the time cutFrames dereferences it.
        std::optional<Image> picture;
        const SpriteSheetLayout layout = readSpriteSheet(doc, [&](const std::string& image, std::string& err)
                                                             -> std::optional<std::pair<int, int>> {
            if (!Assets::isSafeAssetPath(image)) {
                err = "the picture \"" + image + "\" must be a relative asset path, without '..'";
                return std::nullopt;
            }
            const auto path = Assets::instance().resolve(image);
            if (path.empty()) {
                err = "missing picture \"" + image + "\"";
                return std::nullopt;
            }
            picture = loadImage(path.string());
            if (!picture || picture->empty()) {
                err = "\"" + image + "\" is not a picture this game can read (PNG)";
                return std::nullopt;
            }
            return std::make_pair(picture->width, picture->height);
        });
        auto sheet = std::make_shared<SpriteSheet>();
        sheet->frames = cutFrames(*picture, layout);
        for (const SpriteFrameRect& r : layout.frames) sheet->names.push_back(r.name);
        sheet->frameRate = layout.frameRate;
        return sheet;
    } catch (const FileError& e) {
        error = e.what();
        return nullptr;
    }
}

void registerSpriteSheetAssets() {
    registerSpriteAssets();
    Assets& assets = Assets::instance();
    // A loader that is already set is kept, which makes repeated calls harmless.
    if (!assets.hasLoader<SpriteSheet>())
        assets.setLoader<SpriteSheet>([](const std::filesystem::path& f, std::string& e) { return SpriteSheet::load(f, e); });
    if (!assets.hasPartLoader<Sprite>())
        assets.setPartLoader<Sprite>([](const std::string& file, const std::string& part, std::string& e) -> std::shared_ptr<Sprite> {
            auto sheet = Assets::instance().load<SpriteSheet>(file, e);
            if (!sheet) return nullptr;
            auto s = sheet->frame(part);
            if (!s) e = "\"" + file + "\" has no frame \"" + part + "\" (it has " + std::to_string(sheet->frames.size()) + ")";
            return s;
        });
}

}  // namespace cr
