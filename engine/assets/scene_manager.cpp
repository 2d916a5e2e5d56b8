/*
 * Keeps the build list and swaps the world's scene on request. Requests by index or name are
 * looked up in entries_, so the list has to be loaded or set first; a request by path needs no
 * list. Deferred requests wait in pending_, where a newer one replaces an older one, until
 * applyPending takes them out. Both these and the immediate loads end in carryOut, which stages
 * the new scene completely before it unloads the current one.
 */
#include "engine/assets/scene_manager.h"

#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/world.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <filesystem>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace cr {

namespace {

// Asks glibc to hand free heap pages back to the system; with any other C library the body is
// empty and the call does nothing.
void returnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Keys are checked before the values are read, so a misspelt optional key such as "pictures" is
// reported instead of being silently dropped.
SceneManager::Card readCard(const JsonNode& n) {
    n.expectObject();
    for (auto it = n->begin(); it != n->end(); ++it)
        if (it.key() != "title" && it.key() != "line" && it.key() != "picture")
            JsonNode(n.doc(), it.value(), n.pointer() + "/" + pointerEscape(it.key()))
                .failKey("unknown key \"" + it.key() + "\" in a library card (title, line, picture)");
    SceneManager::Card card;
    card.title = n.child("title").asString();
    card.line = n.child("line").asString();
    if (n.has("picture")) {
        JsonNode pic = n.child("picture");
        card.picture = pic.asString();
        if (!Assets::isSafeAssetPath(card.picture)) pic.fail("picture path must be relative, without '..'");
        if (Assets::instance().resolve(card.picture).empty()) pic.fail("missing picture \"" + card.picture + "\"");
    }
    return card;
}

// Folds one byte at a time. The casts are needed because tolower is undefined for negative values,
// which a plain char can hold.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

// Fills a local list and moves it into entries_ at the end, so an exception part way leaves the
// previous list in place. Scene files are only checked for existence here, not parsed.
void SceneManager::loadBuildList(const std::string& assetPath) {
    auto file = Assets::instance().resolve(assetPath);
    if (file.empty()) throw FileError(assetPath, {}, "missing build list");
    JsonDoc doc = JsonDoc::load(file.string(), assetPath);
    JsonNode root(doc);
    root.expectObject();
    JsonNode list = root.child("scenes");
    list.expectArray();
    std::vector<Entry> out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonNode e = list.at(i);
        e.expectObject();
        Entry entry;
        entry.index = static_cast<int>(i);
        entry.name = e.child("name").asString();
        entry.path = e.child("path").asString();
        if (!Assets::isSafeAssetPath(entry.path)) e.child("path").fail("scene path must be relative, without '..'");
        if (Assets::instance().resolve(entry.path).empty()) e.child("path").fail("missing scene \"" + entry.path + "\"");
        if (e.has("library")) entry.card = readCard(e.child("library"));
        // This comparison is exact, so "Library" and "library" may both be listed; the lookup by
        // name then tells them apart by its exact pass.
        for (const auto& other : out)
            if (other.name == entry.name) e.child("name").fail("scene name \"" + entry.name + "\" is listed twice");
        out.push_back(std::move(entry));
    }
    entries_ = std::move(out);
}

// Compares the stored index rather than using it as a position, since setBuildList accepts entries
// in any order. The pointer leads into entries_ and is good only until the list is replaced.
const SceneManager::Entry* SceneManager::entry(int index) const {
    for (const auto& e : entries_) if (e.index == index) return &e;
    return nullptr;
}

const SceneManager::Entry* SceneManager::entry(const std::string& name) const {
    for (const auto& e : entries_) if (e.name == name) return &e;
    for (const auto& e : entries_) if (sameIgnoringCase(e.name, name)) return &e;
    return nullptr;
}

void SceneManager::load(int buildIndex) {
    const Entry* e = entry(buildIndex);
    if (!e) {
        spdlog::error("no scene with build index {}", buildIndex);
        return;
    }
    // The strings are copied, so replacing the build list before the next frame does not affect
    // the request.
    pending_ = Request{e->index, e->name, e->path};
}

void SceneManager::load(const std::string& name) {
    const Entry* e = entry(name);
    if (!e) {
        spdlog::error("no scene named '{}' in the build list", name);
        return;
    }
    pending_ = Request{e->index, e->name, e->path};
}

void SceneManager::loadFile(const std::string& path) { pending_ = Request{-1, {}, path}; }

void SceneManager::applyPending() {
    if (!pending_) return;
    Request r = *pending_;
    // Cleared before the load runs, so a request made during the load is kept for the next call
    // and a failing one is not retried every frame.
    pending_.reset();
    std::string err = carryOut(r);
    if (!err.empty()) spdlog::error("{}", err);
}

std::string SceneManager::loadNow(int buildIndex) {
    const Entry* e = entry(buildIndex);
    if (!e) return "no scene with build index " + std::to_string(buildIndex);
    return carryOut({e->index, e->name, e->path});
}

std::string SceneManager::loadNowByName(const std::string& name) {
    const Entry* e = entry(name);
    if (!e) return "no scene named '" + name + "' in the build list";
    return carryOut({e->index, e->name, e->path});
}

std::string SceneManager::loadNowFile(const std::string& path) { return carryOut({-1, {}, path}); }

std::string SceneManager::carryOut(const Request& r) {
    try {
        // A build-list path is an asset path; a file given on the command line is opened as it is.
        std::string file = r.path;
        // When the lookup finds nothing, the path is still tried as written, relative to the
        // working directory.
        if (Assets::isSafeAssetPath(r.path)) {
            auto resolved = Assets::instance().resolve(r.path);
            if (!resolved.empty()) file = resolved.string();
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) throw FileError(r.path, {}, "cannot open the scene file");
        auto doc = std::make_shared<const JsonDoc>(JsonDoc::load(file, r.path));
        SceneLoader::Staged staged = SceneLoader::build(world_, doc);
        // Only now that the new scene is complete does the old one go.
        const bool replacing = loadsDone_ > 0;
        world_.unloadScene();
        Scene s;
        s.id = world_.nextSceneId();
        s.buildIndex = r.index;
        // First the build list's name, then the scene's own, then the file name without its last
        // extension: "maps/a.b.json" gives "a.b".
        s.name = !r.name.empty() ? r.name : (!staged.name.empty() ? staged.name : std::filesystem::path(r.path).stem().string());
        s.path = r.path;
        world_.setCurrentScene(s);
        // Stamped before commit and the loaded notice, so the objects already carry the new id
        // when those run.
        for (SceneObject* o : staged.objects) o->sceneId_ = s.id;
        SceneLoader::commit(world_, staged);
        world_.notifySceneLoaded();
        ++loadsDone_;
        // The old scene's memory goes back to the system, so each reload starts from the same
        // footprint instead of growing on the freed blocks' fragments.
        if (replacing) returnFreeMemory();
        lastError_.clear();
        return {};
    } catch (const FileError& e) {
        lastError_ = e.what();
        return lastError_;
    }
}

}  // namespace cr
