#pragma once
// State that a layer above the core keeps once per world: the input state (engine/input), the scene
// manager (engine/assets). The core cannot name those layers, so the world holds them through this
// base: a layer's part is made the first time World::part<T>() asks for it, lives as long as the
// world, and is freed after every object of the world (so onDestroy may still read it). The world
// calls the hooks at their places in the frame, parts in the order they were made.
namespace cr {

class World;

class WorldPart {
public:
    virtual ~WorldPart() = default;
    /// Frame step 1: a scene switch requested during the last frame is carried out.
    virtual void switchScene(World&) {}
    /// Frame step 2, before every system's pollInput: last frame's edges move into the past.
    virtual void beginInput(World&) {}
};

}  // namespace cr
