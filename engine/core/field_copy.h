#pragma once
// Pointing a copied field's references somewhere else. When a live object is copied, its
// components' fields are copied as they are, then every reference that pointed into the original
// (its subtree, its components) is pointed at the same place in the copy; references to anything
// outside stay as they were.
#include "engine/core/ref.h"
#include "engine/core/value.h"

#include <array>
#include <functional>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace cr {

/// The original object or component a reference points at → what the copy's reference points at
/// (the same pointer for anything that was not copied).
using RefRemap = std::function<Object*(Object*)>;

struct UiEvent;

namespace detail {
/// A registered record's fields, remapped one by one; nothing for a type that is no record.
void remapRecord(std::type_index type, void* self, const RefRemap& remap);
}  // namespace detail

/// Remaps the references held in a field value of type T: plain values hold none.
template <class T, class = void>
struct FieldRefs {
    static void remap(T& v, const RefRemap& remap) {
        if constexpr (std::is_class_v<T>) detail::remapRecord(typeid(T), &v, remap);
    }
};
template <class T>
struct FieldRefs<Ref<T>> {
    static void remap(Ref<T>& v, const RefRemap& remap) {
        T* p = v.get();
        if (!p) return;
        Object* q = remap(p);
        if (q != p) v = Ref<T>(dynamic_cast<T*>(q));
    }
};
template <class E>
struct FieldRefs<std::vector<E>> {
    static void remap(std::vector<E>& v, const RefRemap& remap) {
        for (E& e : v) FieldRefs<E>::remap(e, remap);
    }
};
template <class E, std::size_t N>
struct FieldRefs<std::array<E, N>> {
    static void remap(std::array<E, N>& v, const RefRemap& remap) {
        for (E& e : v) FieldRefs<E>::remap(e, remap);
    }
};
template <class T>
struct FieldRefs<std::optional<T>> {
    static void remap(std::optional<T>& v, const RefRemap& remap) {
        if (v) FieldRefs<T>::remap(*v, remap);
    }
};
template <>
struct FieldRefs<Value> {
    static void remap(Value& v, const RefRemap& remap) {
        if (auto* r = std::get_if<Ref<SceneObject>>(&v)) FieldRefs<Ref<SceneObject>>::remap(*r, remap);
    }
};
template <>
struct FieldRefs<UiEvent> {
    static void remap(UiEvent& e, const RefRemap& remap);
};
template <>
struct FieldRefs<std::string> {
    static void remap(std::string&, const RefRemap&) {}
};

/// References and lists of references (the field kinds a property may hold that need remapping).
template <class T> struct IsRefField : std::false_type {};
template <class T> struct IsRefField<Ref<T>> : std::true_type {};
template <class T> struct IsRefField<std::vector<Ref<T>>> : std::true_type {};

}  // namespace cr
