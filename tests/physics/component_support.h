#pragma once
// Shared by the physics component tests: the host with its physics system, scene files from
// tests/fixtures/physics, objects built in code, and a behaviour that writes down every trigger
// callback it gets.
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/world_host.h"

#include <functional>
#include <string>
#include <vector>

namespace cr::physc {

/// One physics step per frame.
inline constexpr double kFrame = 0.02;

/// Writes "entry <other object>" and "exit <other object>" into its own list; hooks let a test
/// act inside a callback.
class TriggerProbe final : public Behaviour {
public:
    std::vector<std::string> events;
    std::function<void(TriggerProbe&, Collider&)> onEntryHook, onExitHook;

    void onTriggerEntry(Collider& other) override {
        events.push_back("entry " + other.object().name());
        if (onEntryHook) onEntryHook(*this, other);
    }
    void onTriggerExit(Collider& other) override {
        events.push_back("exit " + other.object().name());
        if (onExitHook) onExitHook(*this, other);
    }
    int count(const std::string& line) const;
};

/// Pushes once in its first-run step, as a scene's one-off push does.
class PushOnStart final : public Behaviour {
public:
    Vec3 force{0, 0, -3500};
    ForceMode mode = ForceMode::Force;
    void onStart() override;
};

/// Registers the physics types and the two test behaviours.
void registerTestTypes();

/// The host with the physics system alone, assets rooted at tests/fixtures/physics.
struct PhysicsScene {
    test::WorldHost host{{.systems = test::kHostPhysics,
                          .assetRoots = {std::string(CR_TEST_FIXTURES) + "/physics"},
                          .clearAssetCache = true}};
    World& world = host.world();
    PhysicsSystem& physics = host.physics();

    PhysicsScene();
    /// Loads a scene file at once ("drop.json"); the error text, empty on success.
    std::string load(const std::string& assetPath);
    /// Loads scene JSON text at once; the error text, empty on success.
    std::string loadText(const std::string& text);
    /// The object at `path`; fails the test (throws) when there is none.
    SceneObject& object(const std::string& path);
    template <class T> T& get(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    void tick(int frames = 1);

    // --- objects built in code -----------------------------------------------------------------
    /// A static 100 × 1 × 100 floor whose top is at `top`.
    SceneObject& floor(float top = 0);
    /// A static box (a wall, a step).
    SceneObject& staticBox(const std::string& name, const Vec3& position, const Vec3& size,
                           const Quat& rotation = Quat(1, 0, 0, 0));
    /// A dynamic box body of edge `size`.
    SceneObject& boxBody(const std::string& name, const Vec3& position, float size = 1, float mass = 1);
    /// A trigger box with a TriggerProbe.
    SceneObject& triggerBox(const std::string& name, const Vec3& position, const Vec3& size);
};

}  // namespace cr::physc
