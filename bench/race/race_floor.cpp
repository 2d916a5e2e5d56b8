#include "bench/race/race_floor.h"

#include "app/register_types.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/clip.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/nav/backend/nav_world.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/backend/collision_pools.h"
#include "engine/physics/backend/physics_world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "race/game_controller.h"

#include <DetourCrowd.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace crbench {

namespace {

double cpuNow() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The race's systems in the runner's order, and the world last so it goes first.
struct RaceWorld {
    std::unique_ptr<cr::Settings> settings;
    cr::PhysicsSystem physics;
    cr::NavigationSystem navigation;
    cr::AnimationSystem animation;
    cr::RenderSystem render;
    cr::ui::UiSystem ui;
    cr::World world;
};

// --- physics -----------------------------------------------------------------------------------

// What of a Bullet object the game changes from one frame to the next.
struct ObjectState {
    btTransform pose;
    btVector3 linear{0, 0, 0};
    btVector3 angular{0, 0, 0};
    int activation = 0;

    static ObjectState of(const btCollisionObject& o) {
        ObjectState s;
        s.pose = o.getWorldTransform();
        if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
            s.linear = rb->getLinearVelocity();
            s.angular = rb->getAngularVelocity();
        }
        s.activation = o.getActivationState();
        return s;
    }
    bool operator==(const ObjectState& o) const {
        return pose == o.pose && linear == o.linear && angular == o.angular && activation == o.activation;
    }
};

// The physics of the racing frames as the game ran them: every object the game's world held, what
// every frame changed of the ones that move, and how many steps each frame took. Only the objects
// seen moving before the frames (the animal's body, the bobbing coins) and those that come during
// them are looked at after each frame: going through all the standing scenery between two frames
// would push the game's own data out of the caches and slow the very frames measured. Objects are
// known by their address while they are in the world (and their shape and kind, should a new one
// take the address of one gone).
struct PhysicsLog {
    struct Tracked {
        btCollisionObject* object;
        const btCollisionShape* shape;
        int flags;
        /// Frame after which it came (-1: there from the start).
        int born;
        /// Still in the world at the last frame seen.
        bool live;
        /// Looked at after every frame.
        bool watched;
        ObjectState start;
        btScalar startDeactivation;
        ObjectState seen;
    };
    struct Change {
        std::uint32_t id;
        ObjectState state;
        /// The object came in this frame.
        bool added;
    };
    std::vector<Tracked> tracked;
    std::vector<Change> changes;
    /// End of each frame's run of `changes`.
    std::vector<std::size_t> frameEnd;
    std::vector<int> steps;

    /// Ready to note `frames` frames.
    PhysicsLog(btDiscreteDynamicsWorld& bullet, const std::unordered_set<const btCollisionObject*>& moving, int frames) {
        update(bullet.getCollisionObjectArray(), -1);
        for (Tracked& t : tracked) t.watched = moving.count(t.object) != 0;
        rewatch();
        // Room for every watched object changing in every frame (and a few coming), its memory
        // touched now: growing it during the frames would charge them for copies and fresh pages.
        const std::size_t room = (watched_.size() + 16) * static_cast<std::size_t>(frames);
        changes.resize(room);
        changes.clear();
        frameEnd.reserve(static_cast<std::size_t>(frames));
        steps.reserve(static_cast<std::size_t>(frames));
    }

    /// After a frame that took `frameSteps` steps.
    void record(btDiscreteDynamicsWorld& bullet, int frameSteps) {
        const int frame = static_cast<int>(steps.size());
        const btCollisionObjectArray& all = bullet.getCollisionObjectArray();
        const std::size_t n = static_cast<std::size_t>(all.size());
        if (n != array_.size() || (n > 0 && std::memcmp(&all[0], array_.data(), n * sizeof(btCollisionObject*)) != 0)) {
            update(all, frame);
            rewatch();
        }
        for (std::uint32_t id : watched_) {
            Tracked& t = tracked[id];
            if (t.born == frame) continue;  // its first state is its change
            const ObjectState now = ObjectState::of(*t.object);
            if (now == t.seen) continue;
            t.seen = now;
            changes.push_back({id, now, false});
        }
        frameEnd.push_back(changes.size());
        steps.push_back(frameSteps);
    }

    /// Ids of the world's objects in the order of its array, as last seen.
    const std::vector<std::uint32_t>& order() const { return order_; }

private:
    /// The world's array as last seen, and the id at each place.
    std::vector<btCollisionObject*> array_;
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> watched_;

    // Something came or went during `frame`. Bullet takes an object out by moving its array's last
    // into its place and puts a new one at the end, so only the places that differ are looked at.
    void update(const btCollisionObjectArray& all, int frame) {
        const std::size_t n = static_cast<std::size_t>(all.size());
        const std::size_t m = array_.size();
        std::vector<std::size_t> differ;
        for (std::size_t i = 0; i < std::max(n, m); ++i) {
            if (i >= n || i >= m || all[static_cast<int>(i)] != array_[i]) differ.push_back(i);
        }
        std::unordered_map<const btCollisionObject*, std::uint32_t> leaving;
        for (std::size_t i : differ) {
            if (i < m) leaving.emplace(array_[i], order_[i]);
        }
        order_.resize(n);
        for (std::size_t i : differ) {
            if (i >= n) continue;
            btCollisionObject* o = all[static_cast<int>(i)];
            auto it = leaving.find(o);
            if (it != leaving.end() && tracked[it->second].shape == o->getCollisionShape() &&
                tracked[it->second].flags == o->getCollisionFlags()) {
                order_[i] = it->second;
                leaving.erase(it);
                continue;
            }
            const auto id = static_cast<std::uint32_t>(tracked.size());
            const ObjectState s = ObjectState::of(*o);
            tracked.push_back({o, o->getCollisionShape(), o->getCollisionFlags(), frame, true, true, s, o->getDeactivationTime(), s});
            if (frame >= 0) changes.push_back({id, s, true});
            order_[i] = id;
        }
        for (const auto& [o, id] : leaving) tracked[id].live = false;
        array_.clear();
        if (n > 0) array_.assign(&all[0], &all[0] + n);
    }

    void rewatch() {
        watched_.clear();
        for (std::uint32_t id : order_) {
            if (tracked[id].watched) watched_.push_back(id);
        }
    }
};

// The objects of the world now, each with its state.
std::vector<std::pair<const btCollisionObject*, ObjectState>> snapshot(const btDiscreteDynamicsWorld& bullet) {
    std::vector<std::pair<const btCollisionObject*, ObjectState>> out;
    const btCollisionObjectArray& all = bullet.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) out.emplace_back(all[i], ObjectState::of(*all[i]));
    return out;
}

// Of `before`, those still in the world and moved since.
std::unordered_set<const btCollisionObject*> movedSince(const btDiscreteDynamicsWorld& bullet,
                                                        const std::vector<std::pair<const btCollisionObject*, ObjectState>>& before) {
    const btCollisionObjectArray& all = bullet.getCollisionObjectArray();
    std::unordered_set<const btCollisionObject*> present;
    for (int i = 0; i < all.size(); ++i) present.insert(all[i]);
    std::unordered_set<const btCollisionObject*> moved;
    for (const auto& [o, state] : before) {
        if (present.count(o) && !(ObjectState::of(*o) == state)) moved.insert(o);
    }
    return moved;
}

void apply(btCollisionObject& o, const ObjectState& s) {
    o.setWorldTransform(s.pose);
    if (btRigidBody* rb = btRigidBody::upcast(&o)) {
        rb->setLinearVelocity(s.linear);
        rb->setAngularVelocity(s.angular);
    }
    if (o.getActivationState() != s.activation) o.forceActivationState(s.activation);
}

// The pairs a hand-written loop lets reach Bullet's narrow phase: those its filter groups allow
// where something can respond, a dynamic body on one side and no trigger on either (Bullet's own
// convention keeps standing objects out of each other's way the same way, by filter groups).
struct RawPairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
        return a->hasContactResponse() && b->hasContactResponse();
    }
};

// A plain Bullet world, as a game written straight on Bullet would make it.
struct RawBullet {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    RawPairFilter filter;

    explicit RawBullet(btDiscreteDynamicsWorld& like) {
        // The same pools as the game's world, so neither pays for allocations the other does not.
        config = std::make_unique<btDefaultCollisionConfiguration>(cr::phys::collisionPools());
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        // Bullet's own switch: only awake objects have their bounds refreshed in a step; the
        // standing ones sleep (the game's world puts them to sleep when it adds them).
        world->setForceUpdateAllAabbs(false);
        world->getPairCache()->setOverlapFilterCallback(&filter);
        world->setGravity(like.getGravity());
        world->getSolverInfo() = like.getSolverInfo();
    }
};

struct Membership {
    btCollisionObject* object;
    int group;
    int mask;
};

void removeFrom(btDiscreteDynamicsWorld& w, btCollisionObject* o) {
    if (btRigidBody* rb = btRigidBody::upcast(o)) w.removeRigidBody(rb);
    else w.removeCollisionObject(o);
}

void addTo(btDiscreteDynamicsWorld& w, const Membership& m) {
    const int activation = m.object->getActivationState();
    if (btRigidBody* rb = btRigidBody::upcast(m.object)) w.addRigidBody(rb, m.group, m.mask);
    else w.addCollisionObject(m.object, m.group, m.mask);
    // Adding may put an object to sleep or wake it; it goes on as it was.
    if (m.object->getActivationState() != activation) m.object->forceActivationState(activation);
}

// What the replay does at the start of a frame: puts an object's state back as the game left it by
// the end of the one before, adding the object first when it came in that frame.
struct ReplayChange {
    Membership* add;
    btCollisionObject* object;
    ObjectState state;
};

struct Replay {
    std::vector<ReplayChange> changes;
    std::vector<std::size_t> frameEnd;
    std::vector<int> steps;
};

// The racing frames' physics replayed in `raw`: each frame, what the game left changed by the last
// one is put back (moved standing objects re-bounded, as Bullet leaves sleeping ones alone), then
// the frame's steps.
[[gnu::noinline]] void stepRawBullet(RawBullet& raw, const Replay& replay) {
    btDiscreteDynamicsWorld& w = *raw.world;
    std::size_t from = 0;
    for (std::size_t f = 0; f < replay.steps.size(); ++f) {
        if (f > 0) {
            const std::size_t to = replay.frameEnd[f - 1];
            for (std::size_t i = from; i < to; ++i) {
                const ReplayChange& c = replay.changes[i];
                btCollisionObject& o = *c.object;
                apply(o, c.state);
                if (c.add) addTo(w, *c.add);
                else if (o.isStaticObject()) w.updateSingleAabb(&o);
            }
            from = to;
        }
        for (int s = 0; s < replay.steps[f]; ++s) w.stepSimulation(cr::Time::kPhysicsStep, 0);
    }
}

// Moves the game's objects into a plain Bullet world as they were at the frames' first moment,
// times the replay and moves them back. Objects that went during the frames are no longer there to
// move and are left out (a few coins taken, triggers that never reach the narrow phase anyway).
// Returns the CPU seconds, or a negative number with `error` set.
double measureRawBullet(btDiscreteDynamicsWorld& bullet, const PhysicsLog& log, std::string& error) {
    if (bullet.getNumConstraints() != 0) {
        error = "the race has physics joints, which the raw Bullet floor does not carry over";
        return -1;
    }
    // Everything in the game's world now, in its order.
    const btCollisionObjectArray& all = bullet.getCollisionObjectArray();
    std::vector<Membership> members;
    members.reserve(static_cast<std::size_t>(all.size()));
    std::vector<Membership*> memberOf(log.tracked.size(), nullptr);
    for (int i = 0; i < all.size(); ++i) {
        btCollisionObject* o = all[i];
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        members.push_back({o, proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask});
    }
    // The log saw the world's array last as it is now.
    if (members.size() != log.order().size()) {
        error = "the physics world changed after its last frame was noted";
        return -1;
    }
    for (std::size_t i = 0; i < members.size(); ++i) memberOf[log.order()[i]] = &members[i];

    Replay replay;
    replay.steps = log.steps;
    std::size_t from = 0;
    for (std::size_t f = 0; f < log.steps.size(); ++f) {
        for (std::size_t i = from; i < log.frameEnd[f]; ++i) {
            const PhysicsLog::Change& c = log.changes[i];
            Membership* m = memberOf[c.id];
            if (!m) continue;
            replay.changes.push_back({c.added ? m : nullptr, m->object, c.state});
        }
        from = log.frameEnd[f];
        replay.frameEnd.push_back(replay.changes.size());
    }

    for (Membership& m : members) removeFrom(bullet, m.object);
    double seconds = 0;
    {
        RawBullet raw(bullet);
        for (std::size_t id = 0; id < log.tracked.size(); ++id) {
            const PhysicsLog::Tracked& t = log.tracked[id];
            if (!memberOf[id] || t.born >= 0) continue;
            apply(*t.object, t.start);
            t.object->setInterpolationWorldTransform(t.start.pose);
            t.object->setDeactivationTime(t.startDeactivation);
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (log.tracked[log.order()[i]].born < 0) addTo(*raw.world, members[i]);
        }
        // The game's broadphase has long settled its standing objects into its tree of still ones;
        // this one has just been given them all at once. Let it file them (two passes move what
        // has not moved into that tree) and build both trees afresh, no worse than the game's.
        for (int i = 0; i < 3; ++i) raw.broadphase->calculateOverlappingPairs(raw.dispatcher.get());
        raw.broadphase->optimize();
        const double t0 = cpuNow();
        stepRawBullet(raw, replay);
        seconds = cpuNow() - t0;
        // (One that came in the last frame was never added.)
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            if (it->object->getBroadphaseHandle()) removeFrom(*raw.world, it->object);
        }
    }
    for (const Membership& m : members) addTo(bullet, m);
    return seconds;
}

// --- navigation --------------------------------------------------------------------------------

[[gnu::noinline]] void updateRawCrowd(dtCrowd& crowd, float dt, int frames) {
    for (int i = 0; i < frames; ++i) crowd.update(dt, nullptr);
}

// --- animation ---------------------------------------------------------------------------------

// What the Animation components play now, each enabled state with weight, and where each of its
// curves writes: one local transform per animated target of a component, all in one flat array.
struct AnimationFloor {
    struct Playing {
        const cr::anim::Clip* clip;
        double time;
        float speed;
        cr::anim::WrapMode wrap;
        /// First of the clip's curves in `slots`.
        std::size_t firstSlot;
    };
    std::vector<Playing> playing;
    std::vector<std::uint32_t> slots;
    std::vector<cr::anim::TargetPose> poses;

    explicit AnimationFloor(cr::World& world) {
        for (cr::Animation* a : world.findComponents<cr::Animation>()) {
            if (!a->isActiveAndEnabled()) continue;
            std::map<std::string, std::uint32_t> targets;
            for (const auto& st : a->player().states()) {
                if (!st->enabled || st->weight <= 0) continue;
                const cr::anim::Clip& clip = st->clip();
                playing.push_back({&clip, st->time(), st->speed, st->wrap, slots.size()});
                for (const cr::anim::ClipCurve& c : clip.curves) {
                    auto [it, added] = targets.try_emplace(c.target, static_cast<std::uint32_t>(poses.size()));
                    if (added) poses.emplace_back();
                    slots.push_back(it->second);
                }
            }
        }
    }
};

[[gnu::noinline]] void animateFloor(AnimationFloor& a, double dt, int frames) {
    for (int f = 0; f < frames; ++f) {
        for (AnimationFloor::Playing& p : a.playing) {
            p.time += dt * p.speed;
            const float local = cr::anim::wrapTime(p.time, p.clip->length, p.wrap).local;
            const std::uint32_t* slot = a.slots.data() + p.firstSlot;
            for (const cr::anim::ClipCurve& c : p.clip->curves) {
                const cr::anim::ChannelValue v = cr::anim::evaluateCurve(c, local);
                cr::anim::TargetPose& t = a.poses[*slot++];
                switch (c.channel) {
                case cr::anim::Channel::Position: t.position = v.vector; break;
                case cr::anim::Channel::Rotation: t.rotation = v.rotation; break;
                case cr::anim::Channel::Scale: t.scale = v.vector; break;
                }
            }
        }
        // The frame's poses are in memory, as the transforms' would be for the renderer.
        benchmark::ClobberMemory();
    }
    // And read.
    float sum = 0;
    for (const cr::anim::TargetPose& t : a.poses) sum += t.position.x + t.rotation.w + t.scale.y;
    benchmark::DoNotOptimize(sum);
}

// --- the game ----------------------------------------------------------------------------------

// One racing frame of the game (a function of its own so that a profile tells these frames from
// those before the race).
[[gnu::noinline]] void racingFrame(cr::World& world, double dt) { world.tick(dt); }

// --- UI ----------------------------------------------------------------------------------------

[[gnu::noinline]] void uiPass(cr::ui::UiSystem& ui, cr::World& world, int frames) {
    for (int i = 0; i < frames; ++i) {
        ui.pollInput(world);
        ui.render(world);
    }
}

}  // namespace

FloorRun measureRacingFloor(double dt, int frames, const std::filesystem::path& workDir) {
    FloorRun r;
    r.frames = frames;
    static const bool registered = [] {
        cr::installLog(true);
        cr::registerAllTypes();
        return true;
    }();
    (void)registered;
    cr::Assets::instance().setRoots({CR_ASSET_DIR, CR_GENERATED_ASSET_DIR});
    std::filesystem::create_directories(workDir);
    auto w = std::make_unique<RaceWorld>();
    w->settings = cr::Settings::open(workDir / "data");
    w->navigation.setCacheDirectory(workDir / "navmesh-cache");
    cr::World& world = w->world;
    world.setSettings(w->settings.get());
    world.flags().headless = true;
    world.flags().autopilot = true;
    world.random().seed(1);
    for (cr::System* s : std::initializer_list<cr::System*>{&w->physics, &w->navigation, &w->animation, &w->render, &w->ui})
        world.addSystem(s);
    if (std::string err = world.scenes().loadNowFile(std::string(CR_GENERATED_ASSET_DIR) + "/scenes/race.json"); !err.empty()) {
        r.error = err;
        return r;
    }
    // Past the intro, the countdown and the press on go, and a second into the race, noting what of
    // the physics moves in that second.
    btDiscreteDynamicsWorld& bullet = w->physics.backend().bulletWorld();
    std::vector<std::pair<const btCollisionObject*, ObjectState>> atStart;
    double racingFrom = -1;
    while (world.time().unscaledTime < 30) {
        world.tick(dt);
        const race::GameController* gc = race::GameController::ins.get();
        if (racingFrom < 0 && gc && gc->startGame) {
            racingFrom = world.time().unscaledTime;
            atStart = snapshot(bullet);
        }
        if (racingFrom >= 0 && world.time().unscaledTime >= racingFrom + 1) break;
    }
    if (racingFrom < 0) {
        r.error = "the autopilot did not start the race within 30 s";
        return r;
    }

    // The frames timed together with noting what their physics changed: reading the clock around
    // each frame alone would cost the frames more than the note (a few dozen objects looked at).
    PhysicsLog log(bullet, movedSince(bullet, atStart), frames);
    const double framesFrom = cpuNow();
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t stepsBefore = world.time().physicsSteps;
        racingFrame(world, dt);
        log.record(bullet, static_cast<int>(world.time().physicsSteps - stepsBefore));
    }
    r.frameSeconds = cpuNow() - framesFrom;

    // The floor, on the same bodies, agents and clips.
    r.bulletSeconds = measureRawBullet(bullet, log, r.error);
    if (!r.error.empty()) return r;

    if (cr::NavWorld* nav = w->navigation.crowd()) {
        const double t0 = cpuNow();
        updateRawCrowd(nav->detourCrowd(), static_cast<float>(dt), frames);
        r.crowdSeconds = cpuNow() - t0;
    }

    AnimationFloor anim(world);
    double t0 = cpuNow();
    animateFloor(anim, dt, frames);
    r.animSeconds = cpuNow() - t0;

    t0 = cpuNow();
    uiPass(w->ui, world, frames);
    r.uiSeconds = cpuNow() - t0;
    return r;
}

}  // namespace crbench
