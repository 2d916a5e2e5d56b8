/*
 * Maps asset paths to files under the configured roots and hands out loaded assets that are shared
 * by type and path. A request is answered from the cache if it can be; otherwise a "FILE#PART"
 * path goes to the part loader of its type, and another path is resolved to a file for the
 * ordinary loader. Failed loads are not cached, so the next request tries again.
 */
#include "engine/assets/assets.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace cr {

Assets& Assets::instance() {
    static Assets a;
    return a;
}

// Looks at the text alone, not at the disk. The '..' test goes by whole path parts, so "a..b"
// passes and "x/../y" does not; refusing ':' also keeps out drive prefixes such as "C:".
bool Assets::isSafeAssetPath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos || p.find(':') != std::string::npos) return false;
    std::filesystem::path path(p);
    for (const auto& part : path) if (part == "..") return false;
    return true;
}

namespace {

// Whether `file`, with every link followed, still lies under `root` (links followed too): a link in
// the assets folder that leads elsewhere must not hand the game a file from outside it.
bool staysInside(const std::filesystem::path& realRoot, const std::filesystem::path& file) {
    std::error_code ec;
    const auto real = std::filesystem::canonical(file, ec);
    if (ec) return false;
    // Comparing whole path parts keeps a root "/a/b" from matching "/a/bc/x", as a plain string
    // prefix would. The file is inside when the root's parts run out first.
    auto [r, f] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    return r == realRoot.end();
}

}  // namespace

std::filesystem::path Assets::resolve(const std::string& assetPath) const {
    if (!isSafeAssetPath(assetPath)) return {};
    // A scene names the same templates and models hundreds of times; each was checked once.
    if (auto it = resolved_.find(assetPath); it != resolved_.end()) return it->second;
    // The first root with a usable file wins, so the order of the roots decides between equal
    // paths. A file that leads outside its root rules out that root only, and the search goes on.
    for (const auto& root : roots_) {
        auto f = root / assetPath;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(f, ec)) continue;
        auto real = realRoots_.find(root.string());
        if (real == realRoots_.end()) {
            const auto canonical = std::filesystem::canonical(root, ec);
            if (ec) continue;
            real = realRoots_.emplace(root.string(), canonical).first;
        }
        if (staysInside(real->second, f)) {
            resolved_.emplace(assetPath, f);
            return f;
        }
        spdlog::warn("asset \"{}\" in '{}' leads outside that folder and is not used", assetPath, root.string());
    }
    return {};
}

std::shared_ptr<void> Assets::loadErased(std::type_index type, const std::string& assetPath, std::string& error) {
    // The type is part of the key, so one path loaded as two kinds of asset has two entries and
    // the cast back from void fits.
    std::string key = std::string(type.name()) + "|" + assetPath;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // The first '#' splits the path: "sheet.png#a#b" gives the file "sheet.png" and the part
    // "a#b".
    if (const auto hash = assetPath.find('#'); hash != std::string::npos) {
        const std::string file = assetPath.substr(0, hash);
        auto pit = partLoaders_.find(type);
        if (pit == partLoaders_.end()) {
            error = "\"" + assetPath + "\" names a part of a file, which this kind of asset cannot be";
            return nullptr;
        }
        if (!isSafeAssetPath(file)) {
            error = "asset path \"" + file + "\" must be relative, without '..'";
            return nullptr;
        }
        auto asset = pit->second(file, assetPath.substr(hash + 1), error);
        if (asset) cache_[key] = asset;
        else if (error.empty()) error = "cannot load \"" + assetPath + "\"";
        return asset;
    }
    auto lit = loaders_.find(type);
    if (lit == loaders_.end()) {
        error = "no loader for this kind of asset";
        return nullptr;
    }
    if (!isSafeAssetPath(assetPath)) {
        error = "asset path \"" + assetPath + "\" must be relative, without '..'";
        return nullptr;
    }
    auto file = resolve(assetPath);
    if (file.empty()) {
        error = "missing asset \"" + assetPath + "\"";
        return nullptr;
    }
    auto asset = lit->second(file, error);
    // A loader that returns nothing and gives no reason still leaves the caller with a message.
    if (asset) cache_[key] = asset;
    else if (error.empty()) error = "cannot load \"" + assetPath + "\"";
    return asset;
}

}  // namespace cr
