#pragma once
namespace cr {
/// Describes the core's own types (Transform, FaultInjector, EditorDrawSample). They are described here rather than
/// beside their classes because the codecs that read their fields from files are this layer's.
void registerCoreTypes();
}  // namespace cr
