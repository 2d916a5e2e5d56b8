/*
 * Holds the registered types and enums and does the work that needs their descriptions at run
 * time. Types are added through the registry and found again by C++ type or by name; lookups of
 * members then walk from a type through its bases. Copying uses the field list to remap references
 * inside records, UI events use the operation list to turn names into calls, and readField uses a
 * field's save function to give its value as JSON.
 */
#include "engine/core/reflect.h"

#include "engine/core/ref.h"
#include "engine/core/world.h"

#include <spdlog/spdlog.h>


namespace cr {

const char* fieldKindName(FieldKind k) {
    // There is no default case, so a compiler can warn when a new kind lacks a name; "?" covers
    // values outside the enum.
    switch (k) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec3: return "vec3";
        case FieldKind::Rotation: return "rotation";
        case FieldKind::Colour: return "colour";
        case FieldKind::Enum: return "enum";
        case FieldKind::ObjectRef: return "object";
        case FieldKind::ComponentRef: return "component";
        case FieldKind::TemplateRef: return "template";
        case FieldKind::AssetRef: return "asset";
        case FieldKind::Array: return "array";
        case FieldKind::Record: return "record";
        case FieldKind::EventList: return "events";
        case FieldKind::LayerMask: return "layers";
    }
    return "?";
}

// --- TypeInfo / registry ---------------------------------------------------------------------

const FieldInfo* TypeInfo::field(std::string_view n) const {
    // The nearest type wins: a field declared here hides one of the same name in a base, though
    // allFields lists both.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields) if (f.name == n) return &f;
    return nullptr;
}
const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& o : t->operations) if (o.name == n) return &o;
    return nullptr;
}
const RoutineInfo* TypeInfo::routine(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& r : t->routines) if (r.name == n) return &r;
    return nullptr;
}
std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    // Inserting at the front turns the walk round: for C derived from B derived from A, the chain
    // ends as A, B, C. The pointers returned lead into each type's own vector, so adding a field
    // to one of those types later can leave them dangling.
    for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
    std::vector<const FieldInfo*> out;
    for (auto* t : chain) for (const auto& f : t->fields) out.push_back(&f);
    return out;
}
bool TypeInfo::isA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base) if (t->name == typeName) return true;
    return false;
}

const std::string* EnumInfo::nameOf(int v) const {
    // When two names share a value, the one registered first is returned.
    for (const auto& [n, x] : values) if (x == v) return &n;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

TypeInfo* TypeRegistry::add(std::string name, std::type_index t, bool& existed) {
    // A second registration keeps the first name and description; `existed` tells the builder to
    // skip its calls, so fields are not listed twice.
    if (auto it = byType_.find(t); it != byType_.end()) {
        existed = true;
        return it->second;
    }
    existed = false;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = t;
    TypeInfo* raw = info.get();
    // After the error the name leads to the newer type, while the older one can still be found by
    // its C++ type.
    if (byName_.count(raw->name)) spdlog::error("type name '{}' registered twice for different types", raw->name);
    byName_[raw->name] = raw;
    byType_[t] = raw;
    // The maps hold plain pointers into these owned objects, which stay put when the vector grows.
    types_.push_back(std::move(info));
    return raw;
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}
const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}
const EnumInfo* TypeRegistry::findEnum(std::type_index t) const {
    auto it = enums_.find(t);
    return it == enums_.end() ? nullptr : &it->second;
}
std::vector<const EnumInfo*> TypeRegistry::allEnums() const {
    std::vector<const EnumInfo*> out;
    // The map has no stable order, so the separate list supplies the order of registration.
    for (const auto& t : enumOrder_) out.push_back(&enums_.at(t));
    return out;
}
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

namespace detail {

std::string typeNameOf(const std::type_info& t) {
    if (auto* info = TypeRegistry::instance().find(t)) return info->name;
    // Borrows the demangled name from the message by cutting off its fixed ends: for Foo, 31
    // characters less 15 and 13 leave 3. The two strings must match the wording in
    // missingReferenceText exactly.
    std::string n = missingReferenceText(t);
    const std::string prefix = "reference to a ", suffix = " that is none";
    return n.substr(prefix.size(), n.size() - prefix.size() - suffix.size());
}

}  // namespace detail

// Defined here because UiEvent is only forward-declared where the specialisation is declared. The
// component and operation are names, so they need no remapping.
void FieldRefs<UiEvent>::remap(UiEvent& e, const RefRemap& remap) {
    FieldRefs<Ref<SceneObject>>::remap(e.target, remap);
    FieldRefs<Value>::remap(e.arg, remap);
}

namespace detail {

void remapRecord(std::type_index type, void* self, const RefRemap& remap) {
    const TypeInfo* t = TypeRegistry::instance().find(type);
    // A component type is refused because its field functions expect a Component pointer, while
    // `self` is the address of the value itself. A type that is not registered holds nothing that
    // can be reached.
    if (!t || t->isComponent) return;
    for (const FieldInfo* f : t->allFields())
        if (f->remap) f->remap(self, remap);
}

}  // namespace detail

void invokeEvents(World& world, const EventList& events, const Value& callerArg) {
    for (const UiEvent& e : events) {
        // The target, component and operation are looked up as each entry's turn comes. An entry
        // that fails any of these lookups is passed over silently and the rest still run.
        SceneObject* target = e.target.get();
        if (!target) continue;
        Component* c = target->getComponent(e.component);
        if (!c || !c->typeInfo()) continue;
        const OperationInfo* op = c->typeInfo()->operation(e.operation);
        if (!op) continue;
        const Value& arg = e.dynamicArg ? callerArg : e.arg;
        world.invoke(*c, e.operation, [&] { op->call(c, arg); });
    }
}

nlohmann::json readField(const Component& c, std::string_view field) {
    const TypeInfo* t = c.typeInfo();
    const FieldInfo* f = t ? t->field(field) : nullptr;
    // An unknown field, or a component without a registered type, gives JSON null. Private fields
    // are found as well.
    if (!f) return nullptr;
    // The conversion starts from Component because the field functions cast back to Component
    // before reaching the real type.
    return f->save(static_cast<const void*>(&c));
}

}  // namespace cr
