#include "engine/core/diagnostics.h"

#include "engine/core/world.h"

#include <stdexcept>
#include <string>

namespace cr {

void FaultInjector::onFrame() {
    if (failAtFrame >= 0 && world().time().frameCount >= static_cast<uint64_t>(failAtFrame))
        throw std::runtime_error("FaultInjector on '" + name() + "' failed on purpose at frame " + std::to_string(failAtFrame));
}

}  // namespace cr
