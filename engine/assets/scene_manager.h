#pragma once
// Scene loading by build index, by name and by file. Requests are kept until step 1 of the next
// frame, so the frame that asked finishes on the old scene.
#include "engine/assets/json_doc.h"
#include "engine/core/world_part.h"

#include <optional>
#include <string>
#include <vector>

namespace cr {

class World;

/// A world's scene manager is its part (World::scenes()).
class SceneManager : public WorldPart {
public:
    /// How a demo scene shows in the library launcher (the optional "library" object of its
    /// build-list entry).
    struct Card {
        /// The card's title, one short line.
        std::string title;
        /// One line saying what the demo shows.
        std::string line;
        /// Asset path of a PNG of the scene (made with --screenshot); empty for none.
        std::string picture;
    };
    struct Entry {
        int index = 0;
        std::string name;
        std::string path;  // asset path of the scene file
        /// Set for the library's demo scenes only.
        std::optional<Card> card;
    };

    explicit SceneManager(World& world) : world_(world) {}

    /// Reads the build list (assets/build.json); throws FileError.
    void loadBuildList(const std::string& assetPath = "build.json");
    void setBuildList(std::vector<Entry> entries) { entries_ = std::move(entries); }
    const std::vector<Entry>& buildList() const { return entries_; }
    const Entry* entry(int index) const;
    /// By name: an exact match first, else the first entry whose name matches ignoring case (so
    /// `--scene library` finds "Library").
    const Entry* entry(const std::string& name) const;

    /// Requests a load for the next frame. An unknown index or name is logged and ignored.
    void load(int buildIndex);
    void load(const std::string& name);
    /// A scene file by asset path or file system path (outside the build list: index -1).
    void loadFile(const std::string& path);
    bool hasPending() const { return pending_.has_value(); }

    /// Step 1 of the frame: carries out the pending request. A scene that fails to load is logged
    /// and the current scene stays.
    void applyPending();
    void switchScene(World&) override { applyPending(); }
    /// Loads at once (the runner's first scene). Returns the error text, empty on success.
    std::string loadNow(int buildIndex);
    std::string loadNowByName(const std::string& name);
    std::string loadNowFile(const std::string& path);

    /// The error of the last load that failed, empty when the last load worked.
    const std::string& lastError() const { return lastError_; }
    /// Scenes loaded so far (for tests and the report).
    int loadsDone() const { return loadsDone_; }

private:
    struct Request {
        int index = -1;
        std::string name;
        std::string path;
    };
    std::string carryOut(const Request& r);

    World& world_;
    std::vector<Entry> entries_;
    std::optional<Request> pending_;
    std::string lastError_;
    int loadsDone_ = 0;
};

}  // namespace cr
