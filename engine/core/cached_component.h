#pragma once
// A component of an object looked up once and re-checked through handles afterwards: each call
// gives what `object.getComponent<T>()` gives, without searching the object's components (a cast
// per component) while the object and the component found live. For behaviours that ask the same
// object for the same component every frame.
#include "engine/core/scene_object.h"

namespace cr {

template <class T>
class CachedComponent {
public:
    /// The first T on `obj`, or nullptr when it has none (looked for again at the next call).
    T* get(const SceneObject& obj) {
        if (object_.get() == &obj) {
            if (Component* c = found_.get()) return static_cast<T*>(c);
        }
        T* p = obj.getComponent<T>();
        object_ = Ref<SceneObject>(const_cast<SceneObject*>(&obj));
        found_ = Ref<Component>(p);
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
};

}  // namespace cr
