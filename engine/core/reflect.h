#pragma once
// One registry of behaviour and record types: their public fields (read from scene files, shown and
// edited by the inspector, read by --probe) and their operations (called by messages, UI events and
// animation events) and routines (started by name).
//
// Each folder registers its types in one plain function (registerCoreTypes, registerRaceTypes ...)
// that the app and the tests call; registering the same type twice is harmless.
#include "engine/assets/assets.h"
#include "engine/assets/json_doc.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/value.h"
#include "engine/math/math.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace cr {

class World;

enum class FieldKind {
    Bool, Int, Float, String, Vec3, Rotation, Colour, Enum,
    ObjectRef, ComponentRef, TemplateRef, AssetRef, Array, Record, EventList
};
const char* fieldKindName(FieldKind k);

enum class ArgKind { None, Bool, Int, Float, String, Vec3, Object };

/// What a field reader needs while a file loads: the world, and the objects of the file by id.
struct LoadContext {
    World* world = nullptr;
    std::function<SceneObject*(const std::string& id)> findId;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    /// Element, record, enum, component or asset type name, for the inspector and messages.
    std::string detail;
    /// Working state: readable by probes and the inspector, never set by a file.
    bool isPrivate = false;
    std::function<void(void* self, const JsonNode& value, LoadContext& ctx)> load;
    std::function<nlohmann::json(const void* self)> save;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component* self, const Value& arg)> call;
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(Component* self)> make;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<RoutineInfo> routines;

    /// Searches this type, then its bases.
    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
    const RoutineInfo* routine(std::string_view n) const;
    /// Every field, bases first.
    std::vector<const FieldInfo*> allFields() const;
    bool isA(std::string_view typeName) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* nameOf(int v) const;
};

template <class T> class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& instance();

    template <class T> TypeBuilder<T> component(std::string name);
    template <class T> TypeBuilder<T> record(std::string name);
    template <class E> void enumeration(std::string name, std::vector<std::pair<std::string, E>> values) {
        if (enums_.count(typeid(E))) return;
        EnumInfo info{std::move(name), {}};
        for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int>(v));
        enums_[typeid(E)] = std::move(info);
    }

    const TypeInfo* find(std::type_index t) const;
    const TypeInfo* find(std::string_view name) const;
    const EnumInfo* findEnum(std::type_index t) const;
    std::vector<const TypeInfo*> all() const;

private:
    template <class T> friend class TypeBuilder;
    TypeInfo* add(std::string name, std::type_index t, bool& existed);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

// --- field codecs ----------------------------------------------------------------------------

template <class T, class = void> struct FieldCodec;

template <class T> struct IsFieldWrapper : std::false_type {};
template <class T> struct IsFieldWrapper<std::vector<T>> : std::true_type {};
template <class T, std::size_t N> struct IsFieldWrapper<std::array<T, N>> : std::true_type {};
template <class T> struct IsFieldWrapper<Ref<T>> : std::true_type {};
template <class T> struct IsFieldWrapper<AssetRef<T>> : std::true_type {};

struct TemplateDoc;
/// A field that names a template file; instantiate it with instantiateTemplate.
struct TemplateRef {
    std::string path;
    std::shared_ptr<const JsonDoc> doc;
    explicit operator bool() const { return doc != nullptr; }
};

/// One entry of a UI event list: call `operation` of the `component` on `target` with `arg`.
struct UiEvent {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    Value arg;
    /// The argument comes from the caller (a slider's value) instead of the file.
    bool dynamicArg = false;
};
using EventList = std::vector<UiEvent>;
/// Calls every event of the list; `callerArg` is passed to entries whose argument is dynamic.
void invokeEvents(World& world, const EventList& events, const Value& callerArg = {});

namespace detail {
[[noreturn]] void failRecordUnregistered(const JsonNode& n, const char* typeName);
void loadRecord(const TypeInfo& info, void* self, const JsonNode& node, LoadContext& ctx);
nlohmann::json saveRecord(const TypeInfo& info, const void* self);
int loadEnum(const EnumInfo* info, const JsonNode& node);
nlohmann::json saveEnum(const EnumInfo* info, int v);
Vec3 loadVec3(const JsonNode& n);
SceneObject* loadObjectRef(const JsonNode& n, LoadContext& ctx);
Component* loadComponentRef(const JsonNode& n, LoadContext& ctx, const std::function<Component*(SceneObject&)>& pick,
                            const std::string& typeName);
nlohmann::json saveObjectRef(const SceneObject* o);
std::shared_ptr<const JsonDoc> loadTemplate(const JsonNode& n);
UiEvent loadEvent(const JsonNode& n, LoadContext& ctx);
nlohmann::json saveEvent(const UiEvent& e);
std::string typeNameOf(const std::type_info& t);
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
    static void load(int& v, const JsonNode& n, LoadContext&) { v = n.asInt(); }
    static nlohmann::json save(const int& v) { return v; }
};
template <> struct FieldCodec<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string detail() { return {}; }
    static void load(float& v, const JsonNode& n, LoadContext&) { v = static_cast<float>(n.asNumber()); }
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
    static std::string detail() { return "Float[2]"; }
    static void load(Vec2& v, const JsonNode& n, LoadContext&) {
        if (!n->is_array()) n.fail("expected [x, y], found " + jsonKindName(n.json()));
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
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static std::string detail() { return detail::typeNameOf(typeid(C)); }
    static void load(Ref<C>& v, const JsonNode& n, LoadContext& ctx) {
        v = Ref<C>(static_cast<C*>(detail::loadComponentRef(
            n, ctx, [](SceneObject& o) -> Component* { return o.getComponent<C>(); }, detail::typeNameOf(typeid(C)))));
    }
    static nlohmann::json save(const Ref<C>& v) { return detail::saveObjectRef(v ? &v->object() : nullptr); }
};
template <> struct FieldCodec<TemplateRef> {
    static constexpr FieldKind kind = FieldKind::TemplateRef;
    static std::string detail() { return "template"; }
    static void load(TemplateRef& v, const JsonNode& n, LoadContext&) {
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
    static constexpr FieldKind kind = std::is_same_v<E, UiEvent> ? FieldKind::EventList : FieldKind::Array;
    static std::string detail() { return std::string(fieldKindName(FieldCodec<E>::kind)) + (FieldCodec<E>::detail().empty() ? "" : " " + FieldCodec<E>::detail()); }
    static void load(std::vector<E>& v, const JsonNode& n, LoadContext& ctx) {
        n.expectArray();
        std::vector<E> out(n->size());
        for (std::size_t i = 0; i < n->size(); ++i) FieldCodec<E>::load(out[i], n.at(i), ctx);
        v = std::move(out);
    }
    static nlohmann::json save(const std::vector<E>& v) {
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
        if (n->size() > N) n.fail("at most " + std::to_string(N) + " elements");
        for (std::size_t i = 0; i < n->size(); ++i) FieldCodec<E>::load(v[i], n.at(i), ctx);
    }
    static nlohmann::json save(const std::array<E, N>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<E>::save(e));
        return a;
    }
};
/// Enumerations, by registered name or by number.
template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string detail() {
        auto* e = TypeRegistry::instance().findEnum(typeid(E));
        return e ? e->name : detail::typeNameOf(typeid(E));
    }
    static void load(E& v, const JsonNode& n, LoadContext&) {
        v = static_cast<E>(detail::loadEnum(TypeRegistry::instance().findEnum(typeid(E)), n));
    }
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
        if (!t) detail::failRecordUnregistered(n, typeid(R).name());
        detail::loadRecord(*t, &v, n, ctx);
    }
    static nlohmann::json save(const R& v) {
        auto* t = TypeRegistry::instance().find(typeid(R));
        return t ? detail::saveRecord(*t, &v) : nlohmann::json();
    }
};

// --- argument conversion for operations --------------------------------------------------------

template <class A> struct ArgOf;
template <> struct ArgOf<bool> { static constexpr ArgKind kind = ArgKind::Bool; static bool get(const Value& v) { return valueAsBool(v); } };
template <> struct ArgOf<int> { static constexpr ArgKind kind = ArgKind::Int; static int get(const Value& v) { return valueAsInt(v); } };
template <> struct ArgOf<float> { static constexpr ArgKind kind = ArgKind::Float; static float get(const Value& v) { return valueAsFloat(v); } };
template <> struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string get(const Value& v) { auto* s = std::get_if<std::string>(&v); return s ? *s : std::string(); }
};
template <> struct ArgOf<Vec3> {
    static constexpr ArgKind kind = ArgKind::Vec3;
    static Vec3 get(const Value& v) { auto* p = std::get_if<Vec3>(&v); return p ? *p : Vec3(0); }
};
template <> struct ArgOf<Ref<SceneObject>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Ref<SceneObject> get(const Value& v) { auto* p = std::get_if<Ref<SceneObject>>(&v); return p ? *p : Ref<SceneObject>(); }
};

// --- the builder -----------------------------------------------------------------------------

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeInfo* info, bool skip) : info_(info), skip_(skip) {}

    /// Inherits the fields, operations and routines of a registered base type.
    template <class B>
    TypeBuilder& base() {
        if (!skip_) info_->base = TypeRegistry::instance().find(typeid(B));
        return *this;
    }

    template <class F>
    TypeBuilder& field(const char* name, F T::*member, bool isPrivate = false) {
        if (skip_) return *this;
        FieldInfo f;
        f.name = name;
        f.kind = FieldCodec<F>::kind;
        f.detail = FieldCodec<F>::detail();
        f.isPrivate = isPrivate;
        f.load = [member](void* self, const JsonNode& n, LoadContext& ctx) { FieldCodec<F>::load(cast(self)->*member, n, ctx); };
        f.save = [member](const void* self) { return FieldCodec<F>::save(cast(const_cast<void*>(self))->*member); };
        info_->fields.push_back(std::move(f));
        return *this;
    }
    template <class F>
    TypeBuilder& privateField(const char* name, F T::*member) { return field(name, member, true); }

    /// A field read and written through accessors (engine components keep state behind setters).
    template <class F>
    TypeBuilder& property(const char* name, F (T::*getter)() const, void (T::*setter)(const F&)) {
        return accessor<F>(name, getter, setter);
    }
    template <class F>
    TypeBuilder& property(const char* name, F (T::*getter)() const, void (T::*setter)(F)) {
        return accessor<F>(name, getter, setter);
    }

    TypeBuilder& op(const char* name, void (T::*fn)()) {
        if (skip_) return *this;
        info_->operations.push_back({name, ArgKind::None, [fn](Component* self, const Value&) { (static_cast<T*>(self)->*fn)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& op(const char* name, void (T::*fn)(A)) {
        if (skip_) return *this;
        using Arg = std::remove_cvref_t<A>;
        info_->operations.push_back({name, ArgOf<Arg>::kind,
                                     [fn](Component* self, const Value& v) { (static_cast<T*>(self)->*fn)(ArgOf<Arg>::get(v)); }});
        return *this;
    }
    TypeBuilder& routine(const char* name, Routine (T::*fn)()) {
        if (skip_) return *this;
        info_->routines.push_back({name, [fn](Component* self) { return (static_cast<T*>(self)->*fn)(); }});
        return *this;
    }

private:
    template <class F, class Getter, class Setter>
    TypeBuilder& accessor(const char* name, Getter getter, Setter setter) {
        if (skip_) return *this;
        FieldInfo f;
        f.name = name;
        f.kind = FieldCodec<F>::kind;
        f.detail = FieldCodec<F>::detail();
        f.load = [getter, setter](void* self, const JsonNode& n, LoadContext& ctx) {
            F v = (cast(self)->*getter)();
            FieldCodec<F>::load(v, n, ctx);
            (cast(self)->*setter)(v);
        };
        f.save = [getter](const void* self) { return FieldCodec<F>::save((cast(const_cast<void*>(self))->*getter)()); };
        info_->fields.push_back(std::move(f));
        return *this;
    }
    static T* cast(void* self) {
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(self));
        else return static_cast<T*>(self);
    }
    TypeInfo* info_;
    bool skip_;
};

template <class T>
TypeBuilder<T> TypeRegistry::component(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    bool existed = false;
    TypeInfo* info = add(std::move(name), typeid(T), existed);
    if (!existed) {
        info->isComponent = true;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    return TypeBuilder<T>(info, existed);
}

template <class T>
TypeBuilder<T> TypeRegistry::record(std::string name) {
    bool existed = false;
    TypeInfo* info = add(std::move(name), typeid(T), existed);
    return TypeBuilder<T>(info, existed);
}

/// Registers the engine core's own types (Transform).
void registerCoreTypes();

/// Reads one field value of a component as JSON (probes, inspector); null when there is no such field.
nlohmann::json readField(const Component& c, std::string_view field);
/// Sets one field from JSON (the inspector); returns an error message, empty on success.
std::string writeField(Component& c, std::string_view field, const nlohmann::json& value);

}  // namespace cr
