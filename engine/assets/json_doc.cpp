#include "engine/assets/json_doc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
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
    std::uint32_t place = 0;      // this container's place
    std::size_t nextIndex = 0;    // arrays: index of the next element
    std::uint32_t member = 0;     // objects: the current member's place, made at its key
    std::size_t valueSearch = 0;  // where to look for the start of the next value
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
    // Almost every file is sound: it is read without placing anything, and its places are found
    // from the kept text only if a reader reports an error in it. Anything the quick read doubts
    // is read again the careful way, which says where the fault is.
    if (doc.parseQuick(text)) {
        doc.text_ = std::make_shared<const std::string>(text);
        return doc;
    }
    if (doc.parseInto(text, /*everyValue=*/false)) doc.text_ = std::make_shared<const std::string>(text);
    return doc;
}

namespace {

// Ends a quick read early; the careful read that follows reports the fault.
struct QuickReadDoubt {};

}  // namespace

bool JsonDoc::parseQuick(const std::string& text) {
    // Per open container: whether it is an object, and the keys met in it so far. An object
    // that ends with fewer members than keys had one key twice.
    struct Open {
        bool object;
        std::size_t keys;
    };
    std::vector<Open> open;
    auto callback = [&](int, nlohmann::json::parse_event_t ev, nlohmann::json& parsed) -> bool {
        using E = nlohmann::json::parse_event_t;
        switch (ev) {
            case E::object_start:
            case E::array_start:
                if (open.size() >= static_cast<std::size_t>(kMaxDepth)) throw QuickReadDoubt{};
                open.push_back({ev == E::object_start, 0});
                break;
            case E::key: ++open.back().keys; break;
            case E::object_end:
                if (parsed.size() != open.back().keys) throw QuickReadDoubt{};
                open.pop_back();
                break;
            case E::array_end: open.pop_back(); break;
            case E::value: break;
        }
        return true;
    };
    try {
        root_ = nlohmann::json::parse(text.begin(), text.end(), callback, /*allow_exceptions=*/true,
                                      /*ignore_comments=*/false);
    } catch (const QuickReadDoubt&) {
        root_ = nullptr;
        return false;
    } catch (const nlohmann::json::exception&) {
        root_ = nullptr;
        return false;
    }
    places_ = Places{};
    return true;
}

std::string JsonDoc::Places::childKey(std::uint32_t parent, std::string_view token) {
    // The parent's index as four raw bytes, then the token: no separator can clash with a key.
    std::string k(4 + token.size(), '\0');
    for (int i = 0; i < 4; ++i) k[static_cast<std::size_t>(i)] = static_cast<char>((parent >> (8 * i)) & 0xff);
    k.replace(4, token.size(), token);
    return k;
}

std::uint32_t JsonDoc::Places::find(const std::string& pointer, bool& exact) const {
    exact = !places.empty();
    std::uint32_t at = 0;
    std::size_t i = 0;
    std::string token;
    while (exact && i < pointer.size()) {
        // pointer[i] is '/'; the token runs to the next '/'.
        std::size_t next = pointer.find('/', i + 1);
        if (next == std::string::npos) next = pointer.size();
        token.clear();
        for (std::size_t k = i + 1; k < next; ++k) {
            if (pointer[k] == '~' && k + 1 < next && (pointer[k + 1] == '0' || pointer[k + 1] == '1')) {
                token += pointer[k + 1] == '0' ? '~' : '/';
                ++k;
            } else {
                token += pointer[k];
            }
        }
        auto it = children.find(childKey(at, token));
        if (it == children.end()) exact = false;
        else at = it->second;
        i = next;
    }
    return at;
}

bool JsonDoc::parseInto(const std::string& text, bool everyValue) {
    bool skipped = false;
    LineIndex lines(text);
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const char* cursor = begin;
    Places& places = places_;
    places = Places{};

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

    // Where the value the parser is on now starts.
    auto currentStart = [&]() -> std::size_t {
        if (stack.empty()) return valueStart(0, '\0');
        const Frame& f = stack.back();
        if (f.isArray) return valueStart(f.valueSearch, f.nextIndex == 0 ? '\0' : ',');
        return valueStart(f.valueSearch, ':');
    };
    // The place of the value the parser is on now, made for array elements and the top value.
    auto currentPlace = [&]() -> std::uint32_t {
        if (stack.empty()) {
            places.places.push_back({});
            return 0;
        }
        const Frame& f = stack.back();
        if (!f.isArray) return f.member;
        auto index = static_cast<std::uint32_t>(places.places.size());
        places.places.push_back({});
        places.children.emplace(Places::childKey(f.place, std::to_string(f.nextIndex)), index);
        return index;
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
                // The lexer has consumed the bracket: the value starts just before `here`.
                std::size_t start = here > 0 ? here - 1 : 0;
                // Refused before the parser goes deeper, so a hostile file costs nothing more.
                if (stack.size() >= static_cast<std::size_t>(kMaxDepth))
                    throw FileError(path_, lines.at(start),
                                    "nested deeper than " + std::to_string(kMaxDepth) + " arrays and objects");
                currentStart();
                std::uint32_t place = currentPlace();
                places.places[place].value = lines.at(start);
                Frame f;
                f.isArray = ev == E::array_start;
                f.place = place;
                f.valueSearch = here;
                stack.push_back(f);
                break;
            }
            case E::key: {
                Frame& f = stack.back();
                const auto& key = parsed.get_ref<const std::string&>();
                // The lexer stands just past the key's closing quote; walk back to its opening quote.
                std::size_t q = here > 0 ? here - 1 : 0;
                while (q > 0 && text[q] != '"') --q;
                std::size_t open = q > 0 ? q - 1 : 0;
                while (open > 0 && !(text[open] == '"' && text[open - 1] != '\\')) --open;
                auto index = static_cast<std::uint32_t>(places.places.size());
                auto [it, fresh] = places.children.emplace(Places::childKey(f.place, key), index);
                if (fresh) {
                    places.places.push_back({});
                    places.places[index].key = lines.at(open);
                    f.member = index;
                } else {
                    if (duplicateError.empty()) {
                        duplicateError = "duplicate key \"" + key + "\"";
                        duplicatePos = lines.at(open);
                    }
                    f.member = it->second;
                }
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
                std::size_t start = currentStart();
                std::uint32_t place = currentPlace();
                places.places[place].value = lines.at(start);
                finishValue();
                break;
            }
        }
        return true;
    };

    CountingIterator first{begin, &cursor};
    CountingIterator last{end, &cursor};
    try {
        root_ = nlohmann::json::parse(first, last, callback, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const nlohmann::json::parse_error& e) {
        std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        if (byte > text.size()) byte = text.size();
        std::string msg = e.what();
        // Keep nlohmann's own words after its "line N, column M: " prefix.
        auto colon = msg.find(": ", msg.find("column"));
        std::string detail = colon != std::string::npos ? msg.substr(colon + 2) : msg;
        throw FileError(path_, lines.at(byte), detail);
    } catch (const nlohmann::json::out_of_range&) {
        // The one range error of the parser: a number beyond the double range. The parser stands
        // just past it; it starts where the next value was expected.
        std::size_t start = currentStart();
        std::size_t stop = start;
        while (stop < text.size() && stop - start < 40 &&
               (std::isdigit(static_cast<unsigned char>(text[stop])) || text[stop] == '-' || text[stop] == '+' ||
                text[stop] == '.' || text[stop] == 'e' || text[stop] == 'E'))
            ++stop;
        std::string shown = text.substr(start, stop - start);
        if (stop < text.size() && stop - start == 40) shown += "...";
        throw FileError(path_, lines.at(start), "number " + shown + " is out of range");
    }
    if (!duplicateError.empty()) throw FileError(path_, duplicatePos, duplicateError);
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

const JsonDoc::Place& JsonDoc::placeOf(const std::string& pointer) const {
    bool exact = false;
    std::uint32_t at = places_.find(pointer, exact);
    if (!exact && text_) {
        // The slow path of an error report: read the text again, placing every value this time.
        JsonDoc full;
        full.path_ = path_;
        full.parseInto(*text_, /*everyValue=*/true);
        places_ = std::move(full.places_);
        text_.reset();
        at = places_.find(pointer, exact);
    }
    static const Place kNowhere{{1, 1}, {0, 0}};
    return places_.places.empty() ? kNowhere : places_.places[at];
}

FilePos JsonDoc::valuePos(const std::string& pointer) const {
    const Place& p = placeOf(pointer);
    return p.value.line > 0 ? p.value : FilePos{};
}

FilePos JsonDoc::keyPos(const std::string& pointer) const {
    const Place& p = placeOf(pointer);
    if (p.key.line > 0) return p.key;
    return p.value.line > 0 ? p.value : FilePos{};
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
    double d = j_->get<double>();
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        fail("number " + j_->dump() + " is out of range");
    return d;
}
int JsonNode::asInt() const {
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    if (j_->is_number_unsigned()) {
        auto v = j_->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(kHigh)) fail("integer " + j_->dump() + " is out of the 32-bit range");
        return static_cast<int>(v);
    }
    if (j_->is_number_integer()) {
        auto v = j_->get<std::int64_t>();
        if (v < kLow || v > kHigh) fail("integer " + j_->dump() + " is out of the 32-bit range");
        return static_cast<int>(v);
    }
    if (j_->is_number_float()) {
        double d = j_->get<double>();
        // The range first: converting a double beyond the int range is undefined.
        if (!(d >= kLow && d <= kHigh)) fail("integer " + j_->dump() + " is out of the 32-bit range");
        if (d != std::floor(d)) fail("expected an integer, found " + j_->dump());
        return static_cast<int>(d);
    }
    fail("expected an integer, found " + jsonKindName(*j_));
}
bool JsonNode::asBool() const {
    if (!j_->is_boolean()) fail("expected true or false, found " + jsonKindName(*j_));
    return j_->get<bool>();
}

}  // namespace cr
