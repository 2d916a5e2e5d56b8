// SDL unloads the GL driver when video shuts down, while Mesa still holds a few driver-lifetime
// blocks; the sanitizer's leak check then reports them from an unknown module. Keeping the driver
// libraries mapped for the life of the viewer keeps those blocks reachable, so the leak check stays
// useful for our own code.
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepGlDriverMapped {
    KeepGlDriverMapped() {
        for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libgallium_dri.so",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);  // one that is not there is fine
    }
} keepGlDriverMapped;
}  // namespace
