#pragma once
// The run report written by --report: where the run ended and what it left behind.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace cr {

class World;

/// One --probe: an object path and a reflected "Component.field".
struct Probe {
    std::string objectPath;
    std::string component;
    std::string field;
    std::string text;  // as given on the command line, the key in the report
};

/// Splits "Canvas/Clock/Minutes:Text.text"; returns false for a malformed probe.
bool parseProbe(const std::string& text, Probe& out);
/// The probe's value now, or null when the object, component or field is not there.
nlohmann::json readProbe(World& world, const Probe& probe);

nlohmann::json buildReport(World& world, double realSeconds, const std::vector<Probe>& probes);

}  // namespace cr
