/*
 * Reads button and axis bindings from JSON and turns held keys and stick positions into button and
 * axis values. parse() reports a bad entry at its own JSON node. apply() reads from and writes to
 * the same Input, so the device state must be set before it runs and the named buttons and axes
 * are current only afterwards. Keyboard, mouse and gamepad buttons share one path: "pad:a" is
 * looked up with getKey() just like "space".
 */
#include "engine/input/bindings.h"

#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace cr {

// A name that matches nothing would leave its button dead without a word; it is a file error.
static std::string checkedName(const JsonNode& n, const InputBindings::KeyNameCheck& isKeyName) {
    static const std::set<std::string> pad{"pad:a", "pad:b", "pad:x", "pad:y", "pad:start", "pad:back", "pad:lb",
                                           "pad:rb", "pad:up", "pad:down", "pad:left", "pad:right"};
    static const std::set<std::string> mouse{"mouse:left", "mouse:right", "mouse:middle"};
    std::string name = n.asString();
    // rfind at position 0 is a prefix test. The match is case-sensitive, so "pad:A" is refused. A
    // plain key name passes unchecked when no checker is given.
    if (name.rfind("pad:", 0) == 0) {
        if (!pad.count(name)) n.fail("unknown gamepad button \"" + name + "\" (pad:a, pad:b, pad:x, pad:y, pad:start, pad:back, pad:lb, pad:rb, pad:up, pad:down, pad:left, pad:right)");
    } else if (name.rfind("mouse:", 0) == 0) {
        if (!mouse.count(name)) n.fail("unknown mouse button \"" + name + "\" (mouse:left, mouse:right, mouse:middle)");
    } else if (isKeyName && !isKeyName(name)) {
        n.fail("unknown key \"" + name + "\"");
    }
    return name;
}

static std::vector<std::string> keyList(const JsonNode& n, const InputBindings::KeyNameCheck& isKeyName) {
    std::vector<std::string> out;
    // A single string is shorthand for a list of one: "space" reads the same as ["space"].
    if (n->is_string()) {
        out.push_back(checkedName(n, isKeyName));
        return out;
    }
    n.expectArray();
    for (std::size_t i = 0; i < n->size(); ++i) out.push_back(checkedName(n.at(i), isKeyName));
    return out;
}

InputBindings InputBindings::parse(const JsonDoc& doc, const KeyNameCheck& isKeyName) {
    InputBindings b;
    JsonNode root(doc);
    root.expectObject();
    // Unknown sections are refused, so a misspelt one is not silently ignored. Each key is escaped
    // before it joins the JSON pointer, where a slash in a name would read as another level.
    for (auto it = root->begin(); it != root->end(); ++it)
        if (it.key() != "buttons" && it.key() != "axes")
            JsonNode(doc, it.value(), "/" + pointerEscape(it.key())).failKey("unknown key \"" + it.key() + "\" (buttons, axes)");
    if (root.has("buttons")) {
        JsonNode buttons = root.child("buttons");
        buttons.expectObject();
        for (auto it = buttons->begin(); it != buttons->end(); ++it)
            b.buttons.push_back({it.key(), keyList(JsonNode(doc, it.value(), buttons.pointer() + "/" + pointerEscape(it.key())), isKeyName)});
    }
    if (root.has("axes")) {
        JsonNode axes = root.child("axes");
        axes.expectObject();
        static const std::set<std::string> pads{"leftx", "lefty", "rightx", "righty"};
        for (auto it = axes->begin(); it != axes->end(); ++it) {
            JsonNode a(doc, it.value(), axes.pointer() + "/" + pointerEscape(it.key()));
            a.expectObject();
            // All four settings are optional; one that is absent keeps the Axis default, such as a
            // dead zone of 0.2 or no stick.
            Axis axis;
            axis.name = it.key();
            for (auto f = a->begin(); f != a->end(); ++f) {
                JsonNode v(doc, f.value(), a.pointer() + "/" + pointerEscape(f.key()));
                if (f.key() == "negative") axis.negative = keyList(v, isKeyName);
                else if (f.key() == "positive") axis.positive = keyList(v, isKeyName);
                else if (f.key() == "pad") {
                    axis.padAxis = v.asString();
                    if (!pads.count(axis.padAxis)) v.fail("unknown gamepad axis (leftx, lefty, rightx, righty)");
                } else if (f.key() == "deadZone") {
                    axis.deadZone = static_cast<float>(v.asNumber());
                    // 1 is excluded because apply() divides by 1 - deadZone.
                    if (axis.deadZone < 0 || axis.deadZone >= 1) v.fail("a dead zone is between 0 and 1");
                } else {
                    v.failKey("unknown key \"" + f.key() + "\" (negative, positive, pad, deadZone)");
                }
            }
            b.axes.push_back(std::move(axis));
        }
    }
    return b;
}

InputBindings InputBindings::defaults() {
    InputBindings b;
    b.buttons = {{"Jump", {"space", "pad:a"}}, {"Fire1", {"left ctrl", "mouse:left", "pad:x"}},
                 {"Fire2", {"left alt", "mouse:right", "pad:b"}}, {"Submit", {"return", "pad:start"}},
                 {"Cancel", {"escape", "pad:back"}}};
    // The key lists come negative first, then positive, so "a" and "left" pull Horizontal towards
    // -1.
    b.axes = {{"Horizontal", {"a", "left"}, {"d", "right"}, "leftx", 0.2f},
              {"Vertical", {"s", "down"}, {"w", "up"}, "lefty", 0.2f}};
    return b;
}

void InputBindings::apply(Input& in) const {
    for (const Button& b : buttons) {
        bool down = std::any_of(b.keys.begin(), b.keys.end(), [&](const std::string& k) { return in.getKey(k); });
        // Set on each pass, also when no key is held, which is how a released button goes up
        // again.
        in.setButton(b.name, down);
    }
    for (const Axis& a : axes) {
        float v = 0;
        for (const auto& k : a.positive) if (in.getKey(k)) v += 1;
        for (const auto& k : a.negative) if (in.getKey(k)) v -= 1;
        // Clamped after summing: "d" and "right" together give 2, cut to 1, while "a" and "d"
        // cancel to 0.
        v = std::clamp(v, -1.0f, 1.0f);
        if (!a.padAxis.empty()) {
            float pad = in.padAxis(a.padAxis);
            // Rescale past the dead zone so a stick starts from 0 at its edge, not with a jump.
            float mag = std::abs(pad);
            // With a dead zone of 0.2, a stick at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and full
            // deflection still gives 1. copysign puts the direction back, so -0.6 gives -0.5.
            float stick = mag <= a.deadZone ? 0.0f : std::copysign((mag - a.deadZone) / (1 - a.deadZone), pad);
            // The stronger source wins and a tie stays with the keys. A resting stick is 0, so it
            // cannot weaken a held key.
            if (std::abs(stick) > std::abs(v)) v = stick;
        }
        in.setAxis(a.name, v);
    }
}

}  // namespace cr
