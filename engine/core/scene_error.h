#pragma once
// Scene errors: what a scene gave (or left out) cannot be used the way the code needs it. Each one
// ends only the callback it happens in: the frame catches it around every behaviour callback,
// message, UI event, animation event and routine, logs
//   "<Kind>: <what> in <Type>.<callback> on '<object>'"
// and goes on with the next behaviour. So game code states what it needs (a handle dereferenced,
// a list read at an index, an argument checked) and the scene author reads in the log what was
// missing, while the rest of the game keeps running.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace cr {

class SceneError : public std::runtime_error {
public:
    /// `kind` names the error in the log ("MissingReference", "IndexOutOfRange", "BadArgument").
    SceneError(std::string kind, const std::string& what) : std::runtime_error(what), kind_(std::move(kind)) {}
    const std::string& kind() const { return kind_; }

private:
    std::string kind_;
};

/// A handle that is none was dereferenced, or a companion the scene must have put on an object is
/// not there.
class MissingReference : public SceneError {
public:
    explicit MissingReference(const std::string& what) : SceneError("MissingReference", what) {}
};

/// A scene-set list was read at an index the scene did not fill.
class IndexOutOfRange : public SceneError {
public:
    explicit IndexOutOfRange(const std::string& what) : SceneError("IndexOutOfRange", what) {}
};

/// A value the scene gave (a field, a message or event argument) that the code cannot work with.
class BadArgument : public SceneError {
public:
    explicit BadArgument(const std::string& what) : SceneError("BadArgument", what) {}
};

/// `list[index]`, or IndexOutOfRange naming `field` (the list's field name, for the log) when the
/// scene gave fewer entries.
template <class T>
const T& checkedAt(const std::vector<T>& list, int index, const char* field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw IndexOutOfRange(std::string(field) + "[" + std::to_string(index) + "] is past the " +
                              std::to_string(list.size()) + " entries the scene gives");
    return list[static_cast<std::size_t>(index)];
}
template <class T>
T& checkedAt(std::vector<T>& list, int index, const char* field) {
    return const_cast<T&>(checkedAt(static_cast<const std::vector<T>&>(list), index, field));
}

/// `table[index]` of a fixed-size table (event variables and the like), or IndexOutOfRange naming
/// `field` when the scene's index is outside it.
template <class T, std::size_t N>
T& checkedAt(std::array<T, N>& table, int index, const char* field) {
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        throw IndexOutOfRange(std::string(field) + "[" + std::to_string(index) + "] is outside 0.." + std::to_string(N - 1));
    return table[static_cast<std::size_t>(index)];
}

}  // namespace cr
