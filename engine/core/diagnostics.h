#pragma once
// A behaviour for checking a build from the outside: FaultInjector makes the engine fail on purpose
// so crash handling (exit code 3, the report still written) can be checked. Read fields with --probe.
#include "engine/core/component.h"

namespace cr {

class FaultInjector : public Behaviour {
public:
    /// Frame number at which an uncaught engine error is raised; -1 never.
    int failAtFrame = -1;
    /// Frame number at which a scene error (IndexOutOfRange) ends this behaviour's frame step;
    /// -1 never. The run goes on: the error is logged and counted.
    int sceneErrorAtFrame = -1;
    /// Frame steps this behaviour was called for, the failed one included.
    int frames = 0;
    void onFrame() override;
};

/// Draws for scene authors (see EditorDraw): a line `length` along its forward, a wire sphere of
/// `radius` round it and a solid one of half that, so the editor drawing can be seen and tested.
class EditorDrawSample : public Behaviour {
public:
    /// World units.
    float length = 2;
    float radius = 1;
    Colour lineColour{1.0f, 0.824f, 0.247f, 1};
    Colour wireColour{0.31f, 0.64f, 0.85f, 1};
    Colour solidColour{0.87f, 0.3f, 0.3f, 1};
    /// Calls of onEditorDraw so far.
    int draws = 0;
    void onEditorDraw(EditorDraw& draw) override;
};

}  // namespace cr
