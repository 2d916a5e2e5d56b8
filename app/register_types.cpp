#include "app/register_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"

namespace cr {

void registerAllTypes() {
    registerCoreTypes();
    registerAudioTypes();
}

}  // namespace cr
