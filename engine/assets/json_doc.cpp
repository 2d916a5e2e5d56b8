#include "engine/assets/json_doc.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace cr {

namespace {

/// Input iterator over the text that publishes how far the parser has read, so the parser callback
/// knows where it is.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p = nullptr;
    const char** shared = nullptr;

    reference operator*() const { return *p; }
    CountingIterator& operator++() {
        ++p;
        *shared = p;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const CountingIterator& o) const { return p == o.p; }
    bool operator!=(const CountingIterator& o) const { return p != o.p; }
};

struct LineIndex {
    std::vector<std::size_t> starts{0};
    explicit LineIndex(const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) if (text[i] == '\n') starts.push_back(i + 1);
    }
    FilePos at(std::size_t offset) const {
        auto it = std::upper_bound(starts.begin(), starts.end(), offset);
        std::size_t line = static_cast<std::size_t>(it - starts.begin());
        return {static_cast<int>(line), static_cast<int>(offset - starts[line - 1] + 1)};
    }
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct Frame {
    bool isArray = false;
    std::string pointer;
    std::size_t nextIndex = 0;    // arrays: index of the next element
    std::string key;              // objects: the current member's key
    std::size_t valueSearch = 0;  // where to look for the start of the next value
    std::vector<std::string> seenKeys;
};

}  // namespace

std::string pointerEscape(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string jsonKindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "an unknown value";
    }
}

JsonDoc JsonDoc::parse(const std::string& text, std::string path) {
    JsonDoc doc;
    doc.path_ = std::move(path);
    if (doc.parseInto(text, /*everyValue=*/false)) doc.text_ = std::make_shared<const std::string>(text);
    return doc;
}

bool JsonDoc::parseInto(const std::string& text, bool everyValue) {
    JsonDoc& doc = *this;
    bool skipped = false;
    LineIndex lines(text);
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const char* cursor = begin;

    std::vector<Frame> stack;
    // Skips whitespace and at most one separator from `from`; the start of the next value.
    auto valueStart = [&](std::size_t from, char separator) {
        std::size_t i = from;
        while (i < text.size() && isSpace(text[i])) ++i;
        if (i < text.size() && text[i] == separator) ++i;
        while (i < text.size() && isSpace(text[i])) ++i;
        return i;
    };
    std::string duplicateError;
    FilePos duplicatePos;

    // The pointer and start offset of the value the parser is on now.
    auto currentValue = [&](std::string& ptr) -> std::size_t {
        if (stack.empty()) {
            ptr = "";
            return valueStart(0, '\0');
        }
        Frame& f = stack.back();
        if (f.isArray) {
            ptr = f.pointer + "/" + std::to_string(f.nextIndex);
            return valueStart(f.valueSearch, f.nextIndex == 0 ? '\0' : ',');
        }
        ptr = f.pointer + "/" + pointerEscape(f.key);
        return valueStart(f.valueSearch, ':');
    };
    auto finishValue = [&]() {
        std::size_t here = static_cast<std::size_t>(cursor - begin);
        if (!stack.empty()) {
            Frame& f = stack.back();
            if (f.isArray) ++f.nextIndex;
            // A number's end is only known once the parser has read one character past it, so the
            // next search may start one character late; valueStart copes since it skips the
            // separator only when it is there.
            f.valueSearch = here > 0 ? here - 1 : 0;
            // Back up over a separator the lexer may already have consumed.
            while (f.valueSearch > 0 && (isSpace(text[f.valueSearch]) || text[f.valueSearch] == ',')) --f.valueSearch;
            ++f.valueSearch;
        }
    };

    auto callback = [&](int, nlohmann::json::parse_event_t ev, nlohmann::json& parsed) -> bool {
        using E = nlohmann::json::parse_event_t;
        std::size_t here = static_cast<std::size_t>(cursor - begin);
        switch (ev) {
            case E::object_start:
            case E::array_start: {
                std::string ptr;
                // The lexer has consumed the bracket: the value starts just before `here`.
                std::size_t start = here > 0 ? here - 1 : 0;
                currentValue(ptr);
                doc.values_[ptr] = lines.at(start);
                Frame f;
                f.isArray = ev == E::array_start;
                f.pointer = ptr;
                f.valueSearch = here;
                stack.push_back(std::move(f));
                break;
            }
            case E::key: {
                Frame& f = stack.back();
                f.key = parsed.get<std::string>();
                // The lexer stands just past the key's closing quote; walk back to its opening quote.
                std::size_t q = here > 0 ? here - 1 : 0;
                while (q > 0 && text[q] != '"') --q;
                std::size_t open = q > 0 ? q - 1 : 0;
                while (open > 0 && !(text[open] == '"' && text[open - 1] != '\\')) --open;
                std::string ptr = f.pointer + "/" + pointerEscape(f.key);
                if (duplicateError.empty()) {
                    for (const auto& k : f.seenKeys) {
                        if (k == f.key) {
                            duplicateError = "duplicate key \"" + f.key + "\"";
                            duplicatePos = lines.at(open);
                        }
                    }
                }
                f.seenKeys.push_back(f.key);
                doc.keys_[ptr] = lines.at(open);
                f.valueSearch = here;
                break;
            }
            case E::object_end:
            case E::array_end:
                stack.pop_back();
                finishValue();
                break;
            case E::value: {
                // Plain values in arrays (the numbers of a mesh) are most of a big file; their
                // places are found again only if an error ever needs one.
                if (!everyValue && !stack.empty() && stack.back().isArray) {
                    skipped = true;
                    finishValue();
                    break;
                }
                std::string ptr;
                std::size_t start = currentValue(ptr);
                doc.values_[ptr] = lines.at(start);
                finishValue();
                break;
            }
        }
        return true;
    };

    CountingIterator first{begin, &cursor};
    CountingIterator last{end, &cursor};
    try {
        doc.root_ = nlohmann::json::parse(first, last, callback, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const nlohmann::json::parse_error& e) {
        std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        if (byte > text.size()) byte = text.size();
        std::string msg = e.what();
        // Keep nlohmann's own words after its "line N, column M: " prefix.
        auto colon = msg.find(": ", msg.find("column"));
        std::string detail = colon != std::string::npos ? msg.substr(colon + 2) : msg;
        throw FileError(doc.path_, lines.at(byte), detail);
    }
    if (!duplicateError.empty()) throw FileError(doc.path_, duplicatePos, duplicateError);
    return skipped;
}

JsonDoc JsonDoc::load(const std::string& filePath, std::string displayPath) {
    if (displayPath.empty()) displayPath = filePath;
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw FileError(displayPath, {}, "cannot open the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw FileError(displayPath, {}, "cannot read the file");
    return parse(ss.str(), std::move(displayPath));
}

FilePos JsonDoc::valuePos(const std::string& pointer) const {
    auto it = values_.find(pointer);
    if (it == values_.end() && text_) {
        // The slow path of an error report: read the text again, noting every value this time.
        JsonDoc full;
        full.parseInto(*text_, /*everyValue=*/true);
        values_ = std::move(full.values_);
        text_.reset();
        it = values_.find(pointer);
    }
    return it == values_.end() ? FilePos{} : it->second;
}

FilePos JsonDoc::keyPos(const std::string& pointer) const {
    auto it = keys_.find(pointer);
    return it == keys_.end() ? valuePos(pointer) : it->second;
}

JsonNode JsonNode::child(const std::string& key) const {
    if (!j_->is_object()) fail("expected an object, found " + jsonKindName(*j_));
    auto it = j_->find(key);
    if (it == j_->end()) fail("missing \"" + key + "\"");
    return JsonNode(*doc_, *it, ptr_ + "/" + pointerEscape(key));
}

JsonNode JsonNode::at(std::size_t i) const {
    if (!j_->is_array() || i >= j_->size()) fail("no element " + std::to_string(i));
    return JsonNode(*doc_, (*j_)[i], ptr_ + "/" + std::to_string(i));
}

void JsonNode::fail(const std::string& message) const { throw FileError(doc_->path(), doc_->valuePos(ptr_), message); }
void JsonNode::failKey(const std::string& message) const { throw FileError(doc_->path(), doc_->keyPos(ptr_), message); }

const nlohmann::json& JsonNode::expectObject() const {
    if (!j_->is_object()) fail("expected an object, found " + jsonKindName(*j_));
    return *j_;
}
const nlohmann::json& JsonNode::expectArray() const {
    if (!j_->is_array()) fail("expected an array, found " + jsonKindName(*j_));
    return *j_;
}
std::string JsonNode::asString() const {
    if (!j_->is_string()) fail("expected a string, found " + jsonKindName(*j_));
    return j_->get<std::string>();
}
double JsonNode::asNumber() const {
    if (!j_->is_number()) fail("expected a number, found " + jsonKindName(*j_));
    return j_->get<double>();
}
int JsonNode::asInt() const {
    if (j_->is_number_integer() || j_->is_number_unsigned()) {
        auto v = j_->get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) fail("integer out of the 32-bit range");
        return static_cast<int>(v);
    }
    if (j_->is_number_float()) {
        double d = j_->get<double>();
        if (d != static_cast<double>(static_cast<long long>(d))) fail("expected an integer, found " + j_->dump());
        if (d < INT32_MIN || d > INT32_MAX) fail("integer out of the 32-bit range");
        return static_cast<int>(d);
    }
    fail("expected an integer, found " + jsonKindName(*j_));
}
bool JsonNode::asBool() const {
    if (!j_->is_boolean()) fail("expected true or false, found " + jsonKindName(*j_));
    return j_->get<bool>();
}

}  // namespace cr
