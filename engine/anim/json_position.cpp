/*
 * Turns places in JSON text into line and column numbers and builds the error messages that carry
 * them. A syntax error already comes with a byte offset, so syntaxError goes straight to
 * positionAt. A bad value is known by its JSON pointer alone, so valueError calls locateValue,
 * which splits the pointer into tokens, walks a Scanner one container deeper per token and hands
 * back an offset for positionAt. The Scanner's methods share one cursor, pos, and each expects it
 * at a particular place, so their call order matters.
 */
#include "engine/anim/json_position.h"

#include <algorithm>
#include <vector>

namespace cr::anim {

TextPosition positionAt(std::string_view text, std::size_t offset) {
    // Clamping keeps the loop inside the text when an error lies at or past its end.
    offset = std::min(offset, text.size());
    TextPosition p;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

namespace {

// A scanner over text that is known to be valid JSON: it only needs to find where values start and
// end, not to check anything.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // The cursor: byte offset of the next unread character. Callers read it as the result after a
    // successful enterMember or enterElement.
    std::size_t pos = 0;

    void skipSpace() {
        while (pos < text_.size() &&
               (text_[pos] == ' ' || text_[pos] == '\t' || text_[pos] == '\n' || text_[pos] == '\r')) {
            ++pos;
        }
    }
    // The '\0' at the end matches no bracket, quote or comma, so callers can compare the result
    // without a bounds check first.
    char peek() const { return pos < text_.size() ? text_[pos] : '\0'; }
    bool atEnd() const { return pos >= text_.size(); }

    // Reads a string token at pos (on its opening quote) and returns its decoded bytes.
    std::string readString() {
        // Decoding matters for keys: a pointer token holds the plain name, while the text may
        // spell the same name with escapes. skipValue uses this too, just to get past a string.
        std::string out;
        ++pos;  // opening quote
        while (pos < text_.size() && text_[pos] != '"') {
            char c = text_[pos++];
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (pos >= text_.size()) break;
            // The character after a backslash is consumed here, so an escaped quote cannot end the
            // string loop.
            char e = text_[pos++];
            switch (e) {
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': appendCodePoint(out, readUnicodeEscape()); break;
            default: out.push_back(e); break;  // \" \\ \/
            }
        }
        ++pos;  // closing quote
        return out;
    }

    // Skips the value at pos.
    void skipValue() {
        skipSpace();
        char c = peek();
        if (c == '"') {
            // Reading strings as whole tokens keeps brackets and commas inside them from being
            // taken for structure.
            readString();
        } else if (c == '{' || c == '[') {
            char close = c == '{' ? '}' : ']';
            ++pos;
            skipSpace();
            // An empty container has to be caught here, because the loop below expects at least
            // one member or element.
            if (peek() == close) {
                ++pos;
                return;
            }
            while (!atEnd()) {
                skipSpace();
                if (c == '{') {
                    readString();
                    skipSpace();
                    ++pos;  // colon
                }
                // Recursion consumes nested containers whole, so the character read after it is
                // this container's own comma or closing bracket. Stack depth grows with the
                // nesting of the text.
                skipValue();
                skipSpace();
                char d = peek();
                ++pos;
                if (d == close) return;
            }
        } else {
            // Numbers, true, false and null have no closing mark, so they run up to the next
            // delimiter, which stays unread for the caller.
            while (!atEnd()) {
                char d = peek();
                if (d == ',' || d == '}' || d == ']' || d == ' ' || d == '\t' || d == '\n' || d == '\r') break;
                ++pos;
            }
        }
    }

    // Moves pos to the member `key` of the object at pos; false when missing.
    bool enterMember(const std::string& key) {
        skipSpace();
        if (peek() != '{') return false;
        ++pos;
        std::optional<std::size_t> found;
        skipSpace();
        if (peek() == '}') return false;
        while (!atEnd()) {
            skipSpace();
            std::string name = readString();
            skipSpace();
            ++pos;  // colon
            skipSpace();
            // The scan goes on after a match so that a later duplicate replaces it. In
            // {"a":1,"a":2} found is first 5, then 11, and the cursor ends on the 2.
            if (name == key) found = pos;
            skipValue();
            skipSpace();
            char d = peek();
            ++pos;
            if (d == '}') break;
        }
        // After a failure pos is somewhere past the start of the object, so the scanner can't be
        // used to try another key.
        if (!found) return false;
        pos = *found;
        return true;
    }

    // Moves pos to element `index` of the array at pos; false when missing.
    bool enterElement(std::size_t index) {
        skipSpace();
        if (peek() != '[') return false;
        ++pos;
        skipSpace();
        if (peek() == ']') return false;
        for (std::size_t i = 0; !atEnd(); ++i) {
            skipSpace();
            // Tested before skipping, so pos rests on the element's first character. In [10, 20]
            // with index 1, the 10 and its comma are passed and pos stops at offset 5; index 2
            // meets the ']' and fails.
            if (i == index) return true;
            skipValue();
            skipSpace();
            char d = peek();
            ++pos;
            if (d == ']') return false;
        }
        return false;
    }

private:
    unsigned readHex4() {
        unsigned v = 0;
        for (int i = 0; i < 4 && pos < text_.size(); ++i, ++pos) {
            char h = text_[pos];
            v <<= 4;
            if (h >= '0' && h <= '9') v |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f') v |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') v |= unsigned(h - 'A' + 10);
        }
        return v;
    }
    unsigned readUnicodeEscape() {
        unsigned cp = readHex4();
        if (cp >= 0xD800 && cp <= 0xDBFF && pos + 1 < text_.size() && text_[pos] == '\\' && text_[pos + 1] == 'u') {
            pos += 2;
            unsigned lo = readHex4();
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        }
        return cp;
    }
    // Appends the code point as UTF-8, the encoding of the keys it is compared with: the lead byte
    // tells the length and each following byte carries 6 bits. 0xE9 becomes C3 A9.
    static void appendCodePoint(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }

    std::string_view text_;
};

// The pointer gives up its tokens from the back, so they are collected in reverse and turned
// round. It is taken by value because the loop empties it.
std::vector<std::string> tokensOf(nlohmann::json::json_pointer pointer) {
    std::vector<std::string> tokens;
    while (!pointer.empty()) {
        tokens.push_back(pointer.back());
        pointer.pop_back();
    }
    std::reverse(tokens.begin(), tokens.end());
    return tokens;
}

bool isIndex(const std::string& token) {
    // At most 9 digits, so the std::stoul call in locateValue can neither throw nor overflow.
    return !token.empty() && token.size() < 10 && std::all_of(token.begin(), token.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
}

}  // namespace

std::optional<std::size_t> locateValue(std::string_view text, const nlohmann::json::json_pointer& pointer) {
    Scanner s(text);
    s.skipSpace();
    for (const std::string& token : tokensOf(pointer)) {
        s.skipSpace();
        // The container in the text decides how a token is read: "0" is a key in an object and an
        // index in an array. A scalar with tokens still left means the pointer leads nowhere.
        if (s.peek() == '{') {
            if (!s.enterMember(token)) return std::nullopt;
        } else if (s.peek() == '[' && isIndex(token)) {
            if (!s.enterElement(std::stoul(token))) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // With an empty pointer the loop does nothing and this yields the root value's offset.
    s.skipSpace();
    if (s.atEnd()) return std::nullopt;
    return s.pos;
}

std::string valueError(const std::string& path, std::string_view text,
                       const nlohmann::json::json_pointer& pointer, const std::string& message) {
    // The root's pointer is an empty string, which would leave nothing after "at" in the message.
    std::string where = pointer.empty() ? std::string("/") : pointer.to_string();
    auto offset = locateValue(text, pointer);
    if (!offset) return path + ": " + message + " (at " + where + ")";
    TextPosition p = positionAt(text, *offset);
    return path + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + message + " (at " +
           where + ")";
}

std::string syntaxError(const std::string& path, std::string_view text, const nlohmann::json::parse_error& error) {
    // `byte` counts the characters read, the offending one included.
    std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
    TextPosition p = positionAt(text, offset);
    std::string what = error.what();
    // Keep the parser's reason and drop its own "[json.exception...] parse error at line L, column C".
    std::string reason = what;
    // Cuts after the first ": " that follows "column". If either is missing, the whole parser
    // message is kept.
    auto column = what.find("column");
    if (column != std::string::npos) {
        auto colon = what.find(": ", column);
        if (colon != std::string::npos) reason = what.substr(colon + 2);
    }
    return path + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + reason;
}

}  // namespace cr::anim
