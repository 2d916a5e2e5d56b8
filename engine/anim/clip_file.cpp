#include "engine/anim/clip_file.h"

#include "engine/anim/json_reader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

namespace cr::anim {

namespace {

using json = nlohmann::json;
using Pointer = json::json_pointer;

class ClipReader {
public:
    ClipReader(std::string_view text, const std::string& path) : r_(text, path) {}

    Clip read() {
        json doc = r_.parse();
        Pointer root;
        r_.object(doc, root);
        r_.onlyFields(doc, root, {"name", "length", "wrap", "targets", "events"});

        Clip clip;
        clip.name = r_.nonEmptyString(r_.required(doc, root, "name"), root / "name");
        clip.length = r_.number(r_.required(doc, root, "length"), root / "length");
        if (clip.length < 0) r_.fail(root / "length", "length must not be negative");
        if (auto it = doc.find("wrap"); it != doc.end()) {
            std::string w = r_.string(*it, root / "wrap");
            auto mode = wrapModeFromName(w);
            if (!mode) r_.fail(root / "wrap", "unknown wrap mode " + quoteName(w) + " (once, loop, ping-pong, clamp)");
            clip.wrap = *mode;
        }
        if (auto it = doc.find("targets"); it != doc.end()) readTargets(*it, root / "targets", clip);
        if (auto it = doc.find("events"); it != doc.end()) readEvents(*it, root / "events", clip);
        return clip;
    }

private:
    void readTargets(const json& v, const Pointer& at, Clip& clip) {
        r_.array(v, at);
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const json& t = v[i];
            Pointer ti = at / i;
            r_.object(t, ti);
            r_.onlyFields(t, ti, {"path", "position", "rotation", "scale"});
            std::string path = r_.string(r_.required(t, ti, "path"), ti / "path");
            if (!isValidTargetPath(path)) {
                r_.fail(ti / "path", "bad target path " + quoteName(path) +
                                         " (child names separated by '/', \"\" for the object itself)");
            }
            if (std::find(seen.begin(), seen.end(), path) != seen.end()) {
                r_.fail(ti / "path", "target " + quoteName(path) + " is listed twice");
            }
            seen.push_back(path);
            static constexpr std::pair<const char*, Channel> kChannels[] = {
                {"position", Channel::Position}, {"rotation", Channel::Rotation}, {"scale", Channel::Scale}};
            for (auto [name, channel] : kChannels) {
                auto it = t.find(name);
                if (it == t.end()) continue;
                clip.curves.push_back({path, channel, readKeys(*it, ti / name, clip.length)});
            }
        }
    }

    Curve readKeys(const json& v, const Pointer& at, float length) {
        r_.array(v, at);
        if (v.empty()) r_.fail(at, "a curve needs at least one key");
        std::vector<Key> keys;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const json& k = v[i];
            Pointer ki = at / i;
            r_.object(k, ki);
            r_.onlyFields(k, ki, {"time", "value", "interp"});
            Key key;
            key.time = r_.number(r_.required(k, ki, "time"), ki / "time");
            if (key.time < 0 || key.time > length) {
                r_.fail(ki / "time", "key time " + num(key.time) + " is outside the clip (0 to " + num(length) + ")");
            }
            if (!keys.empty() && key.time <= keys.back().time) {
                r_.fail(ki / "time", "keys out of order: time " + num(key.time) + " is not after " +
                                         num(keys.back().time));
            }
            const json& value = r_.required(k, ki, "value");
            r_.array(value, ki / "value");
            if (value.size() != 3) r_.fail(ki / "value", "expected three numbers [x, y, z]");
            for (int c = 0; c < 3; ++c) key.value[c] = r_.number(value[std::size_t(c)], ki / "value" / std::size_t(c));
            if (auto it = k.find("interp"); it != k.end()) {
                std::string m = r_.string(*it, ki / "interp");
                if (m == "linear") key.interp = Interp::Linear;
                else if (m == "smooth") key.interp = Interp::Smooth;
                else r_.fail(ki / "interp", "unknown interpolation " + quoteName(m) + " (linear, smooth)");
            }
            keys.push_back(key);
        }
        return Curve(std::move(keys));
    }

    void readEvents(const json& v, const Pointer& at, Clip& clip) {
        r_.array(v, at);
        for (std::size_t i = 0; i < v.size(); ++i) {
            const json& e = v[i];
            Pointer ei = at / i;
            r_.object(e, ei);
            r_.onlyFields(e, ei, {"time", "operation", "argument"});
            ClipEvent ev;
            ev.time = r_.number(r_.required(e, ei, "time"), ei / "time");
            if (ev.time < 0 || ev.time > clip.length) {
                r_.fail(ei / "time", "event time " + num(ev.time) + " is outside the clip (0 to " +
                                         num(clip.length) + ")");
            }
            ev.operation = r_.nonEmptyString(r_.required(e, ei, "operation"), ei / "operation");
            if (auto it = e.find("argument"); it != e.end()) ev.argument = readArgument(*it, ei / "argument");
            clip.events.push_back(std::move(ev));
        }
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }

    EventArg readArgument(const json& v, const Pointer& at) {
        if (v.is_null()) return std::monostate{};
        if (v.is_boolean()) return v.get<bool>();
        if (v.is_string()) return v.get<std::string>();
        if (v.is_number_integer()) {
            // Unsigned values above the int range come through as number_unsigned.
            if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())) {
                r_.fail(at, "integer argument out of range");
            }
            auto i = v.get<std::int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
                r_.fail(at, "integer argument out of range");
            }
            return static_cast<int>(i);
        }
        if (v.is_number_float()) return r_.number(v, at);
        r_.fail(at, "an event argument is a bool, an integer, a number or a string");
    }

    static std::string num(float f) {
        std::ostringstream s;
        s << f;
        return s.str();
    }

    JsonReader r_;
};

}  // namespace

Result<Clip> parseClip(std::string_view text, const std::string& path) {
    try {
        return ClipReader(text, path).read();
    } catch (const JsonReadError& e) {
        return Result<Clip>::fail(e.message);
    } catch (const nlohmann::json::exception& e) {
        return Result<Clip>::fail(path + ": " + e.what());
    }
}

Result<Clip> loadClipFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<Clip>::fail(path + ": cannot open the clip file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Result<Clip>::fail(path + ": cannot read the clip file");
    return parseClip(text.str(), path);
}

}  // namespace cr::anim
