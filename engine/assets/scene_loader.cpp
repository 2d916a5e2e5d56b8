/*
 * Turns scene and template JSON into world objects in two passes. The first creates staging
 * objects, records their ids and queues their components; the second reads the queued fields, so a
 * field can refer to an object that comes later in the file. Nothing goes live until
 * World::commit, and a FileError before that discards what was staged. Templates nest by running
 * the same builder on another document with its own ids, and are test-built in a scratch world
 * before being cached.
 */
#include "engine/assets/scene_loader.h"

#include <spdlog/spdlog.h>

#include <map>
#include <set>
#include <unordered_map>

namespace cr {

namespace {

std::map<std::string, SceneSection>& sections() {
    static std::map<std::string, SceneSection> s;
    return s;
}

/// Ids are local to one file (a scene, or one instance of a template).
struct Scope {
    std::unordered_map<std::string, SceneObject*> ids;
};

// A component whose fields wait for the second pass. The node points into a JsonDoc and the scope
// into Builder::scopes, so both must outlive loadFields.
struct PendingFields {
    Component* component;
    JsonNode node;
    Scope* scope;
    bool isOverride = false;
};

// One builder serves one load: push a Scope for the file, call buildObject for the root objects,
// then loadFields once, then commit or discard the objects.
class Builder {
public:
    explicit Builder(World& w) : world_(w) {}

    // Everything created so far, parents before children and template contents included; this is
    // the list to commit or discard.
    std::vector<SceneObject*> objects;

    SceneObject* buildObject(const JsonNode& n, Transform* parent, Scope& scope) {
        n.expectObject();
        if (n.has("template")) return buildTemplateInstance(n, parent, scope);
        static const std::set<std::string> known{"id", "name", "tag", "layer", "active", "position", "rotation",
                                                 "scale", "components", "children", "keepAcrossLoads"};
        checkKeys(n, known, "an object");
        SceneObject& o = world_.createStaging(n.has("name") ? n.child("name").asString() : std::string("Object"));
        // Recorded before anything below can throw, so a failed load can still discard this
        // object.
        objects.push_back(&o);
        // The parent is set before applyCommon, which refuses keepAcrossLoads on an object that
        // has one.
        if (parent) o.transform().setParent(parent, false);
        applyCommon(n, o, scope);
        if (n.has("components")) {
            JsonNode list = n.child("components");
            list.expectArray();
            for (std::size_t i = 0; i < list->size(); ++i) buildComponent(list.at(i), o, scope);
        }
        if (n.has("children")) {
            JsonNode kids = n.child("children");
            kids.expectArray();
            for (std::size_t i = 0; i < kids->size(); ++i) buildObject(kids.at(i), &o.transform(), scope);
        }
        return &o;
    }

    void loadFields() {
        // Template defaults first, then what the instance overrides, in file order.
        for (auto& p : pending_) {
            LoadContext ctx;
            ctx.world = &world_;
            Scope* scope = p.scope;
            // Ids resolve in the scope the entry was queued with, so a template's own fields see
            // only the ids of that instance.
            ctx.findId = [scope](const std::string& id) -> SceneObject* {
                auto it = scope->ids.find(id);
                return it == scope->ids.end() ? nullptr : it->second;
            };
            const TypeInfo& type = *p.component->typeInfo();
            for (auto it = p.node->begin(); it != p.node->end(); ++it) {
                const std::string& key = it.key();
                // buildComponent has already used these two keys. In an override, enabled is
                // handled below and type gets no exception.
                if (!p.isOverride && (key == "type" || key == "enabled")) continue;
                JsonNode child(p.node.doc(), it.value(), p.node.pointer() + "/" + pointerEscape(key));
                if (p.isOverride && key == "enabled") {
                    auto* b = dynamic_cast<Behaviour*>(p.component);
                    if (!b) child.failKey(type.name + " has no enabled switch");
                    b->setEnabled(child.asBool());
                    continue;
                }
                const FieldInfo* f = type.field(key);
                if (!f) child.failKey("unknown field \"" + key + "\" in " + type.name);
                if (f->isPrivate) child.failKey("field \"" + key + "\" of " + type.name + " is working state, not set in files");
                f->load(static_cast<void*>(p.component), child, ctx);
            }
        }
    }

    // Held by pointer because pending entries and running buildTemplateInstance calls keep Scope
    // addresses while nested templates grow this vector.
    std::vector<std::unique_ptr<Scope>> scopes;

private:
    void checkKeys(const JsonNode& n, const std::set<std::string>& known, const char* what) {
        for (auto it = n->begin(); it != n->end(); ++it) {
            if (!known.count(it.key())) {
                JsonNode(n.doc(), it.value(), n.pointer() + "/" + pointerEscape(it.key()))
                    .failKey("unknown key \"" + it.key() + "\" in " + what);
            }
        }
    }

    void applyCommon(const JsonNode& n, SceneObject& o, Scope& scope) {
        if (n.has("id")) {
            JsonNode idNode = n.child("id");
            std::string id = idNode.asString();
            if (scope.ids.count(id)) idNode.fail("duplicate id \"" + id + "\"");
            scope.ids[id] = &o;
        }
        // A plain object already got its name at creation; this matters for a template instance,
        // whose root was named from the template.
        if (n.has("name")) o.setName(n.child("name").asString());
        if (n.has("tag")) o.setTag(n.child("tag").asString());
        if (n.has("layer")) {
            JsonNode l = n.child("layer");
            int v = l.asInt();
            if (v < 0 || v > 31) l.fail("layer must be 0 to 31");
            o.setLayer(v);
        }
        if (n.has("active")) o.setActive(n.child("active").asBool());
        if (n.has("position")) o.transform().setLocalPosition(detail::loadVec3(n.child("position")));
        if (n.has("rotation")) o.transform().setLocalEulerAngles(detail::loadVec3(n.child("rotation")));
        if (n.has("scale")) o.transform().setLocalScale(detail::loadVec3(n.child("scale")));
        if (n.has("keepAcrossLoads") && n.child("keepAcrossLoads").asBool()) {
            if (o.transform().parent()) n.child("keepAcrossLoads").fail("only a root object can survive scene loads");
            world_.keepAcrossLoads(o);
        }
    }

    void buildComponent(const JsonNode& n, SceneObject& o, Scope& scope) {
        n.expectObject();
        JsonNode typeNode = n.child("type");
        std::string typeName = typeNode.asString();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type || !type->isComponent) typeNode.fail("unknown component type \"" + typeName + "\"");
        if (typeName == "Transform") typeNode.fail("the transform is set with position, rotation and scale on the object");
        if (!type->create) typeNode.fail(typeName + " cannot be created from a file");
        Component& c = o.addComponent(type->create());
        if (n.has("enabled")) {
            auto* b = dynamic_cast<Behaviour*>(&c);
            if (!b) n.child("enabled").failKey(typeName + " has no enabled switch");
            b->setEnabled(n.child("enabled").asBool());
        }
        pending_.push_back({&c, n, &scope, false});
    }

    // Builds the template's root in a fresh scope, then lays the instance's values over it. The
    // root can carry two ids: with "id": "body" in the template and "id": "car1" on the instance,
    // the template's fields find it as body and the enclosing file as car1.
    SceneObject* buildTemplateInstance(const JsonNode& n, Transform* parent, Scope& scope) {
        static const std::set<std::string> known{"template", "id", "name", "tag", "layer", "active", "position",
                                                 "rotation", "scale", "set", "keepAcrossLoads"};
        checkKeys(n, known, "a template instance");
        JsonNode pathNode = n.child("template");
        std::shared_ptr<const JsonDoc> doc = detail::loadTemplate(pathNode);
        // Queued nodes point into this document, so the builder holds it until loadFields is done.
        docs_.push_back(doc);
        scopes.push_back(std::make_unique<Scope>());
        Scope& inner = *scopes.back();
        SceneObject* root = buildObject(JsonNode(*doc), parent, inner);
        // The instance's own values win over the template's.
        applyCommon(n, *root, scope);
        if (n.has("set")) {
            JsonNode set = n.child("set");
            set.expectObject();
            for (auto it = set->begin(); it != set->end(); ++it) {
                JsonNode comp(set.doc(), it.value(), set.pointer() + "/" + pointerEscape(it.key()));
                comp.expectObject();
                Component* c = root->getComponent(it.key());
                if (!c) comp.failKey("the template's root has no " + it.key());
                // Queued after the template's own components, so a speed of 5 there is loaded
                // first and 8 here replaces it. The outer scope makes ids in the override refer to
                // the file that holds the instance.
                pending_.push_back({c, comp, &scope, true});
            }
        }
        return root;
    }

    World& world_;
    std::vector<PendingFields> pending_;
    std::vector<std::shared_ptr<const JsonDoc>> docs_;
};

// Templates being validated right now, to catch a template that contains itself.
std::set<std::string>& templatesInProgress() {
    static std::set<std::string> s;
    return s;
}

}  // namespace

void SceneLoader::registerSection(const std::string& key, SceneSection section) { sections()[key] = std::move(section); }

SceneLoader::Staged SceneLoader::build(World& world, std::shared_ptr<const JsonDoc> doc) {
    Staged out;
    out.doc = doc;
    Builder b(world);
    try {
        JsonNode root(*doc);
        root.expectObject();
        for (auto it = root->begin(); it != root->end(); ++it) {
            const std::string& key = it.key();
            JsonNode child(*doc, it.value(), "/" + pointerEscape(key));
            if (key == "scene") out.name = child.asString();
            else if (key == "objects") child.expectArray();
            else if (auto s = sections().find(key); s != sections().end()) {
                // Validated here so a bad section fails the load before any object is staged;
                // commit applies it later from the same document.
                if (s->second.validate) s->second.validate(child);
            } else {
                child.failKey("unknown key \"" + key + "\" in a scene file");
            }
        }
        b.scopes.push_back(std::make_unique<Scope>());
        Scope& scope = *b.scopes.back();
        if (root.has("objects")) {
            JsonNode list = root.child("objects");
            for (std::size_t i = 0; i < list->size(); ++i) b.buildObject(list.at(i), nullptr, scope);
        }
        b.loadFields();
    } catch (...) {
        // Catches everything, not just FileError, since staged objects must go whatever was
        // thrown, those of a half-built subtree included.
        world.discardStaging(b.objects);
        throw;
    }
    out.objects = std::move(b.objects);
    return out;
}

void SceneLoader::commit(World& world, const Staged& staged) {
    world.commit(staged.objects);
    JsonNode root(*staged.doc);
    // nlohmann::json keeps object members sorted by key, so sections apply in key order, not file
    // order.
    for (auto it = root->begin(); it != root->end(); ++it) {
        auto s = sections().find(it.key());
        if (s != sections().end() && s->second.apply)
            s->second.apply(world, JsonNode(*staged.doc, it.value(), "/" + pointerEscape(it.key())));
    }
}

// The cache is keyed by file and its entries are not dropped, so later edits on disk are not
// picked up. Only a template that built without error gets in; a failed one is read again on the
// next request.
std::shared_ptr<const JsonDoc> SceneLoader::loadTemplateDoc(const std::string& file, const std::string& assetPath) {
    static std::unordered_map<std::string, std::shared_ptr<const JsonDoc>> cache;
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    // If A names B and B names A, A is still marked and not yet cached when validating B asks for
    // it again, so this check ends the recursion. The default position reports 1:1.
    if (templatesInProgress().count(file)) throw FileError(assetPath, {}, "template \"" + assetPath + "\" contains itself");
    auto doc = std::make_shared<const JsonDoc>(JsonDoc::load(file, assetPath));
    // Validate by building it once in a world of its own, so a broken template fails the load of
    // the scene that names it, not a later instantiate in the middle of a race.
    templatesInProgress().insert(file);
    try {
        World scratch;
        Builder b(scratch);
        b.scopes.push_back(std::make_unique<Scope>());
        try {
            b.buildObject(JsonNode(*doc), nullptr, *b.scopes.back());
            b.loadFields();
        } catch (...) {
            scratch.discardStaging(b.objects);
            throw;
        }
        scratch.discardStaging(b.objects);
    } catch (...) {
        // The mark must go on failure too, or the next attempt would be reported as a template
        // that contains itself.
        templatesInProgress().erase(file);
        throw;
    }
    templatesInProgress().erase(file);
    cache[file] = doc;
    return doc;
}

// Unlike in build, a FileError is logged and gives an empty reference instead of being thrown.
// Without a position or rotation the root keeps the template's own.
Ref<SceneObject> SceneLoader::instantiate(World& world, const TemplateRef& tpl, std::optional<Vec3> position,
                                          std::optional<Quat> rotation, Transform* parent) {
    if (!tpl.doc) {
        spdlog::error("instantiate: the template reference is empty");
        return {};
    }
    Builder b(world);
    b.scopes.push_back(std::make_unique<Scope>());
    SceneObject* root = nullptr;
    try {
        root = b.buildObject(JsonNode(*tpl.doc), parent, *b.scopes.back());
        b.loadFields();
    } catch (const FileError& e) {
        world.discardStaging(b.objects);
        spdlog::error("{}", e.what());
        return {};
    }
    // The pose is set after the template's values, which it replaces, and before commit, so
    // onCreate and onEnable already see it.
    if (position) root->transform().setPosition(*position);
    if (rotation) root->transform().setRotation(*rotation);
    world.commit(b.objects);
    return Ref<SceneObject>(root);
}

}  // namespace cr
