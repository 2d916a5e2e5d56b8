#pragma once
#include "engine/core/ref.h"
#include "engine/core/value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

class SceneObject;
class Transform;
class World;
class Collider;
struct Contact;
struct TypeInfo;
struct RoutineCtl;
class Routine;
class EditorDraw;

/// Something attached to one scene object.
class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    /// The object's name.
    const std::string& name() const;
    /// Registered type, or nullptr for a type that never registered.
    const TypeInfo* typeInfo() const { return type_; }
    /// Registered name, or the C++ name.
    std::string typeName() const;

    template <class T> T* getComponent() const;
    template <class T> Ref<T> ref() { return Ref<T>(static_cast<T*>(this)); }

protected:
    /// Called when the object goes live in a world, when its activation in the hierarchy changes and
    /// when the component is being removed (alive() is false then). Engine components that are not
    /// behaviours use it to join or leave their system.
    virtual void onLiveStateChanged() {}

    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
};

/// A component with an enabled switch and the frame callbacks. Game behaviours derive from it and
/// override only the callbacks they use.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    /// Switching a behaviour off runs onDisable (when it was running) but does not stop its routines.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // The frame's callbacks, named after their steps (see the frame order in world.h).
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // The four per-frame callbacks note when the base's empty one runs: that behaviour's type does
    // not use the step, and the world stops calling it there (most behaviours use one or two).
    virtual void onPhysicsStep() { idlePasses_ |= kIdlePhysicsStep; }
    virtual void onFrame() { idlePasses_ |= kIdleFrame; }
    virtual void onLateFrame() { idlePasses_ |= kIdleLateFrame; }
    virtual void onTriggerEntry(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    /// Solid colliders of this object (or of the body on it) began or ended touching another one;
    /// once per touch, after the physics step (see engine/core/contact.h).
    virtual void onContactEntry(const Contact& contact) {}
    virtual void onContactExit(const Contact& contact) {}
    virtual void onGuiPass() { idlePasses_ |= kIdleGuiPass; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// For the people who build scenes (paths, ranges, spawn points): called while the debug view
    /// is on (F2) and in a --draw-editor run, never otherwise. See engine/core/editor_draw.h.
    virtual void onEditorDraw(EditorDraw& draw) {}

    /// Starts a routine; it runs at once up to its first wait. Ignored (and logged) when the object
    /// is inactive, since a routine on an inactive object would never be resumed.
    void startRoutine(Routine routine, std::string name = {});
    /// Starts the routine registered under `name` for this type. Returns false (and logs) when there
    /// is none.
    bool startRoutine(std::string_view name);
    /// Stops every routine of this behaviour started under `name`.
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    /// Routines of this behaviour that are still running.
    int routineCount() const { return static_cast<int>(routines_.size()); }

    /// Frame time (s): scaled, or the step length inside a physics step.
    float deltaTime() const;

    /// Bits of the per-frame steps, in the order of World::Pass.
    static constexpr std::uint8_t kIdlePhysicsStep = 1, kIdleFrame = 2, kIdleLateFrame = 4, kIdleGuiPass = 8;

private:
    friend class World;
    friend class SceneObject;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool running_ = false;     // onEnable called and not yet balanced by onDisable
    bool runnable_ = false;    // cache: started, running
    bool pendingStart_ = false;
    // Per-frame steps whose callback this behaviour's type leaves to the base (kIdle* bits).
    std::uint8_t idlePasses_ = 0;
    std::size_t dispatchIndex_ = static_cast<std::size_t>(-1);
    std::vector<RoutineCtl*> routines_;
};

}  // namespace cr
