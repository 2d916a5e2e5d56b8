#include "tools/critters/json_text.h"

#include <charconv>
#include <cmath>

namespace cr::critters {

namespace {

using nlohmann::ordered_json;

void appendScalar(const ordered_json& v, std::string& out) {
    if (v.is_number_float()) {
        // Shortest text that reads back as the same double, as a JSON float ("1.0", not "1").
        char buf[64];
        const double d = v.get<double>();
        // Plain decimals for the sizes these files hold; exponents only for the extremes.
        const bool plain = d == 0 || (std::abs(d) >= 1e-6 && std::abs(d) < 1e15);
        auto [end, ec] = plain ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed)
                               : std::to_chars(buf, buf + sizeof buf, d);
        std::string_view text(buf, static_cast<std::size_t>(end - buf));
        out += text;
        if (text.find_first_of(".eE") == std::string_view::npos && text != "inf" && text != "-inf" && text != "nan")
            out += ".0";
        return;
    }
    out += v.dump();
}

// Appends `v` on one line; gives up (false) as soon as the text grows past `budget` characters.
bool appendInline(const ordered_json& v, std::size_t budget, std::string& out) {
    if (out.size() > budget) return false;
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += ordered_json(it.key()).dump();
            out += ": ";
            if (!appendInline(it.value(), budget, out)) return false;
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            if (!appendInline(v[i], budget, out)) return false;
        }
        out += ']';
    } else {
        appendScalar(v, out);
    }
    return out.size() <= budget;
}

void write(const ordered_json& v, int indent, int width, std::string& out) {
    const bool container = v.is_object() || v.is_array();
    std::string flat;
    const std::size_t budget = width > indent ? static_cast<std::size_t>(width - indent) : 0;
    if (!container || v.empty() || appendInline(v, budget, flat)) {
        if (!container || v.empty()) {
            flat.clear();
            appendInline(v, std::string::npos, flat);
        }
        out += flat;
        return;
    }
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    out += v.is_object() ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += pad;
        int used = indent + 2;
        if (v.is_object()) {
            const std::string key = ordered_json(it.key()).dump() + ": ";
            out += key;
            used += static_cast<int>(key.size());
        }
        // A member opens up relative to its own line's indent, not to where its key ends.
        write(it.value(), indent + 2, width - (used - indent - 2), out);
        out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + (v.is_object() ? "}" : "]");
}

}  // namespace

std::string formatJson(const ordered_json& value, int width) {
    std::string out;
    write(value, 0, width, out);
    out += "\n";
    return out;
}

}  // namespace cr::critters
