#pragma once
// GL error checks between passes. A GL error is a programming fault: it is logged once per pass
// and error code (a per-frame fault must not flood the log), and only in debug builds, because
// glGetError stalls the pipeline.
#include <string>

namespace cr {

/// Reads and clears every pending GL error. In debug builds each new (pass, error) pair is logged
/// once as "GL error 0x0500 (GL_INVALID_ENUM) after <pass>". Returns the number of errors read
/// (always 0 in release builds, where nothing is read).
int checkGlErrors(const char* pass);

/// Name of a GL error code, e.g. "GL_INVALID_OPERATION".
std::string glErrorName(unsigned int error);

}  // namespace cr
