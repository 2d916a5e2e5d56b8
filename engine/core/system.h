#pragma once
// An engine system (physics, navigation, animation, rendering, input) plugs into the frame through
// these hooks. Each is called at its place in the frame order documented in world.h.
namespace cr {

class World;
struct Scene;

class System {
public:
    virtual ~System() = default;
    /// Step 2: read devices into the input state.
    virtual void pollInput(World&) {}
    /// Step 4, once per physics step, after every onPhysicsStep: simulate `dt` seconds and dispatch
    /// the trigger entries and exits the step produced.
    virtual void physicsStep(World&, float dt) {}
    /// Step 7: move navigation agents by `dt` seconds of scaled time.
    virtual void navStep(World&, float dt) {}
    /// Step 8: sample and blend animation for `dt` seconds of scaled time.
    virtual void animate(World&, float dt) {}
    /// Step 10: cameras by depth, then UI canvases.
    virtual void render(World&) {}
    /// Step 10, around the GUI pass.
    virtual void beginGui(World&) {}
    virtual void endGui(World&) {}
    /// After a scene's objects were created and their onCreate/onEnable ran (navmesh bake).
    virtual void sceneLoaded(World&, const Scene&) {}
    /// Step 11, after destroyed objects were removed.
    virtual void endFrame(World&) {}
};

}  // namespace cr
