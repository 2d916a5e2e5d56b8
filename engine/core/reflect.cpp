#include "engine/core/reflect.h"

#include "engine/assets/scene_loader.h"
#include "engine/core/diagnostics.h"
#include "engine/core/world.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <set>

namespace cr {

const char* fieldKindName(FieldKind k) {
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
    }
    return "?";
}

// --- TypeInfo / registry ---------------------------------------------------------------------

const FieldInfo* TypeInfo::field(std::string_view n) const {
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
    for (const auto& [n, x] : values) if (x == v) return &n;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

TypeInfo* TypeRegistry::add(std::string name, std::type_index t, bool& existed) {
    if (auto it = byType_.find(t); it != byType_.end()) {
        existed = true;
        return it->second;
    }
    existed = false;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = t;
    TypeInfo* raw = info.get();
    if (byName_.count(raw->name)) spdlog::error("type name '{}' registered twice for different types", raw->name);
    byName_[raw->name] = raw;
    byType_[t] = raw;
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
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// --- codecs ----------------------------------------------------------------------------------

namespace detail {

std::string typeNameOf(const std::type_info& t) {
    if (auto* info = TypeRegistry::instance().find(t)) return info->name;
    std::string n = missingReferenceText(t);
    const std::string prefix = "reference to a ", suffix = " that is none";
    return n.substr(prefix.size(), n.size() - prefix.size() - suffix.size());
}

void failRecordUnregistered(const JsonNode& n, const char* typeName) {
    n.fail(std::string("record type ") + typeName + " is not registered");
}

void loadRecord(const TypeInfo& info, void* self, const JsonNode& node, LoadContext& ctx) {
    node.expectObject();
    for (auto it = node->begin(); it != node->end(); ++it) {
        JsonNode child(node.doc(), it.value(), node.pointer() + "/" + pointerEscape(it.key()));
        const FieldInfo* f = info.field(it.key());
        if (!f) child.failKey("unknown field \"" + it.key() + "\" in " + info.name);
        if (f->isPrivate) child.failKey("field \"" + it.key() + "\" of " + info.name + " is working state, not set in files");
        f->load(self, child, ctx);
    }
}

nlohmann::json saveRecord(const TypeInfo& info, const void* self) {
    nlohmann::json o = nlohmann::json::object();
    for (const FieldInfo* f : info.allFields()) o[f->name] = f->save(self);
    return o;
}

int loadEnum(const EnumInfo* info, const JsonNode& node) {
    if (!info) node.fail("enumeration is not registered");
    auto list = [&] {
        std::string s;
        for (auto& [n, _] : info->values) s += (s.empty() ? "" : ", ") + n;
        return s;
    };
    if (node->is_string()) {
        std::string v = node.asString();
        for (auto& [n, x] : info->values) if (n == v) return x;
        node.fail("unknown " + info->name + " \"" + v + "\" (one of: " + list() + ")");
    }
    if (node->is_number()) {
        int v = node.asInt();
        if (info->nameOf(v)) return v;
        node.fail(std::to_string(v) + " is not a " + info->name + " (one of: " + list() + ")");
    }
    node.fail("expected a " + info->name + " name, found " + jsonKindName(node.json()));
}

nlohmann::json saveEnum(const EnumInfo* info, int v) {
    if (info) if (auto* n = info->nameOf(v)) return *n;
    return v;
}

Vec3 loadVec3(const JsonNode& n) {
    if (!n->is_array() || n->size() != 3) n.fail("expected [x, y, z], found " + jsonKindName(n.json()));
    return {static_cast<float>(n.at(0).asNumber()), static_cast<float>(n.at(1).asNumber()),
            static_cast<float>(n.at(2).asNumber())};
}

SceneObject* loadObjectRef(const JsonNode& n, LoadContext& ctx) {
    if (n->is_null()) return nullptr;
    std::string id = n.asString();
    SceneObject* o = ctx.findId ? ctx.findId(id) : nullptr;
    if (!o) n.fail("no object with id \"" + id + "\" in this file");
    return o;
}

Component* loadComponentRef(const JsonNode& n, LoadContext& ctx, const std::function<Component*(SceneObject&)>& pick,
                            const std::string& typeName) {
    SceneObject* o = loadObjectRef(n, ctx);
    if (!o) return nullptr;
    Component* c = pick(*o);
    if (!c) n.fail("object \"" + n.asString() + "\" has no " + typeName);
    return c;
}

nlohmann::json saveObjectRef(const SceneObject* o) { return o ? nlohmann::json(o->path()) : nlohmann::json(); }

std::shared_ptr<const JsonDoc> loadTemplate(const JsonNode& n) {
    std::string path = n.asString();
    if (!Assets::isSafeAssetPath(path)) n.fail("template path \"" + path + "\" must be relative, without '..'");
    auto file = Assets::instance().resolve(path);
    if (file.empty()) n.fail("missing template \"" + path + "\"");
    return SceneLoader::loadTemplateDoc(file.string(), path);
}

static Value jsonToValue(const JsonNode& n, LoadContext& ctx) {
    const auto& j = n.json();
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer() || j.is_number_unsigned()) return n.asInt();
    if (j.is_number_float()) return static_cast<float>(j.get<double>());
    if (j.is_string()) return j.get<std::string>();
    if (j.is_array() && j.size() == 3) return loadVec3(n);
    if (j.is_object() && j.contains("object")) return Ref<SceneObject>(loadObjectRef(n.child("object"), ctx));
    n.fail("an argument is a bool, number, string, [x, y, z] or {\"object\": id}");
}

UiEvent loadEvent(const JsonNode& n, LoadContext& ctx) {
    n.expectObject();
    for (auto it = n->begin(); it != n->end(); ++it) {
        static const std::set<std::string> known{"target", "component", "op", "arg"};
        if (!known.count(it.key()))
            JsonNode(n.doc(), it.value(), n.pointer() + "/" + pointerEscape(it.key()))
                .failKey("unknown key \"" + it.key() + "\" in an event (target, component, op, arg)");
    }
    UiEvent e;
    JsonNode target = n.child("target");
    SceneObject* obj = loadObjectRef(target, ctx);
    if (!obj) target.fail("an event needs a target object");
    e.target = obj;
    JsonNode comp = n.child("component");
    e.component = comp.asString();
    const TypeInfo* type = TypeRegistry::instance().find(e.component);
    if (!type) comp.fail("unknown component type \"" + e.component + "\"");
    if (!obj->getComponent(e.component)) comp.fail("object \"" + target.asString() + "\" has no " + e.component);
    JsonNode op = n.child("op");
    e.operation = op.asString();
    if (!type->operation(e.operation)) op.fail(e.component + " has no operation \"" + e.operation + "\"");
    if (n.has("arg")) e.arg = jsonToValue(n.child("arg"), ctx);
    else e.dynamicArg = true;
    return e;
}

nlohmann::json saveEvent(const UiEvent& e) {
    nlohmann::json o;
    o["target"] = saveObjectRef(e.target.get());
    o["component"] = e.component;
    o["op"] = e.operation;
    return o;
}

}  // namespace detail

void FieldCodec<Colour>::load(Colour& v, const JsonNode& n, LoadContext&) {
    if (n->is_string()) {
        std::string s = n.asString();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
        else if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok) n.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    if (!n->is_array() || (n->size() != 3 && n->size() != 4)) n.fail("expected a colour [r, g, b] or [r, g, b, a] or \"#RRGGBB\"");
    v.r = static_cast<float>(n.at(0).asNumber());
    v.g = static_cast<float>(n.at(1).asNumber());
    v.b = static_cast<float>(n.at(2).asNumber());
    v.a = n->size() == 4 ? static_cast<float>(n.at(3).asNumber()) : 1.0f;
}

void invokeEvents(World& world, const EventList& events, const Value& callerArg) {
    for (const UiEvent& e : events) {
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
    if (!f) return nullptr;
    return f->save(static_cast<const void*>(&c));
}

std::string writeField(Component& c, std::string_view field, const nlohmann::json& value) {
    const TypeInfo* t = c.typeInfo();
    const FieldInfo* f = t ? t->field(field) : nullptr;
    if (!f) return "no field " + std::string(field);
    try {
        JsonDoc doc = JsonDoc::parse(nlohmann::json{{"v", value}}.dump(), "<inspector>");
        JsonNode n(doc, doc.root()["v"], "/v");
        LoadContext ctx;
        ctx.world = &c.world();
        ctx.findId = [&c](const std::string& path) { return c.world().findByPath(path); };
        f->load(static_cast<void*>(static_cast<Component*>(&c)), n, ctx);
    } catch (const FileError& e) {
        return e.message();
    }
    return {};
}

void registerCoreTypes() {
    auto& r = TypeRegistry::instance();
    r.component<Transform>("Transform")
        .property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
        .property("localScale", &Transform::localScale, &Transform::setLocalScale)
        .property("position", &Transform::position, &Transform::setPosition);
    registerDiagnosticTypes();
}

}  // namespace cr
