# Cross build for 64-bit ARM Linux with Debian's aarch64-linux-gnu compiler, against the sysroot
# that `scripts/setup --arm64` unpacks (CR_ARM64_SYSROOT moves it). Programs built here run on the
# build machine under user-mode emulation, which is how the tests and the test discovery run.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

if(DEFINED ENV{CR_ARM64_SYSROOT})
  set(CR_ARM64_SYSROOT "$ENV{CR_ARM64_SYSROOT}" CACHE PATH "ARM64 sysroot")
else()
  set(CR_ARM64_SYSROOT /opt/cr-arm64-sysroot CACHE PATH "ARM64 sysroot")
endif()
if(NOT EXISTS ${CR_ARM64_SYSROOT}/usr/include/SDL2/SDL.h)
  message(FATAL_ERROR "No ARM64 sysroot in ${CR_ARM64_SYSROOT}: run scripts/setup --arm64")
endif()

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# GCC notes on every small struct passed by value that its ARM64 calling convention changed in GCC
# 10.1; everything here is built by one compiler, so the note carries no fault.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
set(CMAKE_SYSROOT ${CR_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${CR_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The unpacked sysroot keeps /lib and /usr/lib apart (no merged-/usr links), so the linker is told
# where the libraries' own dependencies live.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
  " -Wl,-rpath-link,${CR_ARM64_SYSROOT}/lib/aarch64-linux-gnu"
  " -Wl,-rpath-link,${CR_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT
  " -Wl,-rpath-link,${CR_ARM64_SYSROOT}/lib/aarch64-linux-gnu"
  " -Wl,-rpath-link,${CR_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")

set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CR_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
  "${CR_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CR_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

find_program(CR_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CR_QEMU_AARCH64} -L ${CR_ARM64_SYSROOT})
