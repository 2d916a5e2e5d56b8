/*
 * Reads a scene's lighting section into a lighting description and hooks that reader into scene
 * loading. Each key is looked up in a table of setters, which convert and check the value before
 * storing it in a copy of the base. Rules that span two keys are checked once the loop is over.
 * The same reader serves both validation and applying, so a section that passes the first is read
 * the same way by the second.
 */
#include "engine/render/environment.h"

#include "engine/assets/scene_loader.h"
#include "engine/assets/field_codecs.h"
#include "engine/render/render_system.h"

#include <spdlog/fmt/fmt.h>

#include <functional>
#include <map>
#include <string>

namespace cr {

namespace {

// Uses the colour codec of the component fields, so the same spellings work here; alpha is
// dropped.
glm::vec3 rgb(const JsonNode& n) {
    Colour c;
    LoadContext ctx;
    FieldCodec<Colour>::load(c, n, ctx);
    return {c.r, c.g, c.b};
}

// Both bounds are allowed: with 0 to 1, the values 0 and 1 pass and 1.5 fails.
float number(const JsonNode& n, float lo, float hi) {
    float v = static_cast<float>(n.asNumber());
    if (v < lo || v > hi) n.fail(fmt::format("expected a number from {} to {}", lo, hi));
    return v;
}

float distance(const JsonNode& n) {
    float v = static_cast<float>(n.asNumber());
    if (v < 0) n.fail("expected a distance of 0 or more (world units)");
    return v;
}

using Setter = std::function<void(LightingDesc&, const JsonNode&)>;

// Built on the first call and shared from then on. A key without an entry here is rejected as
// unknown, so a new setting needs its line in this table.
const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> s = {
        {"sunDirection", [](LightingDesc& l, const JsonNode& n) {
             glm::vec3 d = detail::loadVec3(n);
             // This compares the squared length, so the limit is a length of one millionth. The
             // direction is stored as written, without being normalised.
             if (glm::dot(d, d) < 1e-12f) n.fail("the sun direction must not be zero");
             l.sunDirection = d;
         }},
        {"sunColour", [](LightingDesc& l, const JsonNode& n) { l.sunColour = rgb(n); }},
        {"sunIntensity", [](LightingDesc& l, const JsonNode& n) { l.sunIntensity = number(n, 0, 10); }},
        {"ambientSky", [](LightingDesc& l, const JsonNode& n) { l.ambientSky = rgb(n); }},
        {"ambientGround", [](LightingDesc& l, const JsonNode& n) { l.ambientGround = rgb(n); }},
        {"ambientIntensity", [](LightingDesc& l, const JsonNode& n) { l.ambientIntensity = number(n, 0, 10); }},
        {"skyHorizon", [](LightingDesc& l, const JsonNode& n) { l.skyHorizon = rgb(n); }},
        {"skyZenith", [](LightingDesc& l, const JsonNode& n) { l.skyZenith = rgb(n); }},
        {"sunDisc", [](LightingDesc& l, const JsonNode& n) { l.sunDiscStrength = number(n, 0, 10); }},
        {"fog", [](LightingDesc& l, const JsonNode& n) { l.fog = n.asBool(); }},
        {"fogColour", [](LightingDesc& l, const JsonNode& n) { l.fogColour = glm::vec4(rgb(n), 1.0f); }},
        {"fogStart", [](LightingDesc& l, const JsonNode& n) { l.fogStart = distance(n); }},
        {"fogEnd", [](LightingDesc& l, const JsonNode& n) { l.fogEnd = distance(n); }},
        {"fogMax", [](LightingDesc& l, const JsonNode& n) { l.fogMax = number(n, 0, 1); }},
        {"shadows", [](LightingDesc& l, const JsonNode& n) { l.shadows = n.asBool(); }},
        {"shadowDistance", [](LightingDesc& l, const JsonNode& n) { l.shadowDistance = number(n, 1, 1e4f); }},
        {"shadowStrength", [](LightingDesc& l, const JsonNode& n) { l.shadowStrength = number(n, 0, 1); }},
    };
    return s;
}

}  // namespace

LightingDesc readEnvironment(const JsonNode& section, const LightingDesc& base) {
    section.expectObject();
    LightingDesc l = base;
    for (auto it = section->begin(); it != section->end(); ++it) {
        JsonNode child(section.doc(), it.value(), section.pointer() + "/" + pointerEscape(it.key()));
        // Lets a scene file carry a note in this section.
        if (it.key() == "comment") continue;
        auto s = setters().find(it.key());
        if (s == setters().end()) child.failKey("unknown key \"" + it.key() + "\" in the environment");
        s->second(l, child);
    }
    // Checked after the loop because keys come in any order and one end may come from the base: a
    // lone fogStart of 300 against a base end of 260 fails, and the error points at fogStart. A
    // section that sets neither is not blamed for its base.
    if ((section.has("fogStart") || section.has("fogEnd")) && l.fogEnd <= l.fogStart)
        section.child(section.has("fogEnd") ? "fogEnd" : "fogStart")
            .fail(fmt::format("the fog must end ({}) farther away than it starts ({})", l.fogEnd, l.fogStart));
    return l;
}

void registerEnvironmentSection() {
    SceneSection s;
    // The result is thrown away; only the errors matter here.
    s.validate = [](const JsonNode& n) { readEnvironment(n); };
    s.apply = [](World& world, const JsonNode& n) {
        // Starts from the default lighting, not from what the world has now, so nothing carries
        // over from an earlier scene. A world without a render system ignores the section.
        if (auto* rs = world.system<RenderSystem>()) rs->setSceneLighting(world, readEnvironment(n));
    };
    SceneLoader::registerSection("environment", std::move(s));
}

}  // namespace cr
