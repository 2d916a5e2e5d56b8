#pragma once
// A clip, state or parameter asked for by a name the animated object does not have is a scene error:
// one error in the log, and the callback that asked ends. The engine already ends a callback and
// logs it for a missing reference, so the error is one of those and needs no handling of its own.
#include "engine/core/ref.h"

#include <string>

namespace cr {

class Component;

/// Thrown by the Animation and Animator components for a name they do not know (or an empty clip
/// reference). The text names the name and the object, e.g. "no clip 'Jmp' in the Animation of
/// 'Wolf'".
class UnknownAnimationName : public MissingReference {
public:
    explicit UnknownAnimationName(const std::string& what) : MissingReference(what) {}
};

/// Throws UnknownAnimationName with "<what> in the <component type> of '<object>'".
[[noreturn]] void throwUnknownAnimationName(const Component& where, const std::string& what);

}  // namespace cr
