#pragma once
// The pose buffer that sampling writes into: one local transform per animated target, where a target
// is named by its path under the animated object ("" the object itself, "Body/Head" a nested child).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cr::anim {

/// The three channels a clip can drive on a target.
enum class Channel : std::uint8_t { Position = 0, Rotation = 1, Scale = 2 };

/// Bit of `channel` in `TargetPose::driven`.
constexpr std::uint8_t channelBit(Channel channel) { return std::uint8_t(1u << unsigned(channel)); }
inline constexpr std::uint8_t kAllChannels = 0b111;

/// Local transform of one target, in its parent's space.
struct TargetPose {
    /// World units, relative to the parent.
    glm::vec3 position{0.0f};
    /// Unit quaternion, relative to the parent.
    glm::quat rotation = glm::identity<glm::quat>();
    /// Factor per axis (1 = unscaled).
    glm::vec3 scale{1.0f};
    /// Channels written by the last sampling (bits of `channelBit`). Channels not set here were left
    /// as the caller put them.
    std::uint8_t driven = 0;
};

/// Targets by path, with their local transforms. The caller fills the current local transforms in
/// (they are what a blend falls back to where clips weigh less than 1), samples, then writes back the
/// driven channels.
class Pose {
public:
    Pose();
    /// Targets in this order; a repeated path is kept once.
    explicit Pose(const std::vector<std::string>& paths);

    /// Index of `path`, adding it (with an identity transform) when missing.
    int add(std::string_view path);
    /// Index of `path`, or -1.
    int find(std::string_view path) const;

    std::size_t size() const { return targets_.size(); }
    TargetPose& operator[](std::size_t i) { return targets_[i]; }
    const TargetPose& operator[](std::size_t i) const { return targets_[i]; }
    std::span<TargetPose> targets() { return targets_; }
    std::span<const TargetPose> targets() const { return targets_; }
    const std::string& path(std::size_t i) const { return paths_[i]; }
    const std::vector<std::string>& paths() const { return paths_; }

    /// Changes whenever the list of targets changes, so cached bindings know to rebuild. Copies share
    /// the layout of their source.
    std::uint64_t layout() const { return layout_; }

    /// Clears every target's `driven` bits.
    void clearDriven();

private:
    std::vector<std::string> paths_;
    std::vector<TargetPose> targets_;
    std::unordered_map<std::string, int> index_;
    std::uint64_t layout_;
};

/// A target path names children by name separated by '/', with no empty name ("" alone is the
/// object itself).
bool isValidTargetPath(std::string_view path);

/// True when `path` is `root` or lies under it ("" is the root of everything).
bool isSameOrBelow(std::string_view path, std::string_view root);

/// Which targets a state or layer may drive: the subtrees (or single targets) added to it. An empty
/// mask lets everything through.
class PathMask {
public:
    /// `recursive` adds the target's descendants too.
    void add(std::string path, bool recursive = true);
    /// Removes an entry added with this exact path.
    void remove(std::string_view path);
    void clear() { entries_.clear(); ++revision_; }
    bool empty() const { return entries_.empty(); }
    bool allows(std::string_view path) const;
    /// Changes on every edit, so cached bindings know to rebuild.
    std::uint64_t revision() const { return revision_; }

private:
    struct Entry {
        std::string path;
        bool recursive;
    };
    std::vector<Entry> entries_;
    std::uint64_t revision_ = 0;
};

}  // namespace cr::anim
