/*
 * Reads the display file into its raw objects plus four tables that map a field name to an object
 * id. The ids are gathered from the whole object tree first, because the role tables are then
 * checked against that set. A repeated id or a role naming an absent object is reported at its
 * place in the file.
 */
#include "tools/course/hud_part.h"

namespace cr::course {

// Adds to `out` without clearing it, so calling it again with the same set also finds ids repeated
// between separate object lists. An id met three times is put in `duplicates` twice.
void collectIds(const Json& objects, std::set<std::string>& out, std::vector<std::string>& duplicates) {
    if (!objects.is_array()) return;
    for (const Json& o : objects) {
        if (!o.is_object()) continue;
        if (o.contains("id") && o["id"].is_string() && !out.insert(o["id"].get<std::string>()).second)
            duplicates.push_back(o["id"].get<std::string>());
        // Recursion covers any depth; a `children` value that is not an array is ignored by the
        // check at the top.
        if (o.contains("children")) collectIds(o["children"], out, duplicates);
    }
}

HudPart readHudPart(const JsonDoc& doc) {
    JsonNode root(doc);
    root.expectObject();
    HudPart part;
    for (auto it = root->begin(); it != root->end(); ++it) {
        const std::string& key = it.key();
        if (key != "comment" && key != "controller" && key != "player" && key != "autopilot" && key != "position" && key != "objects")
            root.child(key).failKey("unknown key \"" + key + "\"");
    }
    JsonNode objects = root.child("objects");
    objects.expectArray();
    part.objects = objects.json();
    std::vector<std::string> dup;
    collectIds(part.objects, part.ids, dup);
    if (!dup.empty()) objects.fail("the display declares id \"" + dup.front() + "\" twice");
    // A missing table leaves its map empty. Must run after collectIds(), or every id would look
    // unknown.
    auto roles = [&](const char* key, std::map<std::string, std::string>& out) {
        if (!root.has(key)) return;
        JsonNode table = root.child(key);
        table.expectObject();
        for (auto it = table->begin(); it != table->end(); ++it) {
            JsonNode v = table.child(it.key());
            std::string id = v.asString();
            if (!part.ids.count(id)) v.fail("no object of the display has the id \"" + id + "\"");
            out[it.key()] = id;
        }
    };
    roles("controller", part.controller);
    roles("player", part.player);
    roles("autopilot", part.autopilot);
    roles("position", part.position);
    return part;
}

}  // namespace cr::course
