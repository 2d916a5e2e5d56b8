# Every outside library the project uses, found once here so the areas only link targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_MIXER IMPORTED_TARGET SDL2_mixer)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

# Bullet's own CONFIG file hands out a relative include path; CMake's module is the one that works.
find_package(Bullet MODULE)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RECAST_LIB Recast)
find_library(DETOUR_LIB Detour)
find_library(DETOUR_CROWD_LIB DetourCrowd)

pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb)
find_library(GLESV2_LIB GLESv2)
find_library(EGL_LIB EGL)

add_library(cr_deps_glm INTERFACE)
target_link_libraries(cr_deps_glm INTERFACE glm::glm)
target_compile_definitions(cr_deps_glm INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_XYZW_ONLY)
