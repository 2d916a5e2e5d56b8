#include "engine/anim/controller_file.h"

#include "engine/anim/json_reader.h"
#include "engine/anim/pose.h"

#include <fstream>
#include <sstream>

namespace cr::anim {

namespace {

using json = nlohmann::json;
using Pointer = json::json_pointer;

std::string_view typeName(ParamType t) {
    switch (t) {
    case ParamType::Float: return "float";
    case ParamType::Bool: return "bool";
    case ParamType::Trigger: return "trigger";
    }
    return "float";
}

class ControllerReader {
public:
    ControllerReader(std::string_view text, const std::string& path) : r_(text, path) {}

    ControllerDef read() {
        json doc = r_.parse();
        Pointer root;
        r_.object(doc, root);
        r_.onlyFields(doc, root, {"parameters", "layers"});
        ControllerDef def;
        if (auto it = doc.find("parameters"); it != doc.end()) readParameters(*it, root / "parameters", def);
        const json& layers = r_.required(doc, root, "layers");
        r_.array(layers, root / "layers");
        if (layers.empty()) r_.fail(root / "layers", "a controller needs at least one layer");
        for (std::size_t i = 0; i < layers.size(); ++i) {
            def.layers.push_back(readLayer(layers[i], root / "layers" / i, def));
            for (std::size_t j = 0; j < i; ++j) {
                if (def.layers[j].name == def.layers[i].name) {
                    r_.fail(root / "layers" / i / "name", "layer " + quoteName(def.layers[i].name) + " is listed twice");
                }
            }
        }
        return def;
    }

private:
    void readParameters(const json& v, const Pointer& at, ControllerDef& def) {
        r_.array(v, at);
        for (std::size_t i = 0; i < v.size(); ++i) {
            const json& p = v[i];
            Pointer pi = at / i;
            r_.object(p, pi);
            r_.onlyFields(p, pi, {"name", "type", "default"});
            ParamDef param;
            param.name = r_.nonEmptyString(r_.required(p, pi, "name"), pi / "name");
            if (def.findParameter(param.name) >= 0) {
                r_.fail(pi / "name", "parameter " + quoteName(param.name) + " is listed twice");
            }
            std::string type = r_.string(r_.required(p, pi, "type"), pi / "type");
            if (type == "float") param.type = ParamType::Float;
            else if (type == "bool") param.type = ParamType::Bool;
            else if (type == "trigger") param.type = ParamType::Trigger;
            else r_.fail(pi / "type", "unknown parameter type " + quoteName(type) + " (float, bool, trigger)");
            if (auto it = p.find("default"); it != p.end()) {
                if (param.type == ParamType::Float) param.defaultFloat = r_.number(*it, pi / "default");
                else if (param.type == ParamType::Bool) param.defaultBool = r_.boolean(*it, pi / "default");
                else r_.fail(pi / "default", "a trigger has no default (it starts clear)");
            }
            def.parameters.push_back(std::move(param));
        }
    }

    LayerDef readLayer(const json& v, const Pointer& at, const ControllerDef& def) {
        r_.object(v, at);
        r_.onlyFields(v, at, {"name", "weight", "mask", "default", "states", "transitions"});
        LayerDef layer;
        layer.name = r_.nonEmptyString(r_.required(v, at, "name"), at / "name");
        if (auto it = v.find("weight"); it != v.end()) {
            layer.weight = r_.number(*it, at / "weight");
            if (layer.weight < 0 || layer.weight > 1) r_.fail(at / "weight", "a layer weight lies between 0 and 1");
        }
        if (auto it = v.find("mask"); it != v.end()) {
            r_.array(*it, at / "mask");
            for (std::size_t i = 0; i < it->size(); ++i) {
                std::string path = r_.string((*it)[i], at / "mask" / i);
                if (!isValidTargetPath(path)) {
                    r_.fail(at / "mask" / i, "bad target path " + quoteName(path) +
                                                 " (child names separated by '/', \"\" for the object itself)");
                }
                layer.mask.push_back(std::move(path));
            }
        }
        const json& states = r_.required(v, at, "states");
        r_.array(states, at / "states");
        if (states.empty()) r_.fail(at / "states", "a layer needs at least one state");
        for (std::size_t i = 0; i < states.size(); ++i) {
            StateDef s = readState(states[i], at / "states" / i);
            if (layer.findState(s.name) >= 0) {
                r_.fail(at / "states" / i / "name", "state " + quoteName(s.name) + " is listed twice in this layer");
            }
            layer.states.push_back(std::move(s));
        }
        layer.defaultState = 0;
        if (auto it = v.find("default"); it != v.end()) {
            std::string name = r_.string(*it, at / "default");
            layer.defaultState = layer.findState(name);
            if (layer.defaultState < 0) r_.fail(at / "default", "no state named " + quoteName(name) + " in this layer");
        }
        if (auto it = v.find("transitions"); it != v.end()) {
            r_.array(*it, at / "transitions");
            for (std::size_t i = 0; i < it->size(); ++i) {
                layer.transitions.push_back(readTransition((*it)[i], at / "transitions" / i, layer, def));
            }
        }
        return layer;
    }

    StateDef readState(const json& v, const Pointer& at) {
        r_.object(v, at);
        r_.onlyFields(v, at, {"name", "clip", "speed", "loop"});
        StateDef s;
        s.name = r_.nonEmptyString(r_.required(v, at, "name"), at / "name");
        if (auto it = v.find("clip"); it != v.end()) s.clip = r_.string(*it, at / "clip");
        if (auto it = v.find("speed"); it != v.end()) s.speed = r_.number(*it, at / "speed");
        if (auto it = v.find("loop"); it != v.end()) s.loop = r_.boolean(*it, at / "loop");
        return s;
    }

    int stateIndex(const json& v, const Pointer& at, const LayerDef& layer) {
        std::string name = r_.string(v, at);
        int index = layer.findState(name);
        if (index < 0) r_.fail(at, "no state named " + quoteName(name) + " in this layer");
        return index;
    }

    TransitionDef readTransition(const json& v, const Pointer& at, const LayerDef& layer, const ControllerDef& def) {
        r_.object(v, at);
        r_.onlyFields(v, at, {"from", "fromAny", "to", "conditions", "exitTime", "duration"});
        TransitionDef t;
        bool any = false;
        if (auto it = v.find("fromAny"); it != v.end()) any = r_.boolean(*it, at / "fromAny");
        auto from = v.find("from");
        if (any && from != v.end()) r_.fail(at / "from", "a transition has either \"from\" or \"fromAny\": true, not both");
        if (!any && from == v.end()) r_.fail(at, "missing field 'from' (or \"fromAny\": true)");
        if (!any) t.from = stateIndex(*from, at / "from", layer);
        t.to = stateIndex(r_.required(v, at, "to"), at / "to", layer);
        if (auto it = v.find("exitTime"); it != v.end()) {
            t.exitTime = r_.number(*it, at / "exitTime");
            if (*t.exitTime < 0) r_.fail(at / "exitTime", "exit time must not be negative");
        }
        if (auto it = v.find("duration"); it != v.end()) {
            t.duration = r_.number(*it, at / "duration");
            if (t.duration < 0) r_.fail(at / "duration", "duration must not be negative");
        }
        if (auto it = v.find("conditions"); it != v.end()) {
            r_.array(*it, at / "conditions");
            for (std::size_t i = 0; i < it->size(); ++i) {
                t.conditions.push_back(readCondition((*it)[i], at / "conditions" / i, def));
            }
        }
        if (t.conditions.empty() && !t.exitTime) {
            r_.fail(at, "a transition needs a condition or an exit time");
        }
        return t;
    }

    ConditionDef readCondition(const json& v, const Pointer& at, const ControllerDef& def) {
        r_.object(v, at);
        r_.onlyFields(v, at, {"parameter", "test", "value"});
        ConditionDef c;
        std::string name = r_.string(r_.required(v, at, "parameter"), at / "parameter");
        c.parameter = def.findParameter(name);
        if (c.parameter < 0) r_.fail(at / "parameter", "no parameter named " + quoteName(name));
        ParamType type = def.parameters[std::size_t(c.parameter)].type;
        std::string test = r_.string(r_.required(v, at, "test"), at / "test");
        bool fits = false;
        if (test == "greater") c.test = ConditionTest::Greater, fits = type == ParamType::Float;
        else if (test == "less") c.test = ConditionTest::Less, fits = type == ParamType::Float;
        else if (test == "true") c.test = ConditionTest::True, fits = type == ParamType::Bool;
        else if (test == "false") c.test = ConditionTest::False, fits = type == ParamType::Bool;
        else if (test == "set") c.test = ConditionTest::Set, fits = type == ParamType::Trigger;
        else r_.fail(at / "test", "unknown test " + quoteName(test) + " (greater, less, true, false, set)");
        if (!fits) {
            r_.fail(at / "test", "test " + quoteName(test) + " does not apply to the " + std::string(typeName(type)) +
                                     " parameter " + quoteName(name));
        }
        bool numeric = c.test == ConditionTest::Greater || c.test == ConditionTest::Less;
        auto value = v.find("value");
        if (numeric) {
            if (value == v.end()) r_.fail(at, "missing field 'value' (the threshold)");
            c.threshold = r_.number(*value, at / "value");
        } else if (value != v.end()) {
            r_.fail(at / "value", "only greater and less take a value");
        }
        return c;
    }

    JsonReader r_;
};

}  // namespace

Result<ControllerDef> parseController(std::string_view text, const std::string& path) {
    try {
        return ControllerReader(text, path).read();
    } catch (const JsonReadError& e) {
        return Result<ControllerDef>::fail(e.message);
    } catch (const nlohmann::json::exception& e) {
        return Result<ControllerDef>::fail(path + ": " + e.what());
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
