/*
 * Turns the JSON text of an animator file into a `ControllerDef`, replacing the names in it by
 * indices. That fixes the reading order: parameters before layers, and within a layer its states
 * before the default state and the transitions, whatever order the file has them in. Readers throw
 * `FileError` at the offending node; the public functions turn it into a failed `Result`, so no
 * partly filled controller is returned.
 */
#include "engine/anim/controller_file.h"

#include "engine/anim/json_reader.h"
#include "engine/anim/pose.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace cr::anim {

namespace {

// The name as written in files, used in the message about a test that does not fit its parameter.
std::string_view typeName(ParamType t) {
    switch (t) {
    case ParamType::Float: return "float";
    case ParamType::Bool: return "bool";
    case ParamType::Trigger: return "trigger";
    }
    return "float";
}

void readParameters(const JsonNode& at, ControllerDef& def) {
    expectArray(at);
    for (std::size_t i = 0; i < at->size(); ++i) {
        JsonNode p = at.at(i);
        expectObject(p);
        onlyFields(p, {"name", "type", "default"});
        ParamDef param;
        JsonNode name = required(p, "name");
        param.name = readNonEmptyString(name);
        // The parameter is not in `def` yet, so a hit is an earlier one. Conditions find
        // parameters by first match, so a second one of the same name could never be referred to.
        if (def.findParameter(param.name) >= 0) failAt(name, "parameter " + quoteName(param.name) + " is listed twice");
        JsonNode typeNode = required(p, "type");
        std::string type = readString(typeNode);
        if (type == "float") param.type = ParamType::Float;
        else if (type == "bool") param.type = ParamType::Bool;
        else if (type == "trigger") param.type = ParamType::Trigger;
        else failAt(typeNode, "unknown parameter type " + quoteName(type) + " (float, bool, trigger)");
        // Read after the type, which decides whether a number or a bool is expected. For a trigger
        // the field itself is an error, even with the value false.
        if (auto d = optional(p, "default")) {
            if (param.type == ParamType::Float) param.defaultFloat = readNumber(*d);
            else if (param.type == ParamType::Bool) param.defaultBool = readBool(*d);
            else failAt(*d, "a trigger has no default (it starts clear)");
        }
        def.parameters.push_back(std::move(param));
    }
}

// Only the name is required. A missing clip leaves the reference empty, for a state that plays
// nothing, and a missing `loop` stays unset, which is different from false: the clip's own wrap
// mode then applies.
StateDef readState(const JsonNode& at) {
    expectObject(at);
    onlyFields(at, {"name", "clip", "speed", "loop"});
    StateDef s;
    s.name = readNonEmptyString(required(at, "name"));
    if (auto clip = optional(at, "clip")) s.clip = readString(*clip);
    if (auto speed = optional(at, "speed")) {
        s.speed = readNumber(*speed);
        // The limit holds for both directions and includes its ends: -100 and 100 pass, 100.5
        // fails. Zero is accepted too.
        if (std::abs(s.speed) > kMaxStateSpeed)
            failAt(*speed, "speed must be from -" + std::to_string(static_cast<int>(kMaxStateSpeed)) + " to " +
                               std::to_string(static_cast<int>(kMaxStateSpeed)));
    }
    if (auto loop = optional(at, "loop")) s.loop = readBool(*loop);
    return s;
}

// Resolves a state name within `layer` alone, so a transition cannot lead into another layer. The
// layer's states must all have been read before this is called.
int stateIndex(const JsonNode& at, const LayerDef& layer) {
    std::string name = readString(at);
    int index = layer.findState(name);
    if (index < 0) failAt(at, "no state named " + quoteName(name) + " in this layer");
    return index;
}

ConditionDef readCondition(const JsonNode& at, const ControllerDef& def) {
    expectObject(at);
    onlyFields(at, {"parameter", "test", "value"});
    ConditionDef c;
    JsonNode paramNode = required(at, "parameter");
    std::string name = readString(paramNode);
    c.parameter = def.findParameter(name);
    // Must come before the lookup below, which uses the index unchecked.
    if (c.parameter < 0) failAt(paramNode, "no parameter named " + quoteName(name));
    ParamType type = def.parameters[std::size_t(c.parameter)].type;
    JsonNode testNode = required(at, "test");
    std::string test = readString(testNode);
    // Each branch sets the test and, after the comma, whether it suits the parameter's type.
    // "greater" on a bool parameter is a known test but leaves this false, so it gets the message
    // about the type and not the one about an unknown test.
    bool fits = false;
    if (test == "greater") c.test = ConditionTest::Greater, fits = type == ParamType::Float;
    else if (test == "less") c.test = ConditionTest::Less, fits = type == ParamType::Float;
    else if (test == "true") c.test = ConditionTest::True, fits = type == ParamType::Bool;
    else if (test == "false") c.test = ConditionTest::False, fits = type == ParamType::Bool;
    else if (test == "set") c.test = ConditionTest::Set, fits = type == ParamType::Trigger;
    else failAt(testNode, "unknown test " + quoteName(test) + " (greater, less, true, false, set)");
    if (!fits) {
        failAt(testNode, "test " + quoteName(test) + " does not apply to the " + std::string(typeName(type)) +
                             " parameter " + quoteName(name));
    }
    // The threshold is required for these two tests and refused for the others, so a stray value
    // is reported instead of being ignored.
    bool numeric = c.test == ConditionTest::Greater || c.test == ConditionTest::Less;
    auto value = optional(at, "value");
    if (numeric) {
        if (!value) failAt(at, "missing field 'value' (the threshold)");
        c.threshold = readNumber(*value);
    } else if (value) {
        failAt(*value, "only greater and less take a value");
    }
    return c;
}

TransitionDef readTransition(const JsonNode& at, const LayerDef& layer, const ControllerDef& def) {
    expectObject(at);
    onlyFields(at, {"from", "fromAny", "to", "conditions", "exitTime", "duration"});
    TransitionDef t;
    // `"fromAny": false` counts the same as leaving it out: the transition then still needs
    // `from`.
    bool any = false;
    if (auto fromAny = optional(at, "fromAny")) any = readBool(*fromAny);
    auto from = optional(at, "from");
    if (any && from) failAt(*from, "a transition has either \"from\" or \"fromAny\": true, not both");
    if (!any && !from) failAt(at, "missing field 'from' (or \"fromAny\": true)");
    // For a transition from any state `t.from` stays empty, which is how `TransitionDef` marks it.
    if (!any) t.from = stateIndex(*from, layer);
    t.to = stateIndex(required(at, "to"), layer);
    if (auto exit = optional(at, "exitTime")) {
        t.exitTime = readNumber(*exit);
        // There is no upper limit: the time is in lengths of the source state, so 1.5 is accepted
        // and means one and a half of them.
        if (*t.exitTime < 0) failAt(*exit, "exit time must not be negative");
    }
    if (auto duration = optional(at, "duration")) {
        t.duration = readNumber(*duration);
        if (t.duration < 0) failAt(*duration, "duration must not be negative");
    }
    if (auto conditions = optional(at, "conditions")) {
        expectArray(*conditions);
        for (std::size_t i = 0; i < (*conditions)->size(); ++i) {
            t.conditions.push_back(readCondition(conditions->at(i), def));
        }
    }
    // Conditions must all hold, which an empty list does trivially, so without an exit time
    // nothing would hold the transition back. `"conditions": []` counts as having none.
    if (t.conditions.empty() && !t.exitTime) failAt(at, "a transition needs a condition or an exit time");
    return t;
}

LayerDef readLayer(const JsonNode& at, const ControllerDef& def) {
    expectObject(at);
    onlyFields(at, {"name", "weight", "mask", "default", "states", "transitions"});
    LayerDef layer;
    layer.name = readNonEmptyString(required(at, "name"));
    if (auto weight = optional(at, "weight")) {
        layer.weight = readNumber(*weight);
        if (layer.weight < 0 || layer.weight > 1) failAt(*weight, "a layer weight lies between 0 and 1");
    }
    // Leaving the field out and giving an empty list come to the same thing: an empty mask lets
    // the layer drive everything.
    if (auto mask = optional(at, "mask")) {
        expectArray(*mask);
        for (std::size_t i = 0; i < (*mask)->size(); ++i) {
            JsonNode entry = mask->at(i);
            std::string path = readString(entry);
            if (!isValidTargetPath(path)) {
                failAt(entry, "bad target path " + quoteName(path) +
                                  " (child names separated by '/', \"\" for the object itself)");
            }
            layer.mask.push_back(std::move(path));
        }
    }
    JsonNode states = required(at, "states");
    expectArray(states);
    if (states->empty()) failAt(states, "a layer needs at least one state");
    for (std::size_t i = 0; i < states->size(); ++i) {
        StateDef s = readState(states.at(i));
        // Tested before the state is added, or it would find itself. Unique names keep the lookups
        // by name in `stateIndex` and for the default state unambiguous.
        if (layer.findState(s.name) >= 0) {
            failAt(states.at(i).child("name"), "state " + quoteName(s.name) + " is listed twice in this layer");
        }
        layer.states.push_back(std::move(s));
    }
    // The first state is the default unless the file names another; there is at least one, as
    // checked above.
    layer.defaultState = 0;
    if (auto d = optional(at, "default")) {
        std::string name = readString(*d);
        layer.defaultState = layer.findState(name);
        if (layer.defaultState < 0) failAt(*d, "no state named " + quoteName(name) + " in this layer");
    }
    if (auto transitions = optional(at, "transitions")) {
        expectArray(*transitions);
        for (std::size_t i = 0; i < (*transitions)->size(); ++i) {
            // Passes the layer with all its states in place, so transitions may refer to states in
            // any order, and `def` for its parameters.
            layer.transitions.push_back(readTransition(transitions->at(i), layer, def));
        }
    }
    return layer;
}

ControllerDef read(const JsonNode& root) {
    expectObject(root);
    onlyFields(root, {"parameters", "layers"});
    ControllerDef def;
    // Without this field the parameter list is empty, so any condition in the layers fails with an
    // unknown parameter.
    if (auto params = optional(root, "parameters")) readParameters(*params, def);
    JsonNode layers = required(root, "layers");
    expectArray(layers);
    if (layers->empty()) failAt(layers, "a controller needs at least one layer");
    for (std::size_t i = 0; i < layers->size(); ++i) {
        def.layers.push_back(readLayer(layers.at(i), def));
        // The new layer is already stored at index i, so it is compared only with those before it:
        // the third layer (i = 2) with 0 and 1.
        for (std::size_t j = 0; j < i; ++j) {
            if (def.layers[j].name == def.layers[i].name) {
                failAt(layers.at(i).child("name"), "layer " + quoteName(def.layers[i].name) + " is listed twice");
            }
        }
    }
    return def;
}

}  // namespace

Result<ControllerDef> readController(const JsonDoc& doc) {
    try {
        return read(JsonNode(doc));
    } catch (const FileError& e) {
        return Result<ControllerDef>::fail(e.what());
    }
}

Result<ControllerDef> parseController(std::string_view text, const std::string& path) {
    // Catches what `JsonDoc::parse` throws for malformed text; errors in the content have already
    // been turned into a failed `Result` by `readController`.
    try {
        return readController(JsonDoc::parse(std::string(text), path));
    } catch (const FileError& e) {
        return Result<ControllerDef>::fail(e.what());
    }
}

Result<ControllerDef> loadControllerFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<ControllerDef>::fail(path + ": cannot open the animator file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Result<ControllerDef>::fail(path + ": cannot read the animator file");
    return parseController(text.str(), path);
}

}  // namespace cr::anim
