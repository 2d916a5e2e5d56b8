/*
 * Walks a JSON text once, in the constructor, and notes the byte offset where each value starts
 * under its JSON pointer, along with the offset where each line starts. Lookups then use those two
 * tables alone and do not read the text again. The walk is recursive descent over a shared cursor,
 * `pos_`, which each helper leaves just past what it consumed.
 */
#include "engine/render/json_locator.h"

#include <algorithm>

namespace cr {

namespace {
// Keeps '/' free to mean a separator: the key "a/b~c" becomes "a~1b~0c", so locate can cut a
// pointer at its last slash without splitting a key.
std::string escapePointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}
}  // namespace

JsonLocator::JsonLocator(std::string_view text) : text_(text) {
    // The entry for offset 0 means positionOf finds at least one line start at or before any
    // offset, so its `line - 1` never goes below 0.
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts_.push_back(i + 1);
    skipSpace();
    if (pos_ < text_.size()) value("");
}

TextPosition JsonLocator::positionOf(std::size_t offset) const {
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    auto line = static_cast<std::size_t>(it - lineStarts_.begin());  // 1-based
    return {static_cast<int>(line), static_cast<int>(offset - lineStarts_[line - 1] + 1)};
}

TextPosition JsonLocator::locate(const std::string& pointer) const {
    std::string p = pointer;
    for (;;) {
        auto it = starts_.find(p);
        if (it != starts_.end()) return positionOf(it->second);
        if (p.empty()) return {1, 1};
        // Drops the last token and tries the parent, so "/parts/9/shape" falls back to "/parts/9",
        // then "/parts", then the root, whose pointer is empty.
        p = p.substr(0, p.rfind('/'));
    }
}

void JsonLocator::skipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r'))
        ++pos_;
}

std::string JsonLocator::readString() {
    std::string out;
    ++pos_;  // opening quote
    while (pos_ < text_.size() && text_[pos_] != '"') {
        if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) {
            char e = text_[pos_ + 1];
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e;  // keys with escapes are rare; close enough
            pos_ += 2;
            if (e == 'u') pos_ += 4;
            continue;
        }
        out += text_[pos_++];
    }
    ++pos_;  // closing quote
    return out;
}

void JsonLocator::value(const std::string& pointer) {
    // Recorded before descending, so objects and arrays get an entry as well as their contents.
    // For a duplicate key emplace keeps the first position.
    starts_.emplace(pointer, pos_);
    if (pos_ >= text_.size()) return;
    char c = text_[pos_];
    if (c == '{') {
        ++pos_;
        for (;;) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] == '}') { ++pos_; return; }
            if (text_[pos_] == ',') { ++pos_; continue; }
            std::string key = readString();
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == ':') ++pos_;
            skipSpace();
            value(pointer + "/" + escapePointerToken(key));
        }
    } else if (c == '[') {
        ++pos_;
        int index = 0;
        for (;;) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] == ']') { ++pos_; return; }
            if (text_[pos_] == ',') { ++pos_; continue; }
            value(pointer + "/" + std::to_string(index++));
        }
    } else if (c == '"') {
        readString();
    } else {
        // Stops on the delimiter without consuming it, because the enclosing loop needs to see the
        // comma or closing bracket.
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '}' && text_[pos_] != ']' &&
               text_[pos_] != ' ' && text_[pos_] != '\n' && text_[pos_] != '\t' && text_[pos_] != '\r')
            ++pos_;
    }
}

}  // namespace cr
