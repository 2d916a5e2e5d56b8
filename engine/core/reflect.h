#pragma once
// One registry of behaviour and record types: their public fields (read from scene files, shown and
// edited by the inspector, read by --probe) and their operations (called by messages, UI events and
// animation events) and routines (started by name).
//
// Each type describes itself in its own .cpp (`static void describe(TypeRegistry&)`); each folder's
// one plain register function (registerCoreTypes, registerRaceTypes ...) calls those in order, and
// the app and the tests call it; registering the same type twice is harmless. The codecs that read
// and write field values in files are the assets layer's (engine/assets/field_codecs.h).
#include "engine/core/component.h"
#include "engine/core/field_copy.h"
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

#include <nlohmann/json.hpp>

namespace cr {

class World;
class JsonNode;

enum class FieldKind {
    Bool, Int, Float, String, Vec3, Rotation, Colour, Enum,
    ObjectRef, ComponentRef, TemplateRef, AssetRef, Array, Record, EventList, LayerMask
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
    /// Copies the value from `src` to `self` (objects of the same type), references as they are.
    std::function<void(void* self, const void* src)> copy;
    /// Points the references the value holds through `remap` (a copied object's into the copy).
    std::function<void(void* self, const RefRemap& remap)> remap;
    /// The C++ type of the value, and where it is in an object of the type (member fields only;
    /// none for fields behind accessors). A shared list named by another field is found this way.
    std::type_index valueType = typeid(void);
    std::function<void*(void* self)> address;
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
    /// A fresh record as its constructor leaves it (records only; none when it needs arguments).
    std::function<std::shared_ptr<void>()> createRecord;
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
        enumOrder_.emplace_back(typeid(E));
    }

    const TypeInfo* find(std::type_index t) const;
    const TypeInfo* find(std::string_view name) const;
    const EnumInfo* findEnum(std::type_index t) const;
    std::vector<const TypeInfo*> all() const;
    /// Every enumeration, in registration order.
    std::vector<const EnumInfo*> allEnums() const;

private:
    template <class T> friend class TypeBuilder;
    TypeInfo* add(std::string name, std::type_index t, bool& existed);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
    std::vector<std::type_index> enumOrder_;
};

// --- field codecs ----------------------------------------------------------------------------

/// How a field of type T is read from and written to files. The codecs read positioned JSON, which
/// is the assets layer's: they are in engine/assets/field_codecs.h, which every file that
/// describes fields includes.
template <class T, class = void> struct FieldCodec {
    static_assert(sizeof(T) == 0, "no FieldCodec for this field type: include engine/assets/field_codecs.h "
                                  "where the type describes its fields");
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
/// The registered name of a type, else a readable form of its C++ name.
std::string typeNameOf(const std::type_info& t);
}  // namespace detail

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
        f.copy = [member](void* self, const void* src) { cast(self)->*member = cast(const_cast<void*>(src))->*member; };
        f.remap = [member](void* self, const RefRemap& remap) { FieldRefs<F>::remap(cast(self)->*member, remap); };
        f.valueType = typeid(F);
        f.address = [member](void* self) -> void* { return &(cast(self)->*member); };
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
        f.copy = [getter, setter](void* self, const void* src) { (cast(self)->*setter)((cast(const_cast<void*>(src))->*getter)()); };
        // Setters may do more than store (engine components), so only a reference goes back in.
        if constexpr (IsRefField<F>::value)
            f.remap = [getter, setter](void* self, const RefRemap& remap) {
                F v = (cast(self)->*getter)();
                FieldRefs<F>::remap(v, remap);
                (cast(self)->*setter)(v);
            };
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
    if constexpr (std::is_default_constructible_v<T>)
        if (!existed) info->createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    return TypeBuilder<T>(info, existed);
}

/// Reads one field value of a component as JSON (probes, inspector); null when there is no such field.
nlohmann::json readField(const Component& c, std::string_view field);

}  // namespace cr
