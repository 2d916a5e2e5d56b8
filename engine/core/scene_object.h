#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace cr {

/// The registered name of a component type, or its C++ name (for messages).
std::string missingComponentName(const std::type_info& t);

/// A named thing in a scene: a transform, a list of components, a tag and a layer.
class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) {
        name_ = std::move(n);
        Transform::bumpHierarchyEpoch();
    }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    /// Layer 0..31 (physics filtering, ray masks, camera culling).
    int layer() const { return layer_; }
    /// 0..31 (values outside are clamped); a watcher of the transform hears of a change.
    void setLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    /// Own flag and every parent's.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs onCreate (first time) and onEnable on the behaviours of every object that
    /// becomes active in the hierarchy; deactivating runs onDisable and stops their routines.
    void setActive(bool on);

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    SceneObject* parentObject() const;
    /// Objects of scenes loaded later destroy this one unless it survives loads.
    bool survivesLoads() const;
    int sceneId() const { return sceneId_; }
    /// In a world's frame (false while a scene load is still building it).
    bool isLive() const { return live_; }
    bool isBeingDestroyed() const { return pendingDestroy_; }

    /// Adds a component of type T. On a live object it joins at once: onCreate and onEnable run
    /// before this returns when the object is active.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Adds a component made by the type registry (the scene loader's way in).
    Component& addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

    template <class T> T* getComponent() const {
        for (auto& c : components_) if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    /// First T on this object or its descendants (depth first). Inactive ones count only with
    /// includeInactive.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_) if (auto* p = getComponent<T>()) return p;
        for (Transform* t : transform_->children())
            if (auto* p = t->object().getComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T> T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parentObject())
            if (auto* p = o->getComponent<T>()) return p;
        return nullptr;
    }
    /// The component of type T that the scene must have put here; throws MissingReference (so the
    /// calling callback ends with a logged scene error) when it is missing.
    template <class T> T& require() const {
        if (auto* p = getComponent<T>()) return *p;
        throw MissingReference("'" + name_ + "' has no " + missingComponentName(typeid(T)));
    }
    /// Component by registered type name.
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Grows whenever a component is added to this object or removed from it, so a component that
    /// keeps a sibling it looked up can tell when to look again (a count alone would miss one
    /// removed and another added between two looks).
    std::uint32_t componentsVersion() const { return componentsVersion_; }

    /// Calls the operation registered under `name` on every behaviour of this object that has one.
    /// Returns how many received it; with none nothing happens, unless `requireReceiver` asks for
    /// an error in the log.
    int sendMessage(std::string_view name, const Value& arg = {}, bool requireReceiver = false);
    /// The same on this object and all its descendants.
    int broadcastMessage(std::string_view name, const Value& arg = {});

    /// Path of names from the root ("Canvas/Clock/Minutes").
    std::string path() const;

private:
    friend class World;
    friend class SceneLoader;
    friend class Transform;
    friend class SceneManager;
    explicit SceneObject(World& world, std::string name);
    Component& attach(std::unique_ptr<Component> c);
    void refreshActive(bool parentActive);
    template <class T> void collect(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_) for (auto& c : components_) if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (Transform* t : transform_->children()) t->object().collect<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;            // committed into the world (not staging during a load)
    bool pendingDestroy_ = false;
    bool persistent_ = false;
    int sceneId_ = 0;
    std::size_t worldIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t componentsVersion_ = 0;
};

template <class T> T* Component::getComponent() const { return owner_->getComponent<T>(); }


}  // namespace cr
