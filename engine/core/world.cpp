/*
 * Runs the life cycle of scene objects, their behaviours and their routines, one frame per tick.
 * Staged objects go live in commit; createAndEnable then takes a behaviour through onCreate and
 * onEnable and queues it for onStart, after which the passes may call it. The flags created_,
 * running_ and started_ record how far it has come, and runnable_ is what the passes test.
 * Callbacks may create or destroy objects in the middle of a loop, so removal releases handles and
 * leaves null slots at once, while the memory waits in graveyard_ until endOfFrame compacts the
 * lists and frees it.
 */
#include "engine/core/world.h"

#include "engine/core/contact.h"
#include "engine/core/editor_draw.h"
#include "engine/core/reflect.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

namespace cr {

// Time comparisons allow this much slack so that a wait of 0.8 s at 0.02 s frames ends on the 40th
// frame even though forty additions of 0.02 do not give exactly 0.8.
static constexpr double kTimeSlack = 1e-6;

// nextSceneId increments before it returns, so this unnamed first scene has id 1 and 0 stays the
// id of a Scene nobody has numbered.
World::World() {
    currentScene_.id = nextSceneId();
    currentScene_.name = "Untitled";
}

World::~World() {
    // Tear down without callbacks into half-destroyed systems: kill routines, then free objects.
    for (auto& r : routines_) {
        // Destroying a suspended frame runs the destructors of its locals, so this happens while
        // the scene objects still exist.
        if (r->handle) r->handle.destroy();
        r->handle = {};
    }
    routines_.clear();
    for (auto& o : objects_) {
        // Handles of all objects go before the first object is freed, so a Ref followed from a
        // destructor finds nothing instead of a half-destroyed neighbour.
        for (auto& c : o->components_) c->releaseHandle();
        o->releaseHandle();
    }
    objects_.clear();
    graveyard_.clear();
}

Settings& World::settings() const {
    if (!settings_) throw std::logic_error("this world has no settings store");
    return *settings_;
}

// --- objects ---------------------------------------------------------------------------------

SceneObject& World::createStaging(std::string name) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    obj->sceneId_ = currentScene_.id;
    // The object's own slot in objects_, taken before the push_back. removeObject uses it to find
    // the slot without a search, so code that moves entries must update it.
    obj->worldIndex_ = objects_.size();
    Transform::bumpHierarchyEpoch();
    SceneObject& ref = *obj;
    objects_.push_back(std::move(obj));
    return ref;
}

SceneObject& World::createObject(std::string name, Transform* parent) {
    SceneObject& o = createStaging(std::move(name));
    // The parent is set before commit, because commit works out the active state from the
    // parent's.
    if (parent) o.transform().setParent(parent, false);
    commit({&o});
    return o;
}

void World::registerBehaviour(Behaviour& b) {
    // dispatchIndex_ is the behaviour's slot in behaviours_; removal clears that slot directly. It
    // stays valid until endOfFrame compacts the list and renumbers.
    b.dispatchIndex_ = behaviours_.size();
    behaviours_.push_back(&b);
    passListsChanged();
}

void World::commit(const std::vector<SceneObject*>& objects) {
    // Everything joins the dispatch list first, in file order, so "scene file order, then creation
    // order" holds even when an onCreate instantiates more objects.
    for (SceneObject* o : objects) {
        o->live_ = true;
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) registerBehaviour(*b);
        }
    }
    for (SceneObject* o : objects) {
        // The onCreate of an earlier object may have destroyed this one. The raw pointer can still
        // be read because graveyard_ keeps the memory until the end of the frame.
        if (!o->alive() || o->pendingDestroy_) continue;
        SceneObject* p = o->parentObject();
        bool parentActive = p ? p->activeInHierarchy_ : true;
        // Parents come before children in the list, so the parent's value is already settled here.
        // A child with activeSelf_ true under an inactive parent gets false and no onCreate until
        // it is activated.
        bool now = o->activeSelf_ && parentActive;
        o->activeInHierarchy_ = now;
        for (auto& c : o->components_) c->onLiveStateChanged();
        if (now) activateBehaviours(*o);
    }
}

// Staged objects were never committed, so they are in no dispatch list and get no onDisable or
// onDestroy. They are freed here directly and do not pass through graveyard_.
void World::discardStaging(const std::vector<SceneObject*>& objects) {
    for (SceneObject* o : objects) {
        for (auto& c : o->components_) c->releaseHandle();
        o->releaseHandle();
        o->pendingDestroy_ = true;
    }
    // Staged objects are at the end of the list; remove them by identity.
    std::vector<SceneObject*> sorted(objects.begin(), objects.end());
    // Sorted by address so that the scan of objects_ can test each entry with a binary search.
    std::sort(sorted.begin(), sorted.end());
    auto it = std::remove_if(objects_.begin(), objects_.end(), [&](const std::unique_ptr<SceneObject>& p) {
        return std::binary_search(sorted.begin(), sorted.end(), p.get());
    });
    objects_.erase(it, objects_.end());
    // Erasing shifts whatever stood behind the removed entries, so the slots are numbered again.
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
}

void World::createAndEnable(Behaviour& b) {
    if (!b.alive()) return;
    if (!b.created_) {
        // Set before the call, so an onCreate that toggles its own behaviour and re-enters this
        // method does not run twice. A disabled behaviour on an active object also gets its
        // onCreate here, but no onEnable.
        b.created_ = true;
        invoke(b, "onCreate", [&] { b.onCreate(); });
    }
    // onCreate may have switched the behaviour off or deactivated the object.
    if (b.alive() && b.enabled_ && !b.running_ && b.owner_->activeInHierarchy_) {
        b.running_ = true;
        // False on the first enable, which holds the passes back until runStartPass has called
        // onStart. A behaviour that is switched back on later has started_ set and is called again
        // at once.
        b.runnable_ = b.started_;
        invoke(b, "onEnable", [&] { b.onEnable(); });
        // The pendingStart_ flag keeps the queue free of duplicates: enabled, disabled and enabled
        // again before the next start pass still means one entry.
        if (b.alive() && !b.started_ && !b.pendingStart_) {
            b.pendingStart_ = true;
            pendingStart_.emplace_back(&b);
        }
    }
}

void World::activateBehaviours(SceneObject& obj) {
    // Copy: onCreate may add components to its own object.
    std::vector<Ref<Behaviour>> list;
    for (auto& c : obj.components_) if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
    // The refs are looked up one at a time, so a behaviour destroyed by an earlier one's callback
    // is skipped.
    for (auto& r : list) if (Behaviour* b = r.get()) createAndEnable(*b);
}

void World::objectActivated(SceneObject& obj) {
    // Components hear of the change before the behaviour callbacks here; objectDeactivated does it
    // the other way round, after onDisable.
    for (auto& c : obj.components_) c->onLiveStateChanged();
    activateBehaviours(obj);
}

void World::objectDeactivated(SceneObject& obj) {
    std::vector<Ref<Behaviour>> list;
    for (auto& c : obj.components_) if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
    for (auto& r : list) {
        Behaviour* b = r.get();
        if (!b) continue;
        // Routines end for behaviours that are switched off too, since their routines can outlive
        // the disabling: behaviourEnabledChanged does not kill them.
        killRoutines(*b);
        if (b->running_) {
            // The flags are cleared before the callback, so an onDisable that comes back here
            // through another state change is not called a second time.
            b->running_ = false;
            b->runnable_ = false;
            invoke(*b, "onDisable", [&] { b->onDisable(); });
        }
    }
    for (auto& c : obj.components_) c->onLiveStateChanged();
}

void World::behaviourEnabledChanged(Behaviour& b) {
    if (b.enabled_) {
        // On an inactive object nothing happens now; activateBehaviours picks the behaviour up
        // when the object becomes active.
        if (b.owner_->activeInHierarchy_) createAndEnable(b);
    } else if (b.running_) {
        b.running_ = false;
        b.runnable_ = false;
        invoke(b, "onDisable", [&] { b.onDisable(); });
    }
}

void World::componentAttached(SceneObject& obj, Component& c) {
    c.onLiveStateChanged();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // The behaviour takes its place at the end of the dispatch order even if its object is
        // inactive; only the callbacks wait for activation.
        registerBehaviour(*b);
        if (obj.activeInHierarchy_) createAndEnable(*b);
    }
}

void World::destroy(SceneObject& obj, float delaySeconds) {
    if (!obj.alive()) return;
    if (delaySeconds > 0) {
        // The due time is on the scaled clock: a delay of 0.5 asked for at time 2.0 is due at 2.5,
        // and a time scale of 0 holds it back. A delay of zero or less goes to the end-of-frame
        // queue instead.
        timedDestroys_.push_back({Ref<SceneObject>(&obj), time_.time + delaySeconds});
        return;
    }
    // Asking twice does no harm: the queue holds refs, and the second one finds nothing once the
    // first has removed the object.
    destroyQueue_.emplace_back(&obj);
}

void World::destroy(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        spdlog::error("a transform cannot be removed from '{}'; destroy the object instead", c.name());
        return;
    }
    componentDestroyQueue_.emplace_back(&c);
}

void World::destroyNow(SceneObject& obj) {
    if (!obj.alive()) return;
    removeObject(obj);
}

// The mark goes on the root alone, which is where unloadScene looks for it.
void World::keepAcrossLoads(SceneObject& obj) { obj.transform().root().object().persistent_ = true; }

void World::collectSubtree(SceneObject& obj, std::vector<SceneObject*>& out) {
    // Parent first, then its children, so the callbacks in removeObject run from the top of the
    // hierarchy down.
    out.push_back(&obj);
    for (Transform* c : obj.transform().children()) collectSubtree(c->object(), out);
}

void World::removeObject(SceneObject& root) {
    std::vector<SceneObject*> subtree;
    collectSubtree(root, subtree);
    // Refs for the callback loops, where a callback may remove part of this subtree itself; the
    // raw pointers in subtree serve the last loop, after the handles are gone.
    std::vector<Ref<SceneObject>> refs(subtree.begin(), subtree.end());
    // Hides the whole subtree from the name and tag searches before the first callback runs.
    for (SceneObject* o : subtree) o->pendingDestroy_ = true;
    // onDisable for everything first, then onDestroy, as a scene author expects when a whole
    // hierarchy goes at once.
    for (auto& r : refs) {
        SceneObject* o = r.get();
        if (!o) continue;
        for (auto& c : o->components_) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b) continue;
            killRoutines(*b);
            if (b->running_) {
                b->running_ = false;
                b->runnable_ = false;
                invoke(*b, "onDisable", [&] { b->onDisable(); });
            }
        }
    }
    for (auto& r : refs) {
        SceneObject* o = r.get();
        if (!o) continue;
        // Goes by index and reads the size again each turn, so the loop stays valid if an
        // onDestroy adds a component to its own object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
            // onDestroy pairs with onCreate: a behaviour whose object was never active got
            // neither.
            if (!b || !b->created_) continue;
            invoke(*b, "onDestroy", [&] { b->onDestroy(); });
            killRoutines(*b);  // onDestroy may have started one
        }
    }
    Transform::bumpHierarchyEpoch();
    // Detach the root from its parent, then unlink and free the whole subtree.
    if (Transform* p = root.transform().parent()) {
        // Only the link from the outside parent has to be cut; the links inside the subtree go
        // away together with its objects.
        auto& sib = const_cast<std::vector<Transform*>&>(p->children());
        sib.erase(std::remove(sib.begin(), sib.end(), &root.transform()), sib.end());
        root.transform().parent_ = nullptr;
    }
    for (auto& r : refs) {
        SceneObject* o = r.get();
        if (!o) continue;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                if (b->dispatchIndex_ < behaviours_.size() && behaviours_[b->dispatchIndex_] == b) {
                    // The slot is cleared, not erased, so the indices of other behaviours hold and
                    // loops running over behaviours_ do not shift. endOfFrame closes the gaps.
                    behaviours_[b->dispatchIndex_] = nullptr;
                    behavioursHoles_ = true;
                    passListsChanged();
                }
            }
            c->releaseHandle();
            c->onLiveStateChanged();
        }
        o->releaseHandle();
    }
    for (auto& r : subtree) {
        std::size_t i = r->worldIndex_;
        // An object that a nested removal has already taken out no longer matches its slot and is
        // skipped, so it cannot enter graveyard_ twice.
        if (i < objects_.size() && objects_[i].get() == r) {
            // Swap-remove keeps removal O(1); creation order of the remaining objects is not needed
            // for dispatch, which has its own ordered list.
            std::unique_ptr<SceneObject> dead = std::move(objects_[i]);
            // Removing slot 1 of 4 moves the object from slot 3 into slot 1 and renumbers it; the
            // last slot needs no move.
            if (i + 1 != objects_.size()) {
                objects_[i] = std::move(objects_.back());
                objects_[i]->worldIndex_ = i;
            }
            objects_.pop_back();
            graveyard_.push_back(std::move(dead));
        }
    }
}

SceneObject* World::find(std::string_view name) const {
    SceneObject* best = nullptr;
    for (auto& o : objects_) {
        if (o->live_ && !o->pendingDestroy_ && o->activeInHierarchy_ && o->name_ == name) {
            // Swap-removal shuffles objects_, so among equal names the lowest handle index decides
            // and not the position in the list.
            if (!best || o->handleIndex() < best->handleIndex()) best = o.get();
        }
    }
    return best;
}

SceneObject* World::findByPath(std::string_view path) const {
    std::size_t slash = path.find('/');
    // For "Canvas/Clock/Minutes" this is "Canvas", and "Clock/Minutes" is then searched below that
    // root. Without a slash the count is npos and the whole path is the root's name.
    std::string_view first = path.substr(0, slash);
    for (auto& o : objects_) {
        if (!o->live_ || o->pendingDestroy_ || o->transform().parent() || o->name_ != first) continue;
        if (slash == std::string_view::npos) return o.get();
        // If this root lacks the rest of the path, the loop goes on, as another root may have the
        // same name.
        if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->object();
    }
    return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->live_ && !o->pendingDestroy_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->live_ && !o->pendingDestroy_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_) if (o->live_ && !o->transform().parent()) out.push_back(o.get());
    return out;
}

void World::unloadScene() {
    // Collected first because removeObject reorders objects_. Children are not listed; they go
    // with their root.
    std::vector<Ref<SceneObject>> doomed;
    for (auto& o : objects_)
        if (o->live_ && !o->transform().parent() && !o->persistent_) doomed.emplace_back(o.get());
    for (auto& r : doomed) if (SceneObject* o = r.get()) removeObject(*o);
    // Drops delayed destroys whose object went with the scene; those for surviving objects keep
    // their due time.
    timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                        [](const TimedDestroy& t) { return !t.obj; }),
                         timedDestroys_.end());
}

void World::notifySceneLoaded() {
    for (System* s : systems_) s->sceneLoaded(*this, currentScene_);
}

// --- routines --------------------------------------------------------------------------------

RoutineCtl* World::startRoutine(Behaviour& owner, Routine routine, std::string name) {
    if (!routine.valid()) return nullptr;
    auto ctl = std::make_unique<RoutineCtl>();
    // The control block takes over the coroutine frame from the Routine; from here killRoutine,
    // resume or the world's destructor must destroy it.
    ctl->handle = routine.release();
    ctl->owner = &owner;
    ctl->world = this;
    ctl->name = std::move(name);
    ctl->handle.promise().ctl = ctl.get();
    RoutineCtl* raw = ctl.get();
    routines_.push_back(std::move(ctl));
    owner.routines_.push_back(raw);
    // The body runs at once up to its first wait, as a caller expects from "start".
    resume(raw);
    // May already be dead if the body ended without waiting. The pointer stays valid until the
    // endOfFrame after the routine's death.
    return raw;
}

void World::killRoutine(RoutineCtl* ctl) {
    if (ctl->dead) return;
    // Marked but left in routines_, because runRoutines or runPhysicsSteps may be walking that
    // list by index. endOfFrame erases it.
    ctl->dead = true;
    routinesDead_ = true;
    // A routine that kills itself (destroys its own object) is still on the stack: its frame is
    // freed by resume() once it has suspended.
    if (ctl->handle && !ctl->running) {
        ctl->handle.destroy();
        ctl->handle = {};
    }
    auto& list = ctl->owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), ctl), list.end());
}

void World::killRoutines(Behaviour& owner) {
    // A copy, since killRoutine erases from the owner's list.
    auto list = owner.routines_;
    for (RoutineCtl* r : list) killRoutine(r);
}

void World::resume(RoutineCtl* ctl) {
    // A wait in the body replaces this value; runRoutines takes no action on a routine that is
    // still marked Running.
    ctl->kind = WaitKind::Running;
    Routine::Handle h = ctl->handle;
    ctl->running = true;
    h.resume();
    ctl->running = false;
    if (ctl->dead) {
        // Killed from inside itself; its frame could not be freed while it ran.
        if (ctl->handle) {
            ctl->handle.destroy();
            ctl->handle = {};
        }
        return;
    }
    if (h.promise().error) {
        std::exception_ptr err = h.promise().error;
        h.promise().error = nullptr;
        Behaviour& owner = *ctl->owner;
        std::string name = ctl->name.empty() ? "routine" : ctl->name;
        // This destroys the frame and the promise in it, which is why the exception was taken out
        // first.
        killRoutine(ctl);
        try {
            // Rethrown to sort it by type: a SceneError is logged against the owner, and other
            // exceptions leave through resume to the caller.
            std::rethrow_exception(err);
        } catch (const SceneError& e) {
            logSceneError(owner, name, e);
        }
        return;
    }
    if (h.done()) {
        ctl->kind = WaitKind::Done;
        killRoutine(ctl);
    }
}

void World::runRoutines() {
    // The count is fixed here, so routines started during the pass wait for the next one. The list
    // may reallocate meanwhile, but each control block stays in place.
    const std::size_t n = routines_.size();
    const uint64_t frame = time_.frameCount;
    for (std::size_t i = 0; i < n; ++i) {
        RoutineCtl* r = routines_[i].get();
        // A wait issued in frame 7 is first considered in frame 8, even if its time is already up.
        if (r->dead || r->issuedFrame >= frame) continue;
        bool due = false;
        switch (r->kind) {
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::Seconds: due = time_.time + kTimeSlack >= r->until; break;
            case WaitKind::Realtime: due = time_.unscaledTime + kTimeSlack >= r->until; break;
            // Waits for the physics step land here and are resumed by runPhysicsSteps instead.
            default: break;
        }
        if (due) resume(r);
    }
}

// --- the frame -------------------------------------------------------------------------------

void World::logSceneError(Component& c, std::string_view callback, const SceneError& e) {
    spdlog::error("{}: {} in {}.{} on '{}'", e.kind(), e.what(), c.typeName(), callback,
                  c.owner_ ? c.owner_->name_ : std::string("?"));
}

namespace {

constexpr std::uint8_t idleBit(World::Pass pass) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(pass)); }
// Pass and the kIdle flags are declared apart, so reordering one without the other stops the
// build. LateFrame is pass 2, for example, and its bit is 1 << 2 = 4.
static_assert(idleBit(World::Pass::PhysicsStep) == Behaviour::kIdlePhysicsStep && idleBit(World::Pass::Frame) == Behaviour::kIdleFrame &&
              idleBit(World::Pass::LateFrame) == Behaviour::kIdleLateFrame && idleBit(World::Pass::GuiPass) == Behaviour::kIdleGuiPass);

}  // namespace

World::PassList& World::passList(Pass pass) {
    PassList& p = passLists_[static_cast<std::size_t>(pass)];
    if (p.stale) {
        const std::uint8_t bit = idleBit(pass);
        p.list.clear();
        // Skips cleared slots and behaviours already found idle in this pass; the rest keep their
        // dispatch order.
        for (Behaviour* b : behaviours_) if (b && !(b->idlePasses_ & bit)) p.list.push_back(b);
        p.stale = false;
    }
    return p;
}

std::size_t World::passListeners(Pass pass) { return passList(pass).list.size(); }

bool World::passWouldCall(Pass pass) {
    for (const Behaviour* b : passList(pass).list)
        if (b->runnable_) return true;
    return false;
}

void World::runPass(Pass pass, void (Behaviour::*fn)(), std::string_view name) {
    // Nothing changes the list during the pass: additions, removals and behaviours found idle only
    // mark it stale, and a behaviour destroyed meanwhile keeps its memory until the end of the frame
    // (it is no longer runnable).
    PassList& p = passList(pass);
    const std::uint8_t bit = idleBit(pass);
    const std::size_t n = p.list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = p.list[i];
        // Checked right before each call, as an earlier callback may have disabled or destroyed
        // this behaviour.
        if (!b->runnable_) continue;
        try {
            (b->*fn)();
        } catch (const SceneError& e) {
            logSceneError(*b, name, e);
        }
        // The call itself may have set the bit, so the list is rebuilt without this behaviour
        // before the next pass of this kind.
        if (b->idlePasses_ & bit) p.stale = true;
    }
}

void World::drawEditor(EditorDraw& draw) {
    const std::size_t n = behaviours_.size();
    // Walks behaviours_ itself, so cleared slots must be skipped; behaviours added while drawing
    // lie beyond n and wait for the next call.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->isActiveAndEnabled()) continue;
        draw.setSource(b->typeName() + " on '" + b->object().name() + "'");
        invoke(*b, "onEditorDraw", [&] { b->onEditorDraw(draw); });
    }
    draw.setSource({});
}

void World::runFrameStep() { runPass(Pass::Frame, &Behaviour::onFrame, "onFrame"); }

void World::runStartPass() {
    if (pendingStart_.empty()) return;
    std::vector<Ref<Behaviour>> list;
    // Swapped out so that behaviours enabled by an onStart queue up for the next frame's start
    // pass and do not extend this one.
    list.swap(pendingStart_);
    for (auto& r : list) {
        Behaviour* b = r.get();
        if (!b) continue;
        if (b->started_) { b->pendingStart_ = false; continue; }
        if (!b->running_) {
            // Switched off before its first frame: it starts when it is next enabled.
            b->pendingStart_ = false;
            continue;
        }
        // Set before onStart, so switching off and on inside it does not queue a second start.
        b->started_ = true;
        b->pendingStart_ = false;
        b->runnable_ = b->running_;
        invoke(*b, "onStart", [&] { b->onStart(); });
    }
}

void World::runPhysicsSteps() {
    accumulator_ += time_.frameDelta;
    const double step = Time::kPhysicsStep;
    // A frame of 0.05 s runs two steps and carries 0.01 s over to the next frame. The slack lets a
    // sum that falls a hair short of a step still count as one.
    while (accumulator_ + kTimeSlack >= step) {
        accumulator_ -= step;
        time_.inPhysicsStep = true;
        runPass(Pass::PhysicsStep, &Behaviour::onPhysicsStep, "onPhysicsStep");
        for (System* s : systems_) s->physicsStep(*this, Time::kPhysicsStep);
        time_.inPhysicsStep = false;
        ++time_.physicsSteps;
        const std::size_t n = routines_.size();
        for (std::size_t i = 0; i < n; ++i) {
            RoutineCtl* r = routines_[i].get();
            // Here until holds a step number, not a time: with until = 10 the routine resumes
            // after step 11. Each routine is visited once per step, so one that waits again stays
            // put until a later step.
            if (!r->dead && r->kind == WaitKind::PhysicsStep && static_cast<double>(time_.physicsSteps) > r->until) resume(r);
        }
    }
    // A step taken on the slack can leave up to a millionth of a second below zero.
    if (accumulator_ < 0) accumulator_ = 0;
}

void World::dispatchTrigger(SceneObject& obj, Collider& other, const Ref<Component>& otherRef, bool entry) {
    std::vector<Ref<Behaviour>> list;
    for (auto& c : obj.components_) if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
    for (auto& r : list) {
        Behaviour* b = r.get();
        // Tests running_ and not runnable_, so a behaviour enabled earlier in this physics step
        // can get the callback before its onStart.
        if (!b || !b->running_) continue;
        // The other collider may have been destroyed by an earlier receiver.
        if (!otherRef) return;
        if (entry) invoke(*b, "onTriggerEntry", [&] { b->onTriggerEntry(other); });
        else invoke(*b, "onTriggerExit", [&] { b->onTriggerExit(other); });
    }
}

void World::dispatchContact(SceneObject& obj, const Contact& contact, const Ref<Component>& ownRef,
                            const Ref<Component>& otherRef, bool entry) {
    std::vector<Ref<Behaviour>> list;
    for (auto& c : obj.components_) if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
    for (auto& r : list) {
        Behaviour* b = r.get();
        if (!b || !b->running_) continue;
        // Either collider may have been destroyed by an earlier receiver.
        if (!otherRef || !ownRef) return;
        if (entry) invoke(*b, "onContactEntry", [&] { b->onContactEntry(contact); });
        else invoke(*b, "onContactExit", [&] { b->onContactExit(contact); });
    }
}

void World::tick(double dt) {
    if (dt < 0) dt = 0;
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.unscaledTime += dt;
    float clamped = std::min(static_cast<float>(dt), Time::kMaxFrame);
    // The cap and the scale apply to game time only; unscaledTime has already taken the full dt. A
    // dt of 0.02 under the cap at scale 0.5 gives 0.01, so a physics step every second frame. A
    // negative scale counts as 0.
    time_.frameDelta = clamped * std::max(time_.timeScale, 0.0f);
    time_.time += time_.frameDelta;

    // By index, because a part may ask for another part that does not exist yet, which appends to
    // parts_ and can reallocate it.
    for (std::size_t i = 0; i < parts_.size(); ++i) parts_[i].second->switchScene(*this);  // 1
    for (std::size_t i = 0; i < parts_.size(); ++i) parts_[i].second->beginInput(*this);   // 2
    for (System* s : systems_) s->pollInput(*this);
    // Before the physics steps, so behaviours enabled by the scene switch above have had onStart
    // when their first onPhysicsStep comes.
    runStartPass();                                                 // 3
    runPhysicsSteps();                                              // 4
    runFrameStep();                                                 // 5
    runRoutines();                                                  // 6
    for (System* s : systems_) s->navStep(*this, time_.frameDelta); // 7
    for (System* s : systems_) s->animate(*this, time_.frameDelta); // 8
    runPass(Pass::LateFrame, &Behaviour::onLateFrame, "onLateFrame");              // 9
    for (System* s : systems_) s->render(*this);                    // 10
    for (System* s : systems_) s->beginGui(*this);
    runPass(Pass::GuiPass, &Behaviour::onGuiPass, "onGuiPass");
    for (System* s : systems_) s->endGui(*this);
    endOfFrame();                                                   // 11
}

void World::endOfFrame() {
    // Destroys requested during the end-of-frame callbacks themselves are handled in the same
    // sweep, so nothing waits a frame longer than asked.
    for (int guard = 0; guard < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            SceneObject& o = *c->owner_;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                killRoutines(*b);
                if (b->running_) {
                    b->running_ = b->runnable_ = false;
                    invoke(*b, "onDisable", [&] { b->onDisable(); });
                }
                if (b->created_) invoke(*b, "onDestroy", [&] { b->onDestroy(); });
                if (b->dispatchIndex_ < behaviours_.size() && behaviours_[b->dispatchIndex_] == b) {
                    behaviours_[b->dispatchIndex_] = nullptr;
                    behavioursHoles_ = true;
                    passListsChanged();
                }
            }
            // The callbacks above may have removed the whole object with destroyNow, which already
            // released this handle and moved the component away with its owner.
            if (!c->alive()) continue;
            c->releaseHandle();
            c->onLiveStateChanged();
            for (auto it = o.components_.begin(); it != o.components_.end(); ++it) {
                if (it->get() == c) {
                    graveyard_.push_back(std::move(*it));
                    o.components_.erase(it);
                    ++o.componentsVersion_;
                    break;
                }
            }
        }
        std::vector<Ref<SceneObject>> objs;
        objs.swap(destroyQueue_);
        for (auto& r : objs) if (SceneObject* o = r.get()) removeObject(*o);
    }
    if (!timedDestroys_.empty()) {
        std::vector<TimedDestroy> due;
        // Keeps at the front what still has an object and is not yet due; both due entries and
        // those whose object is gone fall behind the split.
        auto it = std::stable_partition(timedDestroys_.begin(), timedDestroys_.end(), [&](const TimedDestroy& t) {
            return t.obj && time_.time + kTimeSlack < t.at;
        });
        due.assign(it, timedDestroys_.end());
        // The due entries leave the list before the first removal, since an onDestroy may add new
        // timed destroys to it.
        timedDestroys_.erase(it, timedDestroys_.end());
        for (auto& t : due) if (SceneObject* o = t.obj.get()) removeObject(*o);
    }
    for (System* s : systems_) s->endFrame(*this);
    // Closes the gaps in order: A, null, B becomes A, B, and B's dispatchIndex_ goes from 2 to 1.
    // The pass lists were marked stale when the gap was made, so they need nothing here.
    if (behavioursHoles_) {
        std::size_t w = 0;
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            if (Behaviour* b = behaviours_[i]) {
                b->dispatchIndex_ = w;
                behaviours_[w++] = b;
            }
        }
        behaviours_.resize(w);
        behavioursHoles_ = false;
    }
    if (routinesDead_) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const std::unique_ptr<RoutineCtl>& r) { return r->dead; }),
                        routines_.end());
        routinesDead_ = false;
    }
    // Last, because callbacks and systems earlier in the frame may still hold pointers to removed
    // objects. Stale pass lists may too, but they are rebuilt from behaviours_ before they are
    // read again.
    graveyard_.clear();
}

}  // namespace cr
