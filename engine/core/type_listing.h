#pragma once
// The scene author's reference of every registered type: components and records with their fields
// (kind, detail, the value a fresh instance holds), operations and routines, and the enumerations
// they use. `critter-rally --list-types` prints it and docs/components.md is that output, so the
// page cannot drift from the registry without its test failing.
#include <nlohmann/json.hpp>

#include <string>

namespace cr {

class TypeRegistry;

/// The command that writes docs/components.md; the page's header and the stale-page test name it.
inline constexpr const char* kComponentsPageCommand = "scripts/gen-docs";

/// The reference page (Markdown) of every type in `registry`, in name order, so two runs of the
/// same build give the same bytes whatever order the folders registered in.
std::string listTypes(const TypeRegistry& registry);

/// A field value as the page shows it: compact JSON with 32-bit floats at six significant digits
/// (a rotation read back as Euler angles carries rounding dust below that) and -0 as 0.
std::string formatDefault(const nlohmann::json& value);

}  // namespace cr
