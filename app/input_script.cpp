/*
 * Turns a JSON timeline into checked entries and plays them into the world's input state. Parsing
 * stops at the first bad entry. Each pollInput() call then releases the previous click, applies
 * the entries that have come due in file order, and last lays the key bindings and held buttons
 * over the result. An entry's done flag makes it apply once, so a script plays its timeline a
 * single time.
 */
#include "app/input_script.h"

#include "engine/assets/json_doc.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/ui_locator.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>

namespace cr {

InputScript InputScript::load(const std::string& path) { return parse(JsonDoc::load(path)); }

InputScript InputScript::parse(const JsonDoc& doc) {
    JsonNode root(doc);
    // The timeline may be the bare array or sit under "timeline" in an object.
    JsonNode list = root->is_object() ? root.child("timeline") : root;
    list.expectArray();
    InputScript script;
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonNode n = list.at(i);
        n.expectObject();
        Entry e;
        if (n.has("frame")) e.frame = n.child("frame").asInt();
        if (n.has("t")) e.t = n.child("t").asNumber();
        if (!e.frame && !e.t) n.fail("an entry needs \"frame\" or \"t\"");
        // Counts the actions in the entry: one with both "click" and "key" reaches 2, one with
        // only a time stays at 0, and both are refused below.
        int kinds = 0;
        if (n.has("click")) { e.kind = Entry::Kind::Click; e.name = n.child("click").asString(); ++kinds; }
        if (n.has("axis")) {
            e.kind = Entry::Kind::Axis;
            JsonNode a = n.child("axis");
            a.expectObject();
            // Each axis value gets its own pointer, with the name escaped, so that an error can
            // point at that axis.
            for (auto it = a->begin(); it != a->end(); ++it)
                e.axes.emplace_back(it.key(), static_cast<float>(JsonNode(doc, it.value(), a.pointer() + "/" + pointerEscape(it.key())).asNumber()));
            ++kinds;
        }
        if (n.has("key")) { e.kind = Entry::Kind::Key; e.name = n.child("key").asString(); e.down = n.child("down").asBool(); ++kinds; }
        if (n.has("button")) { e.kind = Entry::Kind::Button; e.name = n.child("button").asString(); e.down = n.child("down").asBool(); ++kinds; }
        if (n.has("tilt")) {
            e.kind = Entry::Kind::Tilt;
            JsonNode t = n.child("tilt");
            if (!t->is_array() || t->size() != 3) t.fail("expected [x, y, z]");
            e.tilt = {static_cast<float>(t.at(0).asNumber()), static_cast<float>(t.at(1).asNumber()), static_cast<float>(t.at(2).asNumber())};
            ++kinds;
        }
        if (n.has("quit")) { e.kind = Entry::Kind::Quit; ++kinds; }
        if (n.has("text")) { e.kind = Entry::Kind::Text; e.name = n.child("text").asString(); ++kinds; }
        if (kinds != 1) n.fail("an entry has exactly one of click, axis, key, button, tilt, text, quit");
        // A misspelt key is reported at its own place instead of being ignored. "down" passes on
        // any entry, though only key and button entries read it.
        static const std::set<std::string> known{"frame", "t", "click", "axis", "key", "button", "down", "tilt", "text", "quit"};
        for (auto it = n->begin(); it != n->end(); ++it)
            if (!known.count(it.key()))
                JsonNode(doc, it.value(), n.pointer() + "/" + pointerEscape(it.key())).failKey("unknown key \"" + it.key() + "\"");
        script.entries_.push_back(std::move(e));
    }
    return script;
}

void InputScript::pollInput(World& world) {
    Input& in = world.input();
    // The release comes before the entries: a click due on this same call then presses after it,
    // instead of being cancelled by it.
    if (releasePending_) {
        in.setPointer(*releasePending_, false);
        releasePending_.reset();
    }
    const long frame = static_cast<long>(world.time().frameCount);
    const double t = world.time().unscaledTime;
    for (Entry& e : entries_) {
        if (e.done) continue;
        // With both "frame" and "t" given, whichever comes first triggers the entry. Comparing
        // with >= lets an entry whose exact moment was skipped apply late, and the 1e-9 absorbs
        // rounding: an entry at 0.5 is due when the clock reads 0.4999999999.
        bool due = (e.frame && frame >= *e.frame) || (e.t && t + 1e-9 >= *e.t);
        if (!due) continue;
        // Marked before applying, so a click whose target is missing is logged once and not tried
        // again.
        e.done = true;
        apply(world, e);
    }
    // Looks at every entry, done or not, so one key entry anywhere turns the bindings on from the
    // first call to the last.
    const bool pressesKeys = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.kind == Entry::Kind::Key; });
    if (!bindings_ || !pressesKeys) return;
    bindings_->apply(in);
    // Has to follow the bindings: in the other order, a binding whose key is up could overrule a
    // button that an entry holds down.
    for (const std::string& b : heldButtons_) in.setButton(b, true);
}

void InputScript::apply(World& world, Entry& e) {
    Input& in = world.input();
    switch (e.kind) {
        case Entry::Kind::Click: {
            SceneObject* target = world.findByPath(e.name);
            if (!target) {
                spdlog::error("input script: no object at '{}' to click", e.name);
                return;
            }
            std::optional<Vec2> centre;
            // The first locator that finds the target wins; centre stays empty if none does.
            for (UiLocator* loc : uiLocators(world)) if ((centre = loc->screenCentre(*target))) break;
            if (!centre) {
                spdlog::error("input script: '{}' is not on screen to click", e.name);
                return;
            }
            in.setPointer(*centre, true);
            // Kept so that the next pollInput() call releases at the same point as the press.
            releasePending_ = centre;
            break;
        }
        case Entry::Kind::Axis:
            for (auto& [name, v] : e.axes) in.setAxisOverride(name, v);
            break;
        case Entry::Kind::Key: in.setKey(e.name, e.down); break;
        case Entry::Kind::Button:
            in.setButton(e.name, e.down);
            if (e.down) heldButtons_.insert(e.name);
            else heldButtons_.erase(e.name);
            break;
        case Entry::Kind::Tilt: in.setTilt(e.tilt); break;
        case Entry::Kind::Text: in.addTypedText(e.name); break;
        case Entry::Kind::Quit: world.quit(); break;
    }
}

}  // namespace cr
