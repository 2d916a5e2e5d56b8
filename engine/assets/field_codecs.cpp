/*
 * Converts between JSON and the values held by registered types: records, enumerations, vectors,
 * colours, object references, events and shared lists. Loading works on a node that knows its
 * document and place, and a bad value ends the load by an exception that names that place.
 * References are looked up through the load context, so the caller decides what an id means. The
 * same field codecs serve files and single edits of a live component, where the exception is
 * turned into a returned message.
 */
#include "engine/assets/field_codecs.h"

#include "engine/assets/shared_list.h"

#include "engine/assets/scene_loader.h"
#include "engine/core/world.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace cr {

namespace detail {

void failRecordUnregistered(const JsonNode& n, const char* typeName) {
    n.fail(std::string("record type ") + typeName + " is not registered");
}

// Walks the keys of the file, not the fields of the type, so a field the file leaves out keeps the
// value it had. Fields loaded before a failing one stay set.
void loadRecord(const TypeInfo& info, void* self, const JsonNode& node, LoadContext& ctx) {
    node.expectObject();
    for (auto it = node->begin(); it != node->end(); ++it) {
        // The key is escaped because a '/' in it would otherwise read as another level of the
        // pointer.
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

// Takes either a registered name, matched exactly, or a number that belongs to a registered value.
// Both failures list the accepted names.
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

// Falls back to the bare number when the type or the value has no registered name, so saving does
// not fail.
nlohmann::json saveEnum(const EnumInfo* info, int v) {
    if (info) if (auto* n = info->nameOf(v)) return *n;
    return v;
}

Vec3 loadVec3(const JsonNode& n) {
    if (!n->is_array() || n->size() != 3) n.fail("expected [x, y, z], found " + jsonKindName(n.json()));
    return {static_cast<float>(n.at(0).asNumber()), static_cast<float>(n.at(1).asNumber()),
            static_cast<float>(n.at(2).asNumber())};
}

// Null stands for "no object" and is no error, so callers that need one must check for it
// themselves. With no lookup function in the context, every id counts as not found.
SceneObject* loadObjectRef(const JsonNode& n, LoadContext& ctx) {
    if (n->is_null()) return nullptr;
    std::string id = n.asString();
    SceneObject* o = ctx.findId ? ctx.findId(id) : nullptr;
    if (!o) n.fail("no object with id \"" + id + "\" in this file");
    return o;
}

// The caller's pick chooses the component on the object found. A null reference returns before it
// runs, so pick is given a real object.
Component* loadComponentRef(const JsonNode& n, LoadContext& ctx, const std::function<Component*(SceneObject&)>& pick,
                            const std::string& typeName) {
    SceneObject* o = loadObjectRef(n, ctx);
    if (!o) return nullptr;
    Component* c = pick(*o);
    if (!c) n.fail("object \"" + n.asString() + "\" has no " + typeName);
    return c;
}

// Writes the scene path, which is also what writeField looks up, and null for no object.
nlohmann::json saveObjectRef(const SceneObject* o) { return o ? nlohmann::json(o->path()) : nlohmann::json(); }

std::shared_ptr<const JsonDoc> loadTemplate(const JsonNode& n) {
    std::string path = n.asString();
    // Checked ahead of resolve(), which returns an empty path for a refused name and for a missing
    // file alike; this way the two get different messages.
    if (!Assets::isSafeAssetPath(path)) n.fail("template path \"" + path + "\" must be relative, without '..'");
    auto file = Assets::instance().resolve(path);
    if (file.empty()) n.fail("missing template \"" + path + "\"");
    return SceneLoader::loadTemplateDoc(file.string(), path);
}

// The JSON kind alone picks the type of the value, without regard to what the operation takes;
// checkEventArg compares the two afterwards. So 3 becomes an int and 3.0 a float, and an array
// counts as a vector only with three elements.
static Value jsonToValue(const JsonNode& n, LoadContext& ctx) {
    const auto& j = n.json();
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer() || j.is_number_unsigned()) return n.asInt();
    // asNumber() refuses what no float holds: converting it as it is would be undefined.
    if (j.is_number_float()) return static_cast<float>(n.asNumber());
    if (j.is_string()) return j.get<std::string>();
    if (j.is_array() && j.size() == 3) return loadVec3(n);
    if (j.is_object() && j.contains("object")) return Ref<SceneObject>(loadObjectRef(n.child("object"), ctx));
    n.fail("an argument is a bool, number, string, [x, y, z] or {\"object\": id}");
}

// An argument the operation could only turn into 0 or an empty value is a mistake in the file: a
// number for a string, a string for a number, a vector or an object for anything else. Numbers and
// booleans stand for each other, as a slider's value drives a float or an int operation.
static void checkEventArg(const OperationInfo& op, const std::string& component, const Value& v, const JsonNode& at) {
    // Indexed by the value of op.arg, so the names must stay in the order of ArgKind.
    static const char* const kNames[] = {"nothing", "a bool", "an int", "a float", "a string", "[x, y, z]", "an object"};
    const bool number = std::holds_alternative<bool>(v) || std::holds_alternative<int>(v) || std::holds_alternative<float>(v);
    bool fits = true;
    switch (op.arg) {
        case ArgKind::None: break;
        case ArgKind::Bool: fits = number; break;
        case ArgKind::Int:
            // A float fits when it is whole: 3.0 passes, 2.5 and 2147483648.0 do not, and NaN
            // fails the comparison with its own floor. The upper bound is exclusive because 2^31 -
            // 1 has no exact float.
            fits = number;
            // Whole and inside the int range ([-2^31, 2^31) holds exactly as floats).
            if (const float* f = std::get_if<float>(&v))
                fits = std::floor(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f;
            break;
        case ArgKind::Float: fits = number; break;
        case ArgKind::String: fits = std::holds_alternative<std::string>(v); break;
        case ArgKind::Vec3: fits = std::holds_alternative<Vec3>(v); break;
        // A null argument loads as no value and is accepted here as "no object"; the number,
        // string and vector kinds refuse it.
        case ArgKind::Object: fits = std::holds_alternative<Ref<SceneObject>>(v) || isNone(v); break;
    }
    if (!fits)
        at.fail(component + "." + op.name + " takes " + kNames[static_cast<int>(op.arg)] + ", not " +
                jsonKindName(at.json()) + (at->is_number() || at->is_string() ? " " + at->dump() : std::string()));
}

// The checks follow their dependencies: the component is looked for on the target, the operation
// in the component's type, and the argument is held against the operation. Each failure is
// reported at the key that caused it.
UiEvent loadEvent(const JsonNode& n, LoadContext& ctx) {
    n.expectObject();
    // Unknown keys are refused first, because a misspelt "arg" would otherwise pass for a missing
    // one and turn the event into one with a dynamic argument.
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
    // A missing "arg" and a null one differ: the first sets dynamicArg, while the second is a
    // fixed empty value that must fit the operation.
    if (n.has("arg")) {
        JsonNode arg = n.child("arg");
        e.arg = jsonToValue(arg, ctx);
        checkEventArg(*type->operation(e.operation), e.component, e.arg, arg);
    } else {
        e.dynamicArg = true;
    }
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
        // The length decides between the two forms before any digit is read, and without an alpha
        // pair a stays 255. "#FF8000" gives 1, 128/255 (about 0.5), 0 and alpha 1.
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
        else if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
        if (!ok) n.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    if (!n->is_array() || (n->size() != 3 && n->size() != 4)) n.fail("expected a colour [r, g, b] or [r, g, b, a] or \"#RRGGBB\"");
    // Array numbers are stored as they are, neither divided by 255 nor clamped, so full red is [1,
    // 0, 0]. Three of them give alpha 1.
    v.r = static_cast<float>(n.at(0).asNumber());
    v.g = static_cast<float>(n.at(1).asNumber());
    v.b = static_cast<float>(n.at(2).asNumber());
    v.a = n->size() == 4 ? static_cast<float>(n.at(3).asNumber()) : 1.0f;
}

// Returns an empty string on success, else the reason. Unlike loadRecord it does not test
// isPrivate, so working state can be set this way.
std::string writeField(Component& c, std::string_view field, const nlohmann::json& value) {
    const TypeInfo* t = c.typeInfo();
    const FieldInfo* f = t ? t->field(field) : nullptr;
    if (!f) return "no field " + std::string(field);
    try {
        // The codecs read from a document node, so the value is wrapped as {"v": value} and parsed
        // again to give it a document and a place of its own.
        JsonDoc doc = JsonDoc::parse(nlohmann::json{{"v", value}}.dump(), "<inspector>");
        JsonNode n(doc, doc.root()["v"], "/v");
        LoadContext ctx;
        ctx.world = &c.world();
        // No file is being loaded, so references are looked up as scene paths in the component's
        // world instead of as file ids.
        ctx.findId = [&c](const std::string& path) { return c.world().findByPath(path); };
        // The address is taken as that of the Component before it becomes void, as in
        // sharedListTarget: a derived pointer may differ from it, and void keeps no trace of which
        // was meant.
        f->load(static_cast<void*>(static_cast<Component*>(&c)), n, ctx);
    } catch (const FileError& e) {
        return e.message();
    }
    return {};
}


namespace detail {

// Follows {"sameAs": id, "component": name, "field": path} to a list that another component
// already holds, and returns its address there. Nothing is copied, so the result depends on that
// component staying alive.
void* sharedListTarget(const JsonNode& n, LoadContext& ctx, std::type_index type, const std::string& typeName) {
    for (auto it = n->begin(); it != n->end(); ++it)
        if (it.key() != "sameAs" && it.key() != "component" && it.key() != "field")
            JsonNode(n.doc(), it.value(), n.pointer() + "/" + pointerEscape(it.key()))
                .failKey("unknown key \"" + it.key() + "\" (a shared list names sameAs, component, field)");
    JsonNode idNode = n.child("sameAs");
    SceneObject* o = loadObjectRef(idNode, ctx);
    if (!o) idNode.fail("\"sameAs\" names the object whose field holds the list");
    JsonNode compNode = n.child("component");
    const std::string comp = compNode.asString();
    Component* c = o->getComponent(comp);
    if (!c) compNode.fail("object \"" + idNode.asString() + "\" has no " + comp);
    JsonNode fieldNode = n.child("field");
    const std::string path = fieldNode.asString();
    const TypeInfo* t = c->typeInfo();
    void* at = static_cast<Component*>(c);
    std::size_t from = 0;
    // Each round takes one part of the dotted path. For "wave.spawns" the first finds the record
    // "wave", moves the address and type into it and sets from to 5; the second finds "spawns",
    // the last part, and returns its address.
    for (;;) {
        const std::size_t dot = path.find('.', from);
        const std::string part = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        const FieldInfo* f = t ? t->field(part) : nullptr;
        if (!f) fieldNode.fail((t ? t->name : comp) + " has no field \"" + part + "\"");
        // A field without an address function offers no place in memory to point at, whether it is
        // the list itself or a record on the way.
        if (!f->address) fieldNode.fail("field \"" + part + "\" of " + t->name + " cannot be shared");
        if (dot == std::string::npos) {
            // The caller receives a bare void pointer, so the types must be equal here; a list of
            // another element type would be read as the wrong one.
            if (f->valueType != type) fieldNode.fail("field \"" + path + "\" of " + comp + " is not a " + typeName);
            return f->address(at);
        }
        const TypeInfo* inner = TypeRegistry::instance().find(f->valueType);
        // A part with more path after it must be a registered record, since the next name is
        // looked up in that record's type.
        if (f->kind != FieldKind::Record || !inner) fieldNode.fail("field \"" + part + "\" of " + t->name + " is not a record");
        at = f->address(at);
        t = inner;
        from = dot + 1;
    }
}

}  // namespace detail

}  // namespace cr
