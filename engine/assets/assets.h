#pragma once
// Content files by path under the asset roots (the source assets/ folder and the build tree's
// generated assets), loaded once and shared. Each asset kind registers a loader.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace cr {

class Assets {
public:
    static Assets& instance();

    /// Folders searched in order for a relative asset path.
    void setRoots(std::vector<std::filesystem::path> roots) {
        roots_ = std::move(roots);
        forgetResolved();
    }
    void addRoot(std::filesystem::path root) {
        roots_.push_back(std::move(root));
        forgetResolved();
    }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    /// The file for an asset path, or empty when no root has it. Paths are relative, with '/'
    /// separators and no '..' part, so content cannot reach outside the asset folders. A path found
    /// once is remembered until the roots change or clearCache() (a missing one is looked for
    /// again each time).
    std::filesystem::path resolve(const std::string& assetPath) const;
    static bool isSafeAssetPath(const std::string& assetPath);

    /// A loader turns a file into a T, or returns nullptr and sets `error`.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path& file, std::string& error)>;
    template <class T>
    void setLoader(Loader<T> loader) {
        loaders_[typeid(T)] = [loader](const std::filesystem::path& f, std::string& e) -> std::shared_ptr<void> {
            return loader(f, e);
        };
    }
    template <class T>
    bool hasLoader() const { return loaders_.count(typeid(T)) > 0; }

    /// A loader for paths that name a part of a file, "FILE#PART" (one frame of a sprite sheet):
    /// it gets the file's asset path (already checked to be safe) and the part after the '#'.
    template <class T>
    using PartLoader = std::function<std::shared_ptr<T>(const std::string& fileAssetPath, const std::string& part,
                                                        std::string& error)>;
    template <class T>
    void setPartLoader(PartLoader<T> loader) {
        partLoaders_[typeid(T)] = [loader](const std::string& f, const std::string& part, std::string& e)
            -> std::shared_ptr<void> { return loader(f, part, e); };
    }
    template <class T>
    bool hasPartLoader() const { return partLoaders_.count(typeid(T)) > 0; }

    /// Loads (or returns the cached) asset; nullptr with `error` set when it cannot.
    template <class T>
    std::shared_ptr<T> load(const std::string& assetPath, std::string& error) {
        return std::static_pointer_cast<T>(loadErased(typeid(T), assetPath, error));
    }
    void clearCache() {
        cache_.clear();
        forgetResolved();
    }

private:
    std::shared_ptr<void> loadErased(std::type_index type, const std::string& assetPath, std::string& error);
    void forgetResolved() {
        resolved_.clear();
        realRoots_.clear();
    }
    std::vector<std::filesystem::path> roots_;
    /// Asset path → its file, and root → the root with every link followed.
    mutable std::unordered_map<std::string, std::filesystem::path> resolved_;
    mutable std::unordered_map<std::string, std::filesystem::path> realRoots_;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::filesystem::path&, std::string&)>> loaders_;
    std::unordered_map<std::type_index,
                       std::function<std::shared_ptr<void>(const std::string&, const std::string&, std::string&)>>
        partLoaders_;
    std::unordered_map<std::string, std::shared_ptr<void>> cache_;
};

/// A field that names an asset file ("sounds/coin.wav"); holds the loaded asset.
template <class T>
struct AssetRef {
    std::string path;
    std::shared_ptr<T> asset;
    T* get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    T& operator*() const { return *asset; }
    explicit operator bool() const { return asset != nullptr; }
};

}  // namespace cr
