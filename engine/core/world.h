#pragma once
// The world owns every scene object and runs the frame. One frame, in this order:
//   1. A scene switch requested last frame: destroy what does not survive loads, create the new
//      scene's objects (onCreate, then onEnable, object by object in file order).
//   2. Poll input.
//   3. onStart for every enabled behaviour on an active object that has not started.
//   4. Physics steps of 0.02 s while the accumulator holds one: onPhysicsStep, the physics step,
//      its trigger callbacks, its contact callbacks, then routines waiting for the physics step.
//   5. onFrame.
//   6. Routines: next-frame waits, scaled waits whose time has come, real-time waits.
//   7. Navigation agents move.
//   8. Animation is sampled and applied.
//   9. onLateFrame.
//  10. Render, then the GUI pass (onGuiPass).
//  11. Objects destroyed this frame and timed destroys that are due are removed.
// Passes iterate over the behaviours that existed when the pass began: what is created during a
// pass joins the next one; what is destroyed during a pass is skipped from then on. Each of the
// steps 4, 5, 9 and 10 keeps its own list in dispatch order of the behaviours whose type uses it: a
// behaviour whose callback turned out to be the base's empty one (it says so when called) leaves
// that list, so a frame touches only the behaviours with work in it.
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/core/world_part.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace cr {

class Settings;
class Input;
class SceneManager;

/// A loaded scene. Objects remember the id of the scene that made them.
struct Scene {
    int id = 0;
    /// Index in assets/build.json, or -1 for a scene loaded from a file outside the build list.
    int buildIndex = -1;
    std::string name;
    std::string path;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects -------------------------------------------------------------------------------
    /// A new, active, live object in the current scene (a root unless `parent` is given).
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    /// Removes the object (and its children) at the end of this frame, or once `delaySeconds` of
    /// scaled time have passed.
    void destroy(SceneObject& obj, float delaySeconds = 0);
    void destroy(Component& c);
    /// Removes at once: onDisable and onDestroy run now and handles go none now. Memory is kept
    /// until the end of the frame, so a behaviour may destroy its own object mid-callback.
    void destroyNow(SceneObject& obj);
    /// The root of `obj` and everything under it survive later scene loads.
    void keepAcrossLoads(SceneObject& obj);

    /// First active object with this name, in creation order.
    SceneObject* find(std::string_view name) const;
    /// Object by path of names from a root ("Canvas/Clock/Minutes"); inactive ones count.
    SceneObject* findByPath(std::string_view path) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findComponent(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o->live_ || o->pendingDestroy_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (auto* c = o->getComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o->live_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (auto* c : o->getComponents<T>()) out.push_back(c);
        }
        return out;
    }
    std::vector<SceneObject*> roots() const;
    std::size_t objectCount() const { return objects_.size(); }

    // --- the frame -----------------------------------------------------------------------------
    /// Runs one frame of `dt` real seconds.
    void tick(double dt);
    /// The frame-step pass alone (step 5); public for the dispatch benchmark.
    void runFrameStep();
    /// The routine pass alone (step 6); public for the routine benchmark.
    void runRoutines();
    /// The per-frame steps whose callbacks a behaviour may use.
    enum class Pass : std::uint8_t { PhysicsStep, Frame, LateFrame, GuiPass };
    /// Behaviours the pass would call now (running or not): those whose type uses the step, or has
    /// not been called there yet. For tests and the run report.
    std::size_t passListeners(Pass pass);
    /// The pass would call at least one behaviour if it ran now.
    bool passWouldCall(Pass pass);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    /// The input state (engine/input/input.h; include it where you use this).
    template <class I = Input> I& input() { return part<I>(); }
    /// The settings store. Throws std::logic_error when none was given to this world.
    Settings& settings() const;
    void setSettings(Settings* s) { settings_ = s; }
    bool hasSettings() const { return settings_ != nullptr; }
    /// Scene loading (engine/assets/scene_manager.h; include it where you use this).
    template <class S = SceneManager> S& scenes() { return part<S>(); }
    /// The world's one part of type T, made on first use (see world_part.h).
    template <class T> T& part() {
        static_assert(std::is_base_of_v<WorldPart, T>, "a world part derives from WorldPart");
        for (auto& [type, p] : parts_) if (type == typeid(T)) return static_cast<T&>(*p);
        std::unique_ptr<WorldPart> made;
        if constexpr (std::is_constructible_v<T, World&>) made = std::make_unique<T>(*this);
        else made = std::make_unique<T>();
        T& out = static_cast<T&>(*made);
        parts_.emplace_back(typeid(T), std::move(made));
        return out;
    }
    const Scene& currentScene() const { return currentScene_; }

    void addSystem(System* s) { systems_.push_back(s); }
    void removeSystem(System* s) { std::erase(systems_, s); }
    const std::vector<System*>& systems() const { return systems_; }

    /// How this run was started; game code may read these (the autopilot drives the race).
    struct RunFlags {
        bool headless = false;
        bool autopilot = false;
        /// The autopilot may boost (off: a run that never does, for tuning the rivals).
        bool autopilotBoosts = true;
    };
    RunFlags& flags() { return flags_; }
    const RunFlags& flags() const { return flags_; }
    template <class T> T* system() const {
        for (System* s : systems_) if (auto* p = dynamic_cast<T*>(s)) return p;
        return nullptr;
    }

    /// Calls onEditorDraw(draw) on every running behaviour (enabled, on an active object), in
    /// dispatch order; a scene error ends only that behaviour's drawing. `draw`'s source names the
    /// behaviour during its call.
    void drawEditor(EditorDraw& draw);

    /// Asks the run loop to stop after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Runs a behaviour callback, catching any SceneError (engine/core/scene_error.h) and logging it
    /// as "<Kind>: <what> in <Type>.<callback> on '<object>'". Returns false when one was caught.
    template <class F>
    bool invoke(Component& c, std::string_view callback, F&& f) {
        try {
            f();
            return true;
        } catch (const SceneError& e) {
            logSceneError(c, callback, e);
            return false;
        }
    }
    /// Trigger callbacks on every running behaviour of `obj` (the physics system calls this after a step).
    /// `otherHandle` is the other collider's handle, checked before each receiver since an earlier
    /// receiver may have destroyed it.
    void dispatchTrigger(SceneObject& obj, Collider& other, const Ref<Component>& otherHandle, bool entry);
    /// Contact callbacks on every running behaviour of `obj`, likewise after a step; both colliders'
    /// handles are checked before each receiver.
    void dispatchContact(SceneObject& obj, const Contact& contact, const Ref<Component>& ownHandle,
                         const Ref<Component>& otherHandle, bool entry);

    // --- used by the scene loader and scene manager --------------------------------------------
    /// A staging object: built but not yet live (no callbacks until commit).
    SceneObject& createStaging(std::string name);
    /// Makes staged objects live, in the given order (parents before children, file order).
    void commit(const std::vector<SceneObject*>& objects);
    /// Frees staged objects of a load that failed; nothing of theirs ever ran.
    void discardStaging(const std::vector<SceneObject*>& objects);
    /// Destroys every live object that does not survive loads (scene switch, step 1).
    void unloadScene();
    void setCurrentScene(Scene s) { currentScene_ = std::move(s); }
    int nextSceneId() { return ++sceneCounter_; }
    void notifySceneLoaded();

    // --- used by behaviours and objects --------------------------------------------------------
    void behaviourEnabledChanged(Behaviour& b);
    void objectActivated(SceneObject& obj);
    void objectDeactivated(SceneObject& obj);
    void componentAttached(SceneObject& obj, Component& c);
    RoutineCtl* startRoutine(Behaviour& owner, Routine routine, std::string name);
    void killRoutines(Behaviour& owner);
    void killRoutine(RoutineCtl* ctl);
    /// Logs a scene error caught around `callback` of `c` (and counts it in the run's errors).
    void logSceneError(Component& c, std::string_view callback, const SceneError& e);

private:
    void runStartPass();
    void runPhysicsSteps();
    void runPass(Pass pass, void (Behaviour::*fn)(), std::string_view name);
    /// Drops every pass list; each is rebuilt from behaviours_ when its pass next runs.
    void passListsChanged() { for (PassList& p : passLists_) p.stale = true; }
    struct PassList {
        std::vector<Behaviour*> list;  // dispatch order
        bool stale = true;
    };
    PassList& passList(Pass pass);
    void resume(RoutineCtl* ctl);
    void endOfFrame();
    void removeObject(SceneObject& obj);
    void collectSubtree(SceneObject& obj, std::vector<SceneObject*>& out);
    void registerBehaviour(Behaviour& b);
    void activateBehaviours(SceneObject& obj);
    void createAndEnable(Behaviour& b);

    Time time_;
    Random random_;
    // Declared before the objects, so they go after them.
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldPart>>> parts_;
    Settings* settings_ = nullptr;
    Scene currentScene_;
    int sceneCounter_ = 0;
    std::vector<System*> systems_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;       // dispatch order; nullptr marks a removed entry
    bool behavioursHoles_ = false;
    std::array<PassList, 4> passLists_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<std::unique_ptr<RoutineCtl>> routines_;
    bool routinesDead_ = false;
    struct TimedDestroy { Ref<SceneObject> obj; double at; };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    double accumulator_ = 0;
    bool quitRequested_ = false;
    RunFlags flags_;
};

}  // namespace cr
