/*
 * Writes the registered types and enumerations as one Markdown page. listTypes() sorts them by
 * name, then prints the components and the records, each group with an index and a section per
 * type, and ends with the enumerations. For a type that can be created, the section makes one
 * instance, reads its fields through their save functions and prints the results beside the kinds;
 * other types get the kinds alone. Links work only while anchor() gives the same text a renderer
 * makes from the type's heading.
 */
#include "engine/core/type_listing.h"

#include "engine/core/reflect.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>

namespace cr {

namespace {

// Calls itself for nested arrays and objects and adds no line breaks, since a table row must stay
// on one line.
void appendDefault(std::string& out, const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::number_float: {
            // Fields hold 32-bit floats: their double form shows digits nobody typed.
            float f = static_cast<float>(v.get<double>());
            // Without this, tiny remainders such as 3e-08 would be printed as they stand, and
            // negative zero as -0.
            if (std::fabs(f) < 5e-7f) f = 0.0f;
            char buf[32];
            // 0.1 held in 32 bits reads back as 0.100000001490116; six significant digits give 0.1
            // again.
            std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(f));
            out += buf;
            return;
        }
        case nlohmann::json::value_t::array: {
            out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) out += ", ";
                appendDefault(out, v[i]);
            }
            out += ']';
            return;
        }
        case nlohmann::json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out += ", ";
                first = false;
                out += nlohmann::json(it.key()).dump();
                out += ": ";
                appendDefault(out, it.value());
            }
            out += '}';
            return;
        }
        default:
            // The replace handler puts a substitute character in place of invalid UTF-8, where the
            // default one would throw.
            out += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

/// A table cell holding code: a pipe would end the cell, a backtick the code span.
std::string codeCell(const std::string& text) {
    std::string body;
    for (char c : text) {
        if (c == '|') body += "\\|";
        else body += c;
    }
    // Text with a backtick gets a fence of two, with a space inside each end so that a backtick at
    // the edge of the text does not join the fence.
    const std::string fence = body.find('`') == std::string::npos ? "`" : "`` ";
    const std::string close = fence == "`" ? "`" : " ``";
    return fence + body + close;
}

/// The registry's detail in the words of a scene file: C++ namespaces and the repeated kind go.
std::string cleanDetail(std::string d) {
    // The namespace goes first, so cr::SceneObject also ends up empty, which kindText() takes as
    // nothing to add to the kind.
    if (auto colons = d.rfind("::"); colons != std::string::npos) d = d.substr(colons + 2);
    if (d == "SceneObject") return "";
    return d;
}

std::string kindText(const FieldInfo& f) {
    const std::string kind = fieldKindName(f.kind);
    const std::string& d = f.detail;
    switch (f.kind) {
        case FieldKind::ObjectRef: return d == "SceneObject" || d.empty() ? "object" : "object or template";
        case FieldKind::TemplateRef: return "template";
        case FieldKind::EventList: return "events";
        case FieldKind::Array: {
            // Must come before the bracket test, which would return this text unchanged.
            if (d == "Float[2]") return "vec2";
            // "object SceneObject", "record Wheel", "template template", or "float[3]" for a fixed array.
            if (d.find('[') != std::string::npos) return d;
            // Splits at the first space: "record Wheel" gives "list of record Wheel", while
            // "object SceneObject" gives "list of object" because its detail cleans to nothing. A
            // single word such as "int" gives "list of int".
            const auto space = d.find(' ');
            if (space == std::string::npos) return "list of " + d;
            const std::string element = d.substr(0, space), detail = cleanDetail(d.substr(space + 1));
            if (element == "template" || detail.empty()) return "list of " + element;
            return "list of " + element + " " + detail;
        }
        default: break;
    }
    const std::string detail = cleanDetail(d);
    return detail.empty() ? kind : kind + " " + detail;
}

// An operation without an argument prints as its name with empty parentheses. The question mark is
// for a value outside the enumeration.
std::string argText(ArgKind a) {
    switch (a) {
        case ArgKind::None: return "";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Vec3: return "vec3";
        case ArgKind::Object: return "object";
    }
    return "?";
}

/// Anchors as the usual Markdown renderers make them from a heading of one word.
std::string anchor(const std::string& name) {
    std::string a;
    for (char c : name) {
        // The casts matter: these character functions are undefined for a negative char, which a
        // byte above 127 can be.
        if (std::isalnum(static_cast<unsigned char>(c))) a += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (c == '_' || c == '-') a += c;
    }
    return a;
}

/// What a fresh instance holds, field by field; a field whose reader needs a live object (an
/// engine component asking its system) shows as a dash rather than stopping the listing.
std::vector<std::string> defaultsOf(const TypeInfo& t, const std::vector<const FieldInfo*>& fields) {
    // Same length and order as fields, so a table row finds its default by index.
    std::vector<std::string> out(fields.size(), "—");
    std::unique_ptr<Component> component;
    std::shared_ptr<void> record;
    const void* self = nullptr;
    try {
        if (t.isComponent && t.create) {
            component = t.create();
            self = static_cast<const void*>(component.get());
        } else if (!t.isComponent && t.createRecord) {
            record = t.createRecord();
            self = record.get();
        }
    } catch (const std::exception&) {
        // A constructor that throws costs the type its defaults, not its place on the page: its
        // fields keep their dashes.
        self = nullptr;
    }
    if (!self) return out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i]->save) continue;
        try {
            std::string text;
            appendDefault(text, fields[i]->save(self));
            // Assigned only after the whole text is formatted, so a throw part way leaves the
            // dash.
            out[i] = codeCell(text);
        } catch (const std::exception&) {
        }
    }
    return out;
}

void listType(std::ostringstream& o, const TypeInfo& t) {
    o << "### " << t.name << "\n\n";
    const bool concrete = t.isComponent ? static_cast<bool>(t.create) : static_cast<bool>(t.createRecord);
    if (t.base) {
        o << "Based on [" << t.base->name << "](#" << anchor(t.base->name) << ")";
        o << (concrete ? ": its fields are listed here with the values this type starts them at.\n\n" : ".\n\n");
    }
    if (!concrete)
        o << (t.isComponent ? "Not put on objects by itself: the types based on it are, and their lists give the defaults.\n\n"
                            : "Not made by itself: the types based on it give the defaults.\n\n");

    // A type that can be made lists what it inherits too, since its constructor may start those
    // fields elsewhere than the base does; one that cannot lists its own.
    std::vector<const FieldInfo*> fields;
    if (concrete) fields = t.allFields();
    else for (const auto& f : t.fields) fields.push_back(&f);
    // Compares addresses, not names, so two fields of one name in a type and its base are told
    // apart. This needs fields to hold pointers into the types' own lists, not to copies.
    auto ownerOf = [&](const FieldInfo* f) -> const TypeInfo* {
        for (const TypeInfo* b = &t; b; b = b->base)
            for (const auto& own : b->fields) if (&own == f) return b;
        return &t;
    };
    const auto defaults = defaultsOf(t, fields);
    bool anyPublic = false, anyPrivate = false;
    for (auto* f : fields) (f->isPrivate ? anyPrivate : anyPublic) = true;
    auto table = [&](bool privates) {
        o << (concrete ? "| field | kind | default |\n|---|---|---|\n" : "| field | kind |\n|---|---|\n");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Rows of the other group are skipped, not removed, so i still matches defaults.
            if (fields[i]->isPrivate != privates) continue;
            const TypeInfo* owner = ownerOf(fields[i]);
            o << "| `" << fields[i]->name << "`" << (owner != &t ? " (" + owner->name + ")" : std::string()) << " | "
              << kindText(*fields[i]) << " |";
            if (concrete) o << " " << defaults[i] << " |";
            o << "\n";
        }
        o << "\n";
    };
    if (anyPublic) table(false);
    if (anyPrivate) {
        o << "Working state (read by `--probe` and the inspector, never set by a file):\n\n";
        table(true);
    }
    if (!anyPublic && !anyPrivate) o << "No fields.\n\n";

    std::vector<std::pair<const TypeInfo*, const OperationInfo*>> ops;
    std::vector<std::pair<const TypeInfo*, const RoutineInfo*>> routines;
    // Walks from the type up through its bases, so its own entries come first. An entry is kept
    // only if looking up its name on t returns that very entry; where the lookup answers with
    // another one, the entry is left out, so the page shows what a call by name would reach.
    for (const TypeInfo* b = &t; b; b = b->base) {
        for (const auto& op : b->operations)
            if (t.operation(op.name) == &op) ops.emplace_back(b, &op);
        for (const auto& r : b->routines)
            if (t.routine(r.name) == &r) routines.emplace_back(b, &r);
    }
    auto from = [&](const TypeInfo* owner) { return owner != &t ? " (" + owner->name + ")" : std::string(); };
    if (!ops.empty()) {
        o << "Operations:";
        for (std::size_t i = 0; i < ops.size(); ++i)
            o << (i ? ", " : " ") << "`" << ops[i].second->name << "(" << argText(ops[i].second->arg) << ")`"
              << from(ops[i].first);
        o << "\n\n";
    }
    if (!routines.empty()) {
        o << "Routines:";
        for (std::size_t i = 0; i < routines.size(); ++i)
            o << (i ? ", " : " ") << "`" << routines[i].second->name << "`" << from(routines[i].first);
        o << "\n\n";
    }
}

}  // namespace

// Gives the bare text, without the code quoting and pipe escaping that the tables add.
std::string formatDefault(const nlohmann::json& value) {
    std::string out;
    appendDefault(out, value);
    return out;
}

std::string listTypes(const TypeRegistry& registry) {
    auto types = registry.all();
    // Sorted so that the page does not depend on the order in which the registry returns its
    // types.
    std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    auto enums = registry.allEnums();
    std::sort(enums.begin(), enums.end(), [](const EnumInfo* a, const EnumInfo* b) { return a->name < b->name; });

    std::ostringstream o;
    o << "# Components and records\n\n"
      << "<!-- Written by " << kComponentsPageCommand << " from `critter-rally --list-types`: change the types' "
      << "describe functions and run it again rather than editing this page. -->\n\n"
      << "Every type a scene, template or record file can name, as the game registers it: each field with "
         "its kind and the value a fresh instance holds (a file sets only what it changes), the operations "
         "that UI events, messages and animation events call (with the argument they take) and the routines "
         "that start by name. Kinds and file syntax: [scene-files.md](scene-files.md); how a type registers "
         "itself: [behaviours.md](behaviours.md).\n\n";

    // Here first is cleared only when a type is printed: types of the other group are passed over
    // and must not leave a comma behind.
    auto index = [&](bool components) {
        bool first = true;
        for (auto* t : types)
            if (t->isComponent == components) {
                o << (first ? "" : ", ") << "[" << t->name << "](#" << anchor(t->name) << ")";
                first = false;
            }
        o << "\n\n";
    };
    o << "## Components\n\n";
    index(true);
    for (auto* t : types) if (t->isComponent) listType(o, *t);
    o << "## Records\n\nValues nested in fields (a list of them, or one that may be none).\n\n";
    index(false);
    for (auto* t : types) if (!t->isComponent) listType(o, *t);
    o << "## Enumerations\n\nWritten in files by name (or by number).\n\n| enumeration | values |\n|---|---|\n";
    for (auto* e : enums) {
        o << "| " << e->name << " |";
        // Values keep the order of the enumeration's own list; only the enumerations themselves
        // are sorted.
        for (std::size_t i = 0; i < e->values.size(); ++i)
            o << (i ? ", " : " ") << "`" << e->values[i].first << "` = " << e->values[i].second;
        o << " |\n";
    }
    return o.str();
}

}  // namespace cr
