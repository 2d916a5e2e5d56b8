# The content tools (sound synthesiser, roster and course generators, sprite drawer) always run on the build
# machine. In a cross build they are built a second time, for the build machine, in a nested build
# under host-tools/, and the content steps run those; natively they run the tools built here.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(CR_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
  set(cr_host_tool_files
    ${CR_HOST_TOOLS_DIR}/tools/sfx/cr-sfx
    ${CR_HOST_TOOLS_DIR}/tools/critters/cr-critters
    ${CR_HOST_TOOLS_DIR}/tools/course/cr-course
    ${CR_HOST_TOOLS_DIR}/tools/sprites/cr-sprites)
  ExternalProject_Add(cr_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CR_HOST_TOOLS_DIR}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    # No toolchain file here: the nested build uses the build machine's own compiler and libraries.
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCR_CONTENT_TOOLS_ONLY=ON
      -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
      -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
    # The nested build does not share the outer build's job limit; it is small, so two jobs do.
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${CR_HOST_TOOLS_DIR} --parallel 2 --target cr-sfx cr-critters cr-course cr-sprites
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${cr_host_tool_files})
endif()

# The command that runs content tool `tool` (cr-sfx, cr-critters, cr-course or cr-sprites) at build time, and
# what a step running it depends on.
function(cr_content_tool tool command_var depends_var)
  if(CMAKE_CROSSCOMPILING)
    foreach(f ${cr_host_tool_files})
      get_filename_component(name ${f} NAME)
      if(name STREQUAL tool)
        set(${command_var} ${f} PARENT_SCOPE)
        set(${depends_var} ${f} cr_host_tools PARENT_SCOPE)
        return()
      endif()
    endforeach()
    message(FATAL_ERROR "cr_content_tool: no host build of ${tool}")
  else()
    set(${command_var} ${tool} PARENT_SCOPE)
    set(${depends_var} ${tool} PARENT_SCOPE)
  endif()
endfunction()
