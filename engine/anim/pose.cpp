/*
 * Stores target transforms by path and decides which paths a mask lets through. A target has the
 * same index in the path list, the transform list and the lookup map, and add is what keeps the
 * three in step. Layout ids and mask revisions change on edits, so a cache can compare numbers
 * instead of paths.
 */
#include "engine/anim/pose.h"

#include <algorithm>
#include <atomic>

namespace cr::anim {

namespace {
std::uint64_t nextLayout() {
    // One counter serves all poses, so separately built poses never share an id. Relaxed order is
    // enough because only uniqueness matters.
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Pose::Pose() : layout_(nextLayout()) {}

Pose::Pose(const std::vector<std::string>& paths) : layout_(nextLayout()) {
    for (const auto& p : paths) add(p);
    layout_ = nextLayout();
}

int Pose::add(std::string_view path) {
    int existing = find(path);
    // A known path keeps its index, transform and layout id, so caches stay valid.
    if (existing >= 0) return existing;
    int index = static_cast<int>(paths_.size());
    paths_.emplace_back(path);
    // Growing the vector may move its elements, so references and spans taken from the pose
    // earlier must be fetched again.
    targets_.emplace_back();
    index_.emplace(std::string(path), index);
    layout_ = nextLayout();
    return index;
}

int Pose::find(std::string_view path) const {
    auto it = index_.find(std::string(path));
    return it == index_.end() ? -1 : it->second;
}

void Pose::clearDriven() {
    // Transforms are left as they are; only the record of what was written is reset.
    for (auto& t : targets_) t.driven = 0;
}

bool isValidTargetPath(std::string_view p) {
    if (p.empty()) return true;
    if (p.front() == '/' || p.back() == '/') return false;
    return p.find("//") == std::string_view::npos;
}

bool isSameOrBelow(std::string_view path, std::string_view root) {
    if (root.empty()) return true;
    if (path.size() < root.size() || path.substr(0, root.size()) != root) return false;
    // The character after the prefix must be a separator: "Body/Head" is below "Body", "Body2" is
    // not.
    return path.size() == root.size() || path[root.size()] == '/';
}

void PathMask::add(std::string path, bool recursive) {
    entries_.push_back({std::move(path), recursive});
    ++revision_;
}

void PathMask::remove(std::string_view path) {
    auto before = entries_.size();
    std::erase_if(entries_, [&](const Entry& e) { return e.path == path; });
    // Removing the last entry leaves an empty mask, which allows every path instead of none.
    if (entries_.size() != before) ++revision_;
}

bool PathMask::allows(std::string_view path) const {
    if (entries_.empty()) return true;
    for (const auto& e : entries_) {
        // Entries only add permission, so one match is enough. A non-recursive "" allows just the
        // object itself, a recursive one everything.
        if (e.recursive ? isSameOrBelow(path, e.path) : path == e.path) return true;
    }
    return false;
}

}  // namespace cr::anim
