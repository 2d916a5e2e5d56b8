#pragma once
// JSON files with the line and column of every value, so that any error in a scene, template or
// config file is reported as `path:line:column: message`.
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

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
class JsonDoc {
public:
    /// Parses `text`; throws FileError at the syntax error (also for a duplicate key).
    static JsonDoc parse(const std::string& text, std::string path);
    /// Reads and parses a file; a missing or unreadable file is a FileError at 1:1.
    static JsonDoc load(const std::string& filePath, std::string displayPath = {});

    const nlohmann::json& root() const { return root_; }
    const std::string& path() const { return path_; }
    /// Where the value at this JSON pointer starts (1:1 when unknown).
    FilePos valuePos(const std::string& pointer) const;
    /// Where the key of the object member at this pointer starts (the value's position otherwise).
    FilePos keyPos(const std::string& pointer) const;

private:
    /// Parses into this document; true when plain values in arrays were left out of values_.
    bool parseInto(const std::string& text, bool everyValue);

    nlohmann::json root_;
    std::string path_;
    mutable std::unordered_map<std::string, FilePos> values_;
    std::unordered_map<std::string, FilePos> keys_;
    /// The text, kept while values_ lacks the plain values of arrays.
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
    double asNumber() const;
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
