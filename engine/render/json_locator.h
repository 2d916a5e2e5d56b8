#pragma once
// Finds where a value sits in a JSON text (line and column), so content errors found after
// parsing can still be reported as "file:line:column: message". The text must already be valid
// JSON (parse it first); this only walks it.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cr {

struct TextPosition {
    /// 1-based.
    int line = 1;
    int column = 1;
};

class JsonLocator {
public:
    explicit JsonLocator(std::string_view text);
    /// Start of the value at a JSON pointer ("/parts/2/shape"); for a pointer that is not in the
    /// text, the start of its nearest enclosing value.
    TextPosition locate(const std::string& pointer) const;
    /// Line and column of a byte offset.
    TextPosition positionOf(std::size_t offset) const;

private:
    void value(const std::string& pointer);
    void skipSpace();
    std::string readString();

    std::string_view text_;
    std::size_t pos_ = 0;
    std::vector<std::size_t> lineStarts_;
    std::unordered_map<std::string, std::size_t> starts_;
};

}  // namespace cr
