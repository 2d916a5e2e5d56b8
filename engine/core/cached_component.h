#pragma once
// A component of an object looked up once and re-checked through handles afterwards: each call
// gives what `object.getComponent<T>()` gives, without searching the object's components (a cast
// per component) while the object and the component found live, nor, when there was none, while no
// component has come to the object or gone from it. For behaviours that ask the same object for the
// same component every frame. T may also be an interface that some components implement.
#include "engine/core/scene_object.h"

#include <cstdint>
#include <type_traits>

namespace cr {

template <class T>
class CachedComponent {
public:
    /// The first T on `obj`, or nullptr when it has none.
    T* get(const SceneObject& obj) {
        if (object_.get() == &obj) {
            if (found_.get()) return ptr_;
            if (none_ && version_ == obj.componentsVersion()) return nullptr;
        }
        T* p = obj.getComponent<T>();
        object_ = Ref<SceneObject>(const_cast<SceneObject*>(&obj));
        if constexpr (std::is_base_of_v<Component, T>) {
            found_ = Ref<Component>(p);
        } else {
            found_ = Ref<Component>(dynamic_cast<Component*>(p));
        }
        ptr_ = p;
        none_ = p == nullptr;
        version_ = obj.componentsVersion();
        return p;
    }
    /// The same, throwing MissingReference as SceneObject::require does when there is none.
    T& require(const SceneObject& obj) {
        if (T* p = get(obj)) return *p;
        return obj.require<T>();
    }

private:
    Ref<SceneObject> object_;
    Ref<Component> found_;
    T* ptr_ = nullptr;
    bool none_ = false;
    std::uint32_t version_ = 0;
};

}  // namespace cr
