#pragma once

namespace cr {

/// Registers the retained UI's components, enumerations and picture assets with the type registry
/// (Canvas, RectTransform, Image, Text, Button, Slider). Registering twice is harmless.
void registerUiTypes();

}  // namespace cr
