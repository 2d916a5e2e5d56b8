/*
 * Keeps an object's components, its active state and its message delivery, and gives components
 * and behaviours their way back to the owner and world. Changes are stored locally first; the
 * world is then told only if the object is live, so an object still being built changes silently.
 * Activity flows down the transform tree, each object combining its own flag with its parent's
 * result. Messages and named routines are looked up through the component's registered type, and
 * the world runs them.
 */
#include "engine/core/scene_object.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

#include <spdlog/spdlog.h>

namespace cr {

// The transform is put in directly rather than through attach, so the version stays 0 and the
// world gets no callback.
SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->owner_ = this;
    t->type_ = TypeRegistry::instance().find(typeid(Transform));
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int l) {
    // Clamping comes before the comparison, so setting 40 on an object at layer 31 is no change
    // and wakes no watcher.
    const int clamped = l < 0 ? 0 : (l > 31 ? 31 : l);
    if (clamped == layer_) return;
    layer_ = clamped;
    if (TransformWatch* w = transform_->watch()) w->notice();
}

SceneObject* SceneObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->object() : nullptr;
}

bool SceneObject::survivesLoads() const {
    // Only the root's flag counts; a persistent flag on a child has no effect while it has a
    // parent.
    return const_cast<SceneObject*>(this)->transform_->root().object().persistent_;
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->owner_ = this;
    if (!c->type_) c->type_ = TypeRegistry::instance().find(typeid(*c));
    components_.push_back(std::move(c));
    ++componentsVersion_;
    // Comes last, when owner, type and list entry are in place, because callbacks run from here
    // may look the component up.
    if (live_) world_->componentAttached(*this, ref);
    return ref;
}

Component* SceneObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_) {
        // Walks up the base types, so a base's name also finds a derived component.
        for (const TypeInfo* t = c->type_; t; t = t->base)
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    SceneObject* p = parentObject();
    // Under an inactive parent the flag is stored but the object stays inactive until the parent's
    // own refresh reaches it.
    refreshActive(p ? p->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (live_) {
            if (now) world_->objectActivated(*this);
            else world_->objectDeactivated(*this);
        }
    }
    // Children are visited after the parent, so activation callbacks run parent first. The list is
    // copied because a callback may re-parent or destroy a child.
    auto kids = transform_->children();
    for (Transform* c : kids) {
        // A child that a callback moved elsewhere is skipped, since this object's state no longer
        // applies to it.
        if (c->parent() == transform_) c->object().refreshActive(activeInHierarchy_);
    }
}

int SceneObject::sendMessage(std::string_view name, const Value& arg, bool requireReceiver) {
    int received = 0;
    if (live_ && activeInHierarchy_ && !pendingDestroy_) {
        // A receiver may destroy or add components; walk a copy of the list by handle.
        std::vector<Ref<Component>> list;
        list.reserve(components_.size());
        for (auto& c : components_) list.emplace_back(c.get());
        // Components added by a receiver are not in the copy and miss this message.
        for (auto& r : list) {
            Component* c = r.get();
            if (!c || !c->type_) continue;
            const OperationInfo* op = c->type_->operation(name);
            if (!op) continue;
            // Counted before the call, so the result does not depend on how the operation ends.
            ++received;
            world_->invoke(*c, name, [&] { op->call(c, arg); });
        }
    }
    // An inactive object also lands here with zero receivers and logs the error if one was
    // required.
    if (received == 0 && requireReceiver)
        spdlog::error("sendMessage '{}' on '{}' has no receiver", name, name_);
    return received;
}

int SceneObject::broadcastMessage(std::string_view name, const Value& arg) {
    int n = sendMessage(name, arg);
    auto kids = transform_->children();
    for (Transform* c : kids) n += c->object().broadcastMessage(name, arg);
    return n;
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (SceneObject* o = parentObject(); o; o = o->parentObject()) p = o->name_ + "/" + p;
    return p;
}

std::string missingComponentName(const std::type_info& t) {
    if (const TypeInfo* info = TypeRegistry::instance().find(t)) return info->name;
    std::string n = missingReferenceText(t);
    const std::string prefix = "reference to a ", suffix = " that is none";
    // "reference to a Door that is none" has 32 characters; less 15 and 13, the 4 of "Door"
    // remain.
    return n.substr(prefix.size(), n.size() - prefix.size() - suffix.size());
}

// --- Component -------------------------------------------------------------------------------

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }

std::string Component::typeName() const {
    if (type_) return type_->name;
    std::string n = missingReferenceText(typeid(*this));
    // missingReferenceText wraps the demangled name; take it back out.
    const std::string prefix = "reference to a ";
    const std::string suffix = " that is none";
    return n.substr(prefix.size(), n.size() - prefix.size() - suffix.size());
}

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_ && owner_->isLive()) world().behaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

float Behaviour::deltaTime() const { return world().time().deltaTime(); }

void Behaviour::startRoutine(Routine routine, std::string name) {
    // On refusal the by-value routine is destroyed on return, freeing its frame without running
    // the body.
    if (!owner_ || !owner_->isLive() || !owner_->activeInHierarchy()) {
        spdlog::error("routine '{}' not started: '{}' is inactive", name, owner_ ? owner_->name() : std::string("?"));
        return;
    }
    world().startRoutine(*this, std::move(routine), std::move(name));
}

bool Behaviour::startRoutine(std::string_view name) {
    const RoutineInfo* info = type_ ? type_->routine(name) : nullptr;
    if (!info) {
        spdlog::error("no routine '{}' on {} '{}'", name, typeName(), owner_ ? owner_->name() : std::string("?"));
        return false;
    }
    // True means the name was found; the overload called here can still refuse an inactive owner.
    startRoutine(info->make(this), std::string(name));
    return true;
}

void Behaviour::stopRoutine(std::string_view name) {
    auto copy = routines_;
    // Names need not be unique: every routine with this one is stopped.
    for (RoutineCtl* r : copy) if (r->name == name) world().killRoutine(r);
}

void Behaviour::stopAllRoutines() {
    if (owner_) world().killRoutines(*this);
}

}  // namespace cr
