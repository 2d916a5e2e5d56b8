#pragma once
// JSON files with the line and column of every value, so that any error in a scene, template or
// config file is reported as `path:line:column: message`.
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cr {

struct FilePos {
    int line = 1;
    int column = 1;
};

/// A file error, already formatted as `path:line:column: message`.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& path, FilePos pos, const std::string& message)
        : std::runtime_error(path + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) + ": " + message),
          path_(path), pos_(pos), message_(message) {}
    const std::string& path() const { return path_; }
    FilePos pos() const { return pos_; }
    const std::string& message() const { return message_; }

private:
    std::string path_;
    FilePos pos_;
    std::string message_;
};

/// A parsed JSON document that remembers where each value and each object key starts.
///
/// Every JSON file the game reads goes through here, so every reader gets the same limits and the
/// same `path:line:column: message` errors:
/// - nesting: at most kMaxDepth arrays and objects inside each other (the top value counts as 1);
///   a deeper file is an error at its first bracket past the limit, found before any more is read;
/// - numbers: a number beyond the double range (`1e400`, a 400-digit integer) is an error where it
///   starts; asNumber() accepts only what fits a 32-bit float, asInt() only the 32-bit int range;
/// - a key given twice in one object is an error at its second use;
/// - positions cost nothing until a reader reports an error: a sound file is read without placing
///   anything (its text is kept), and the first error report places every value once, in memory
///   linear in the file (one entry per value and key).
class JsonDoc {
public:
    /// Deepest nesting of arrays and objects a file may have. Real files stay under 20.
    static constexpr int kMaxDepth = 256;

    /// Parses `text`; throws FileError at the syntax error (also for a duplicate key, a number out
    /// of range or nesting deeper than kMaxDepth).
    static JsonDoc parse(const std::string& text, std::string path);
    /// Reads and parses a file; a missing or unreadable file is a FileError at 1:1.
    static JsonDoc load(const std::string& filePath, std::string displayPath = {});

    const nlohmann::json& root() const { return root_; }
    const std::string& path() const { return path_; }
    /// Where the value at this JSON pointer starts; for a pointer that is not in the file, where its
    /// nearest enclosing value starts.
    FilePos valuePos(const std::string& pointer) const;
    /// Where the key of the object member at this pointer starts (the value's position otherwise).
    FilePos keyPos(const std::string& pointer) const;

private:
    /// Where one value (and, for an object member, its key) starts; line 0 means not known.
    struct Place {
        FilePos value{0, 0};
        FilePos key{0, 0};
    };
    /// The places of one parse: a tree keyed by (parent place, member key or element index).
    struct Places {
        std::vector<Place> places;  // [0] is the top value
        std::unordered_map<std::string, std::uint32_t> children;
        static std::string childKey(std::uint32_t parent, std::string_view token);
        /// The place at `pointer`; `exact` tells whether the whole pointer was found or only a
        /// leading part of it.
        std::uint32_t find(const std::string& pointer, bool& exact) const;
    };

    /// Parses into this document placing nothing; false (and nothing kept) when the text has a
    /// fault of any kind, which parseInto then reports where it stands.
    bool parseQuick(const std::string& text);
    /// Parses into this document; true when plain values in arrays were left out of the places.
    bool parseInto(const std::string& text, bool everyValue);
    /// The places with every value in them, parsing the text again the first time one is missing.
    const Place& placeOf(const std::string& pointer) const;

    nlohmann::json root_;
    std::string path_;
    mutable Places places_;
    /// The text, kept while places_ lacks some values (all of them after a quick read).
    mutable std::shared_ptr<const std::string> text_;
};

/// A view of one value of a document, with its pointer, for error reporting while reading it.
class JsonNode {
public:
    JsonNode(const JsonDoc& doc, const nlohmann::json& j, std::string pointer)
        : doc_(&doc), j_(&j), ptr_(std::move(pointer)) {}
    explicit JsonNode(const JsonDoc& doc) : JsonNode(doc, doc.root(), "") {}

    const nlohmann::json& json() const { return *j_; }
    const nlohmann::json* operator->() const { return j_; }
    const std::string& pointer() const { return ptr_; }
    const JsonDoc& doc() const { return *doc_; }

    bool has(const std::string& key) const { return j_->is_object() && j_->contains(key); }
    /// Member `key`; fails at this node when it is missing.
    JsonNode child(const std::string& key) const;
    JsonNode at(std::size_t i) const;

    /// Throws a FileError at this value.
    [[noreturn]] void fail(const std::string& message) const;
    /// Throws a FileError at this member's key.
    [[noreturn]] void failKey(const std::string& message) const;

    // Typed reads that fail with a clear message when the kind is wrong.
    const nlohmann::json& expectObject() const;
    const nlohmann::json& expectArray() const;
    std::string asString() const;
    /// A number that fits a 32-bit float (the engine's number type).
    double asNumber() const;
    /// A whole number in the 32-bit int range (3.0 counts, 3.5 and 3e9 do not).
    int asInt() const;
    bool asBool() const;

private:
    const JsonDoc* doc_;
    const nlohmann::json* j_;
    std::string ptr_;
};

/// Escapes a key for use in a JSON pointer.
std::string pointerEscape(const std::string& key);
/// What kind of JSON value this is, in words ("a number", "an object" ...), for messages.
std::string jsonKindName(const nlohmann::json& j);

}  // namespace cr
