// Mesa keeps a few driver-lifetime allocations referenced from the driver's own data, and SDL
// unloads the driver when video shuts down; the leak checker then sees those blocks as leaked
// from an unknown module. Keeping the driver libraries mapped for the life of the process
// keeps them reachable, so the checker stays on for our own code without any suppression.
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepGlDriversMapped {
    KeepGlDriversMapped() {
        for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libgallium_dri.so",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libLLVM-15.so.1"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);  // a missing one is fine
    }
} keepGlDriversMapped;
}  // namespace
