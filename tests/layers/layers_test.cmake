# The layering check on two small trees: every include of `clean` keeps the order; each include of
# `broken` breaks it in one way, and the check names exactly those, with file and line.
#   cmake -DCHECK=cmake/check_layers.cmake -DFIXTURES=tests/fixtures/layers -P layers_test.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURES}/clean -P ${CHECK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the clean tree was refused:\n${out}${err}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURES}/broken -P ${CHECK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the broken tree passed the check")
endif()
string(REGEX MATCHALL "[^\n]*: layering: [^\n]*" found "${out}${err}")
file(STRINGS ${FIXTURES}/broken.expected expected)
if(NOT found STREQUAL expected)
  list(JOIN found "\n" f)
  list(JOIN expected "\n" e)
  message(FATAL_ERROR "the check reported\n${f}\n\nbut should report\n${e}")
endif()
string(REGEX MATCH "[0-9]+ include\\(s\\) break the layers" summary "${err}")
list(LENGTH expected n)
if(NOT summary STREQUAL "${n} include(s) break the layers")
  message(FATAL_ERROR "the summary should count ${n} includes: ${err}")
endif()
