#pragma once
// Reads the members of one JSON object of an animal description file and refuses any member it was not asked
// about, so a misspelt tuning value is an error at its line instead of silently ignored.
#include "engine/assets/json_doc.h"

#include <glm/glm.hpp>

#include <set>
#include <string>
#include <vector>

namespace cr::critters {

class FieldReader {
public:
    /// Fails at `node` unless it is an object.
    explicit FieldReader(const JsonNode& node);

    bool has(const std::string& key) const { return node_.has(key); }
    /// The member as a node (marks it read); fails when it is missing.
    JsonNode child(const std::string& key);

    // Each reads an optional member into `value`, leaving it as it is when the member is absent.
    void number(const std::string& key, float& value, float min, float max);
    void integer(const std::string& key, int& value, int min, int max);
    void boolean(const std::string& key, bool& value);
    void text(const std::string& key, std::string& value);
    void vec3(const std::string& key, glm::vec3& value);
    void vec4(const std::string& key, glm::vec4& value, float min, float max);
    /// One of `names`; the position of the one found goes to `value`.
    void choice(const std::string& key, int& value, const std::vector<std::string>& names);

    /// Fails at the first member that was never asked about.
    void finish() const;

private:
    JsonNode node_;
    std::set<std::string> used_;
};

/// Reads a colour "#RRGGBB" (upper or lower case) into upper-case form, or a palette name given in
/// `named` (name, colour pairs). Fails at the node otherwise.
std::string readColour(const JsonNode& node, const std::vector<std::pair<std::string, std::string>>& named);

}  // namespace cr::critters
