/*
 * Builds the JSON summary of a run from the state at the moment of the call. A probe starts as
 * text, which parseProbe() splits into object, component and field; buildReport() later passes it
 * to readProbe(), which looks the three up in that order. A missing object or component gives
 * null, so the probe still appears in the report and the others are read as usual.
 */
#include "app/report.h"

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "engine/render/debug_draw.h"

namespace cr {

// Splits at the last colon and then at the first dot after it: "Track/Car:Motor.wheel.x" gives the
// path "Track/Car", the component "Motor" and the field "wheel.x". An empty part is refused, and
// `out` is written only once all three are known.
bool parseProbe(const std::string& text, Probe& out) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string member = text.substr(colon + 1);
    auto dot = member.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= member.size()) return false;
    out.objectPath = text.substr(0, colon);
    out.component = member.substr(0, dot);
    out.field = member.substr(dot + 1);
    out.text = text;
    return true;
}

nlohmann::json readProbe(World& world, const Probe& p) {
    SceneObject* o = world.findByPath(p.objectPath);
    if (!o) return nullptr;
    // "SceneObject" stands for the object itself, which is not among its components, so its
    // properties are answered here and other field names give null.
    if (p.component == "SceneObject") {
        if (p.field == "active") return o->activeSelf();
        if (p.field == "activeInHierarchy") return o->activeInHierarchy();
        if (p.field == "name") return o->name();
        if (p.field == "tag") return o->tag();
        return nullptr;
    }
    Component* c = o->getComponent(p.component);
    if (!c) return nullptr;
    // The enabled state belongs to Behaviour; on another kind of component the name falls through
    // and is read as an ordinary field.
    if (p.field == "enabled") {
        if (auto* b = dynamic_cast<Behaviour*>(c)) return b->enabled();
    }
    return readField(*c, p.field);
}

namespace {

nlohmann::json vec(const Vec3& v) { return {v.x, v.y, v.z}; }

// The shapes of the last editor pass: each with its kind, place, colour and who drew it (the first
// thousand; "count" has them all).
nlohmann::json editorDrawReport(const DebugDraw& dd) {
    nlohmann::json shapes = nlohmann::json::array();
    for (const EditorShape& s : dd.editorShapes()) {
        if (shapes.size() >= 1000) break;
        nlohmann::json j;
        // Both sphere kinds keep their centre in `from`; only a line uses `to`.
        switch (s.kind) {
            case EditorShape::Kind::Line: j = {{"kind", "line"}, {"from", vec(s.from)}, {"to", vec(s.to)}}; break;
            case EditorShape::Kind::WireSphere: j = {{"kind", "wireSphere"}, {"centre", vec(s.from)}, {"radius", s.radius}}; break;
            case EditorShape::Kind::SolidSphere: j = {{"kind", "solidSphere"}, {"centre", vec(s.from)}, {"radius", s.radius}}; break;
        }
        j["colour"] = {s.colour.r, s.colour.g, s.colour.b, s.colour.a};
        j["by"] = s.source;
        shapes.push_back(std::move(j));
    }
    return {{"passes", dd.editorPasses()}, {"count", dd.editorShapes().size()}, {"shapes", shapes}};
}

}  // namespace

nlohmann::json buildReport(World& world, double realSeconds, const std::vector<Probe>& probes) {
    nlohmann::json r;
    const Scene& s = world.currentScene();
    r["scene"] = {{"index", s.buildIndex}, {"name", s.name}};
    r["frames"] = world.time().frameCount;
    r["gameTime"] = world.time().time;
    r["realTime"] = realSeconds;
    // Made an object from the start, so a run without settings reports {} and not null.
    nlohmann::json settings = nlohmann::json::object();
    if (world.hasSettings()) {
        for (const auto& e : world.settings().all()) {
            // Visiting the variant stores each value in its own type, so a number stays a number
            // in the JSON.
            std::visit([&](const auto& v) { settings[e.key] = v; }, e.value);
        }
    }
    r["settings"] = settings;
    r["errors"] = logCapture().errorCount();
    r["log"] = logCapture().lastLines(40);
    nlohmann::json pr = nlohmann::json::object();
    // Keyed by the probe's full text, so the same probe given twice yields one entry.
    for (const Probe& p : probes) pr[p.text] = readProbe(world, p);
    r["probes"] = pr;
    // The key is left out entirely when no editor pass has run, which sets that apart from a pass
    // that drew nothing.
    if (DebugDraw* dd = debugDraw(world); dd && dd->editorPasses() > 0) r["editorDraw"] = editorDrawReport(*dd);
    nlohmann::json played = nlohmann::json::object();
    int total = 0;
    for (const auto& [clip, count] : AudioDevice::instance().playCounts()) {
        played[clip] = count;
        total += count;
    }
    r["sounds"] = {{"played", total}, {"clips", played}};
    return r;
}

}  // namespace cr
