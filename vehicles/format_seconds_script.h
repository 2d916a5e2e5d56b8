#pragma once
// The lap-time text minutes:seconds.hundredths, for any caller.
#include "engine/core/component.h"

#include <string>

namespace cr {
class TypeRegistry;
}

namespace vehicles {

class FormatSecondsScript final : public cr::Behaviour {
public:
    /// "mm:ss.hh", hundredths truncated: 75.5 gives "01:15.50", 59.999 "00:59.99".
    static std::string FormatSeconds(float elapsed);

    static void describe(cr::TypeRegistry& registry);
};

}  // namespace vehicles
