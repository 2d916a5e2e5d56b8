/*
 * Maps C++ field types to JSON and back, with the codec picked at compile time by template
 * specialization. A codec gives a kind and a detail string that describe the field, and a load and
 * save pair that convert it. Loading reads through JsonNode, whose checks throw FileError with the
 * file position, so failures travel as exceptions and not as return values. Codecs for containers
 * and nullable values call the codec of their inner type, so nested types work without extra code.
 * Enums and nested records look up their description in TypeRegistry when called, and references
 * also need the LoadContext that is handed down through the calls.
 */
#pragma once
// How reflected fields are read from scene, template and record files and written back (probes,
// the inspector, copies): one FieldCodec per field type. Every file that describes a type's fields
// includes this header, since TypeBuilder::field needs the codec of each field's type.
#include "engine/assets/assets.h"
#include "engine/assets/json_doc.h"
#include "engine/core/reflect.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace cr {

// Marks the class templates that have a partial FieldCodec specialization of their own. Without an
// entry here such a type would also match the catch-all record codec, and the compiler would
// reject the choice as ambiguous. Full specializations such as Vec3 need no entry, since they win
// over partial ones.
template <class T> struct IsFieldWrapper : std::false_type {};
template <class T> struct IsFieldWrapper<std::vector<T>> : std::true_type {};
template <class T, std::size_t N> struct IsFieldWrapper<std::array<T, N>> : std::true_type {};
template <class T> struct IsFieldWrapper<Ref<T>> : std::true_type {};
template <class T> struct IsFieldWrapper<AssetRef<T>> : std::true_type {};
template <class T> struct IsFieldWrapper<std::optional<T>> : std::true_type {};

struct TemplateDoc;
/// A field that names a template file; instantiate it with instantiateTemplate.
struct TemplateRef {
    // Kept beside the document because saving writes only this name; empty means no template.
    std::string path;
    std::shared_ptr<const JsonDoc> doc;
    explicit operator bool() const { return doc != nullptr; }
};

namespace detail {
// The noreturn promise lets the record codec dereference its type pointer straight after the null
// check.
[[noreturn]] void failRecordUnregistered(const JsonNode& n, const char* typeName);
// `self` is untyped, so `info` must describe the real type of the object it points to.
void loadRecord(const TypeInfo& info, void* self, const JsonNode& node, LoadContext& ctx);
nlohmann::json saveRecord(const TypeInfo& info, const void* self);
int loadEnum(const EnumInfo* info, const JsonNode& node);
nlohmann::json saveEnum(const EnumInfo* info, int v);
Vec3 loadVec3(const JsonNode& n);
SceneObject* loadObjectRef(const JsonNode& n, LoadContext& ctx);
// `pick` takes the wanted component from an object, which lets one ordinary function serve Ref<C>
// for every component type.
Component* loadComponentRef(const JsonNode& n, LoadContext& ctx, const std::function<Component*(SceneObject&)>& pick,
                            const std::string& typeName);
nlohmann::json saveObjectRef(const SceneObject* o);
std::shared_ptr<const JsonDoc> loadTemplate(const JsonNode& n);
UiEvent loadEvent(const JsonNode& n, LoadContext& ctx);
nlohmann::json saveEvent(const UiEvent& e);
}  // namespace detail

template <> struct FieldCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string detail() { return {}; }
    static void load(bool& v, const JsonNode& n, LoadContext&) { v = n.asBool(); }
    static nlohmann::json save(const bool& v) { return v; }
};
template <> struct FieldCodec<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string detail() { return {}; }
    // Whole numbers written as floats pass: 3.0 loads as 3, while 3.5 or a value outside the
    // 32-bit range throws.
    static void load(int& v, const JsonNode& n, LoadContext&) { v = n.asInt(); }
    static nlohmann::json save(const int& v) { return v; }
};
template <> struct FieldCodec<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string detail() { return {}; }
    // asNumber refuses magnitudes above the largest float, so 1e39 throws here and the narrowing
    // cast stays in range.
    static void load(float& v, const JsonNode& n, LoadContext&) { v = static_cast<float>(n.asNumber()); }
    // The JSON value holds a double, so 0.1f is written as 0.10000000149011612, which narrows back
    // to the same float.
    static nlohmann::json save(const float& v) { return v; }
};
template <> struct FieldCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string detail() { return {}; }
    static void load(std::string& v, const JsonNode& n, LoadContext&) { v = n.asString(); }
    static nlohmann::json save(const std::string& v) { return v; }
};
template <> struct FieldCodec<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static std::string detail() { return {}; }
    static void load(Vec3& v, const JsonNode& n, LoadContext&) { v = detail::loadVec3(n); }
    static nlohmann::json save(const Vec3& v) { return {v.x, v.y, v.z}; }
};
/// Two-component vectors (anchors, pivots, offsets), written [x, y].
template <> struct FieldCodec<Vec2> {
    static constexpr FieldKind kind = FieldKind::Array;
    // Same shape as the text the std::array codec builds: element kind, then the count in
    // brackets.
    static std::string detail() { return "Float[2]"; }
    static void load(Vec2& v, const JsonNode& n, LoadContext&) {
        if (!n->is_array()) n.fail("expected [x, y], found " + jsonKindName(n.json()));
        // Exactly two values are required, unlike std::array fields, which accept fewer. Both
        // checks come before the assignment, so a wrong shape leaves v as it was.
        if (n->size() != 2) n.fail("expected [x, y], found " + std::to_string(n->size()) + (n->size() == 1 ? " value" : " values"));
        v = {static_cast<float>(n.at(0).asNumber()), static_cast<float>(n.at(1).asNumber())};
    }
    static nlohmann::json save(const Vec2& v) { return {v.x, v.y}; }
};
/// Rotations are Euler degrees in files.
template <> struct FieldCodec<Quat> {
    static constexpr FieldKind kind = FieldKind::Rotation;
    static std::string detail() { return {}; }
    static void load(Quat& v, const JsonNode& n, LoadContext&) { v = eulerToQuat(detail::loadVec3(n)); }
    // Several Euler triples can describe one rotation, so the saved angles may differ from those
    // once read.
    static nlohmann::json save(const Quat& v) { Vec3 e = quatToEuler(v); return {e.x, e.y, e.z}; }
};
template <> struct FieldCodec<Colour> {
    static constexpr FieldKind kind = FieldKind::Colour;
    static std::string detail() { return {}; }
    static void load(Colour& v, const JsonNode& n, LoadContext&);
    static nlohmann::json save(const Colour& v) { return {v.r, v.g, v.b, v.a}; }
};
template <> struct FieldCodec<Ref<SceneObject>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static std::string detail() { return "SceneObject"; }
    static void load(Ref<SceneObject>& v, const JsonNode& n, LoadContext& ctx) { v = Ref<SceneObject>(detail::loadObjectRef(n, ctx)); }
    static nlohmann::json save(const Ref<SceneObject>& v) { return detail::saveObjectRef(v.get()); }
};
// The base class test needs the full definition of C, so a forward declaration isn't enough where
// a Ref<C> field is described.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static std::string detail() { return detail::typeNameOf(typeid(C)); }
    static void load(Ref<C>& v, const JsonNode& n, LoadContext& ctx) {
        // The downcast has no run-time check; it relies on the result being the component the
        // lambda picked with getComponent<C>. A null result stays null.
        v = Ref<C>(static_cast<C*>(detail::loadComponentRef(
            n, ctx, [](SceneObject& o) -> Component* { return o.getComponent<C>(); }, detail::typeNameOf(typeid(C)))));
    }
    // Only the owning object is written; the component is found again on load from the type C.
    static nlohmann::json save(const Ref<C>& v) { return detail::saveObjectRef(v ? &v->object() : nullptr); }
};
template <> struct FieldCodec<TemplateRef> {
    static constexpr FieldKind kind = FieldKind::TemplateRef;
    static std::string detail() { return "template"; }
    static void load(TemplateRef& v, const JsonNode& n, LoadContext&) {
        // Null clears path and document together, and save writes null for an empty path, so an
        // unset field survives a round trip.
        if (n->is_null()) { v = {}; return; }
        v.path = n.asString();
        v.doc = detail::loadTemplate(n);
    }
    static nlohmann::json save(const TemplateRef& v) { return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path); }
};
template <class A> struct FieldCodec<AssetRef<A>> {
    static constexpr FieldKind kind = FieldKind::AssetRef;
    static std::string detail() { return detail::typeNameOf(typeid(A)); }
    static void load(AssetRef<A>& v, const JsonNode& n, LoadContext&) {
        if (n->is_null()) { v = {}; return; }
        v.path = n.asString();
        std::string err;
        v.asset = Assets::instance().load<A>(v.path, err);
        // A null asset is the sign of failure; the loader's message is rethrown with the position
        // of this value in the file.
        if (!v.asset) n.fail(err);
    }
    static nlohmann::json save(const AssetRef<A>& v) { return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path); }
};
template <> struct FieldCodec<UiEvent> {
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string detail() { return "UiEvent"; }
    static void load(UiEvent& v, const JsonNode& n, LoadContext& ctx) { v = detail::loadEvent(n, ctx); }
    static nlohmann::json save(const UiEvent& v) { return detail::saveEvent(v); }
};
template <class E> struct FieldCodec<std::vector<E>> {
    // Lists of UiEvent get a kind of their own; a vector<int>, for one, is a plain Array.
    static constexpr FieldKind kind = std::is_same_v<E, UiEvent> ? FieldKind::EventList : FieldKind::Array;
    static std::string detail() {
        // Appended piece by piece: GCC's -Wrestrict misreads `" " + std::string` inlined at -O2.
        std::string out = fieldKindName(FieldCodec<E>::kind);
        const std::string element = FieldCodec<E>::detail();
        // Element types with an empty detail, such as float, add nothing, so no trailing space is
        // left.
        if (!element.empty()) out.append(" ").append(element);
        return out;
    }
    static void load(std::vector<E>& v, const JsonNode& n, LoadContext& ctx) {
        n.expectArray();
        // Elements go into a fresh vector that replaces v only at the end. If element 3 of 5
        // throws, v keeps its old contents; an empty array empties it.
        std::vector<E> out(n->size());
        for (std::size_t i = 0; i < n->size(); ++i) FieldCodec<E>::load(out[i], n.at(i), ctx);
        v = std::move(out);
    }
    static nlohmann::json save(const std::vector<E>& v) {
        // Started as an array explicitly, since a default JSON value is null and an empty vector
        // must save as [].
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<E>::save(e));
        return a;
    }
};
template <class E, std::size_t N> struct FieldCodec<std::array<E, N>> {
    static constexpr FieldKind kind = FieldKind::Array;
    static std::string detail() { return std::string(fieldKindName(FieldCodec<E>::kind)) + "[" + std::to_string(N) + "]"; }
    static void load(std::array<E, N>& v, const JsonNode& n, LoadContext& ctx) {
        n.expectArray();
        // Checked before the loop, which keeps v[i] within the N elements.
        if (n->size() > N) n.fail("at most " + std::to_string(N) + " elements");
        // A shorter list changes only the leading elements: with N = 4, loading [9] into {1, 2, 3,
        // 4} gives {9, 2, 3, 4}. Elements are written in place, so those before a failing one are
        // already changed.
        for (std::size_t i = 0; i < n->size(); ++i) FieldCodec<E>::load(v[i], n.at(i), ctx);
    }
    static nlohmann::json save(const std::array<E, N>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<E>::save(e));
        return a;
    }
};
/// A nullable value (a record that starts as none): `null` in a file, or the value's own form.
template <class T> struct FieldCodec<std::optional<T>> {
    // The inner type's kind is reported unchanged; only the detail text shows that null is
    // allowed.
    static constexpr FieldKind kind = FieldCodec<T>::kind;
    static std::string detail() {
        const std::string inner = FieldCodec<T>::detail();
        return "nullable" + (inner.empty() ? std::string() : " " + inner);
    }
    static void load(std::optional<T>& v, const JsonNode& n, LoadContext& ctx) {
        // Tested first, so the inner codec never sees null, even where it would accept it.
        if (n->is_null()) {
            v.reset();
            return;
        }
        // Starts from a copy of the current value, or a default one if empty, so parts the inner
        // codec leaves alone keep their values. Since v is assigned last, a throw leaves it
        // untouched. T must be copyable and default constructible.
        T value = v.value_or(T{});
        FieldCodec<T>::load(value, n, ctx);
        v = std::move(value);
    }
    static nlohmann::json save(const std::optional<T>& v) { return v ? FieldCodec<T>::save(*v) : nlohmann::json(); }
};
/// Enumerations, by registered name or by number.
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string detail() {
        // Looked up on each call, so the answer depends on what is registered by then; an
        // unregistered enum falls back to its type name.
        auto* e = TypeRegistry::instance().findEnum(typeid(E));
        return e ? e->name : detail::typeNameOf(typeid(E));
    }
    static void load(E& v, const JsonNode& n, LoadContext&) {
        v = static_cast<E>(detail::loadEnum(TypeRegistry::instance().findEnum(typeid(E)), n));
    }
    // The value passes through int, so enumerators have to fit in one.
    static nlohmann::json save(const E& v) { return detail::saveEnum(TypeRegistry::instance().findEnum(typeid(E)), static_cast<int>(v)); }
};
/// Nested records: any class type registered with TypeRegistry::record.
template <class R> struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Component, R> && !IsFieldWrapper<R>::value>> {
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string detail() {
        auto* t = TypeRegistry::instance().find(typeid(R));
        return t ? t->name : detail::typeNameOf(typeid(R));
    }
    static void load(R& v, const JsonNode& n, LoadContext& ctx) {
        auto* t = TypeRegistry::instance().find(typeid(R));
        // An unregistered type has no registered name to show, so the compiler's own name goes
        // into the error.
        if (!t) detail::failRecordUnregistered(n, typeid(R).name());
        detail::loadRecord(*t, &v, n, ctx);
    }
    static nlohmann::json save(const R& v) {
        auto* t = TypeRegistry::instance().find(typeid(R));
        // Saving an unregistered record yields null, whereas loading one throws.
        return t ? detail::saveRecord(*t, &v) : nlohmann::json();
    }
};

/// Sets one field from JSON (the inspector); returns an error message, empty on success.
std::string writeField(Component& c, std::string_view field, const nlohmann::json& value);

}  // namespace cr
