#pragma once
#include <stdexcept>

namespace cr {

/// A GPU resource could not be made (a shader that does not compile, an incomplete framebuffer).
/// These are faults of the build, not of content, so they are thrown rather than logged.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cr
