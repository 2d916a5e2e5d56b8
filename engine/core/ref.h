#pragma once
// Weak generation handles. Every scene object and component owns a slot in one handle table; a
// slot's generation changes when its owner is destroyed, so every handle to it compares equal to
// none from then on. Objects of an unloaded scene are destroyed, so their handles go none too.
#include "engine/core/scene_error.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace cr {

class Object;


/// The process-wide slot table (main thread only).
class HandleTable {
public:
    struct Slot {
        Object* ptr = nullptr;
        uint32_t generation = 1;
    };
    static HandleTable& instance();
    uint32_t acquire(Object* obj);
    void release(uint32_t index);
    Object* lookup(uint32_t index, uint32_t generation) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.ptr : nullptr;
    }
    uint32_t generation(uint32_t index) const { return slots_[index].generation; }
    std::size_t liveCount() const { return slots_.size() - free_.size(); }

private:
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

/// Base of everything a handle can point at.
class Object {
public:
    Object() : index_(HandleTable::instance().acquire(this)),
               generation_(HandleTable::instance().generation(index_)) {}
    virtual ~Object() { releaseHandle(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }
    /// False once destroyed (handles to it are none), even while its memory still waits to be freed.
    bool alive() const { return !released_; }

protected:
    friend class World;
    void releaseHandle() {
        if (!released_) { HandleTable::instance().release(index_); released_ = true; }
    }

private:
    uint32_t index_;
    uint32_t generation_;
    bool released_ = false;
};

/// A weak handle to a scene object or component. `Ref<T>()` is none.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p && p->alive()) { index_ = p->handleIndex(); generation_ = p->handleGeneration(); }
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The object, or nullptr when none.
    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(HandleTable::instance().lookup(index_, generation_));
    }
    /// The object; throws MissingReference when none.
    T* operator->() const { return require(); }
    T& operator*() const { return *require(); }
    T* require() const {
        T* p = get();
        if (!p) throw MissingReference(describeNone());
        return p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator!=(std::nullptr_t) const { return get() != nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const { return static_cast<const void*>(get()) == static_cast<const void*>(o.get()); }
    bool operator==(const T* p) const { return get() == p; }

    /// The same object seen as another type, or none when it is not one.
    template <class U>
    Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

    void reset() { index_ = 0; generation_ = 0; }

private:
    static std::string describeNone();
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

std::string missingReferenceText(const std::type_info& type);

template <class T>
std::string Ref<T>::describeNone() { return missingReferenceText(typeid(T)); }

}  // namespace cr
