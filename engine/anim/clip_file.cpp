/*
 * Turns the JSON text of a clip file into a `Clip`, checking each value as it is read. The readers
 * report a problem by throwing `FileError`, with the offending node giving the position; the
 * public functions catch it and return a failed `Result`, so a half-read clip never gets out.
 * Length is read before targets and events, because key and event times are checked against it.
 */
#include "engine/anim/clip_file.h"

#include "engine/anim/json_reader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

namespace cr::anim {

namespace {

std::string num(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
}

// Reads one channel's keys, holding them to the rules of a non-empty list, times within 0 to
// `length` (both ends allowed) and strictly rising times.
Curve readKeys(const JsonNode& at, float length) {
    expectArray(at);
    if (at->empty()) failAt(at, "a curve needs at least one key");
    std::vector<Key> keys;
    for (std::size_t i = 0; i < at->size(); ++i) {
        JsonNode k = at.at(i);
        expectObject(k);
        onlyFields(k, {"time", "value", "interp"});
        Key key;
        JsonNode time = required(k, "time");
        key.time = readNumber(time);
        if (key.time < 0 || key.time > length) {
            failAt(time, "key time " + num(key.time) + " is outside the clip (0 to " + num(length) + ")");
        }
        // Equal times are refused too, so no two neighbouring keys have a zero interval between
        // them. In a clip of length 0 a curve can therefore hold just one key, at time 0.
        if (!keys.empty() && key.time <= keys.back().time) {
            failAt(time, "keys out of order: time " + num(key.time) + " is not after " + num(keys.back().time));
        }
        JsonNode value = required(k, "value");
        expectArray(value);
        if (value->size() != 3) failAt(value, "expected three numbers [x, y, z]");
        for (int c = 0; c < 3; ++c) key.value[c] = readNumber(value.at(std::size_t(c)));
        // Without the field the key keeps the default interpolation of `Key`.
        if (auto interp = optional(k, "interp")) {
            std::string m = readString(*interp);
            if (m == "linear") key.interp = Interp::Linear;
            else if (m == "smooth") key.interp = Interp::Smooth;
            else failAt(*interp, "unknown interpolation " + quoteName(m) + " (linear, smooth)");
        }
        keys.push_back(key);
    }
    return Curve(std::move(keys));
}

void readTargets(const JsonNode& at, Clip& clip) {
    expectArray(at);
    // Paths are remembered here rather than looked up in `clip.curves`, since a target that lists
    // no channel adds no curve but must still count as a duplicate.
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < at->size(); ++i) {
        JsonNode t = at.at(i);
        expectObject(t);
        onlyFields(t, {"path", "position", "rotation", "scale"});
        JsonNode pathNode = required(t, "path");
        std::string path = readString(pathNode);
        if (!isValidTargetPath(path)) {
            failAt(pathNode, "bad target path " + quoteName(path) +
                                 " (child names separated by '/', \"\" for the object itself)");
        }
        if (std::find(seen.begin(), seen.end(), path) != seen.end()) {
            failAt(pathNode, "target " + quoteName(path) + " is listed twice");
        }
        seen.push_back(path);
        static constexpr std::pair<const char*, Channel> kChannels[] = {
            {"position", Channel::Position}, {"rotation", Channel::Rotation}, {"scale", Channel::Scale}};
        // Curves are added in this table's order, whatever order the fields have in the file; a
        // target gives zero to three of them.
        for (auto [name, channel] : kChannels) {
            if (auto keys = optional(t, name)) clip.curves.push_back({path, channel, readKeys(*keys, clip.length)});
        }
    }
}

// The JSON type picks the variant's alternative: 1 becomes an int, 1.0 a float. Null gives the
// same empty argument as leaving the field out.
EventArg readArgument(const JsonNode& at) {
    const nlohmann::json& v = at.json();
    if (v.is_null()) return std::monostate{};
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) return v.get<std::string>();
    // True for unsigned numbers as well. Those are tested first, because converting a huge one to
    // int64 could wrap: 2^64 - 1 would turn into -1 and pass the signed range check below.
    if (v.is_number_integer()) {
        // Unsigned values above the int range come through as number_unsigned.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())) {
            failAt(at, "integer argument out of range");
        }
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            failAt(at, "integer argument out of range");
        }
        return static_cast<int>(i);
    }
    if (v.is_number_float()) return readNumber(at);
    failAt(at, "an event argument is a bool, an integer, a number or a string");
}

void readEvents(const JsonNode& at, Clip& clip) {
    expectArray(at);
    for (std::size_t i = 0; i < at->size(); ++i) {
        JsonNode e = at.at(i);
        expectObject(e);
        onlyFields(e, {"time", "operation", "argument"});
        ClipEvent ev;
        JsonNode time = required(e, "time");
        ev.time = readNumber(time);
        // An event exactly at the end is allowed: in a clip of length 2, time 2 passes and 2.1
        // fails.
        if (ev.time < 0 || ev.time > clip.length) {
            failAt(time, "event time " + num(ev.time) + " is outside the clip (0 to " + num(clip.length) + ")");
        }
        ev.operation = readNonEmptyString(required(e, "operation"));
        if (auto arg = optional(e, "argument")) ev.argument = readArgument(*arg);
        clip.events.push_back(std::move(ev));
    }
    // `Clip::events` must be sorted by time, but the file may list events in any order. The sort
    // has to be stable so that events sharing a time keep their file order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

Clip read(const JsonNode& root) {
    expectObject(root);
    onlyFields(root, {"name", "length", "wrap", "targets", "events"});
    Clip clip;
    clip.name = readNonEmptyString(required(root, "name"));
    JsonNode length = required(root, "length");
    clip.length = readNumber(length);
    if (clip.length < 0) failAt(length, "length must not be negative");
    if (clip.length > kMaxClipLength) failAt(length, "length must be at most " + num(kMaxClipLength) + " seconds");
    // Without the field the clip keeps `WrapMode::Once`.
    if (auto wrap = optional(root, "wrap")) {
        std::string w = readString(*wrap);
        auto mode = wrapModeFromName(w);
        if (!mode) failAt(*wrap, "unknown wrap mode " + quoteName(w) + " (once, loop, ping-pong, clamp)");
        clip.wrap = *mode;
    }
    if (auto targets = optional(root, "targets")) readTargets(*targets, clip);
    if (auto events = optional(root, "events")) readEvents(*events, clip);
    return clip;
}

}  // namespace

Result<Clip> readClip(const JsonDoc& doc) {
    try {
        return read(JsonNode(doc));
    } catch (const FileError& e) {
        return Result<Clip>::fail(e.what());
    }
}

Result<Clip> parseClip(std::string_view text, const std::string& path) {
    // `JsonDoc::parse` runs outside the try block of `readClip`, so its `FileError` for malformed
    // text needs a handler here.
    try {
        return readClip(JsonDoc::parse(std::string(text), path));
    } catch (const FileError& e) {
        return Result<Clip>::fail(e.what());
    }
}

Result<Clip> loadClipFile(const std::string& path) {
    // Binary mode keeps line endings untranslated, so the parser sees the bytes as they are in the
    // file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<Clip>::fail(path + ": cannot open the clip file");
    std::ostringstream text;
    // An empty file inserts nothing, which sets the failbit of `text` but not of `in`; the empty
    // string then goes on to the parser.
    text << in.rdbuf();
    if (in.bad()) return Result<Clip>::fail(path + ": cannot read the clip file");
    return parseClip(text.str(), path);
}

}  // namespace cr::anim
