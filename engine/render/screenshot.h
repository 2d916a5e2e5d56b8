#pragma once
// Reading back what was drawn: for screenshots, tests and the headless runner's --screenshot.
#include "engine/render/image.h"

#include <string>

namespace cr {

/// The default framebuffer's pixels (rows top first), of a `width` x `height` pixel area from the
/// bottom-left corner. Call after drawing and before presenting.
Image readFramebuffer(int width, int height);
/// readFramebuffer written as a PNG. Returns false (and logs why) on failure.
bool saveScreenshot(const std::string& path, int width, int height);

}  // namespace cr
