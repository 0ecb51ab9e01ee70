# Helpers shared by every folder's CMakeLists.txt.

# vex_shared_library(name SOURCES ... LIBS ...): a stand-in or deliverable shared library in root/bin.
function(vex_shared_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# vex_test_folder(name DIR dir LIBS ... [LABEL label LABEL_FILTER pattern]): one GoogleTest
# executable from every *.cpp in dir. Each test runs with its own registry and known folders (see
# tests/support), and ctest points them at a build folder as well, so no run can touch the user's
# real settings. The tests that match the gtest pattern LABEL_FILTER carry the ctest label LABEL,
# so that checks needing a large outside program can be chosen or left out as a group; they also
# run one at a time, as such a program (the office) answers every test of the user on one pipe.
# A parameterised case is named by its suite's name generator alone: without NO_PRETTY_VALUES,
# discovery glues the parameter's byte dump onto every named case.
function(vex_test_folder name)
  cmake_parse_arguments(ARG "" "DIR;LABEL;LABEL_FILTER" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                           BUILD_RPATH "${VEX_BIN_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vex_test_support GTest::gtest GTest::gmock)
  set(environment "VEX_REGISTRY_DIR=${CMAKE_BINARY_DIR}/tests/registry-guard")
  set(unlabelled "")
  if(ARG_LABEL)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      NO_PRETTY_VALUES
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
      TEST_FILTER "${ARG_LABEL_FILTER}"
      PROPERTIES ENVIRONMENT "${environment}" LABELS ${ARG_LABEL} RESOURCE_LOCK ${ARG_LABEL})
    set(unlabelled TEST_FILTER "-${ARG_LABEL_FILTER}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    ${unlabelled}
    PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# vex_link_if_present(target scope dep...): links each dependency that the build already has, so a
# folder's list need not change when a lower stand-in lands.
function(vex_link_if_present target scope)
  foreach(dep ${ARGN})
    if(TARGET ${dep})
      target_link_libraries(${target} ${scope} ${dep})
    endif()
  endforeach()
endfunction()

# vex_version_note(target [VERSION text]): the product version as an ELF note (owner "VEX", type
# 1, the text with its NUL), which vx_query reads from the file without loading it. The note is
# compiled into the target itself: in a static library nothing would refer to it and the linker
# would leave it out.
set(VEX_PRODUCT_VERSION "2023.1" CACHE STRING "Product version noted in each deliverable")
function(vex_version_note target)
  cmake_parse_arguments(ARG "" "VERSION" "" ${ARGN})
  if(NOT DEFINED ARG_VERSION)
    set(ARG_VERSION "${VEX_PRODUCT_VERSION}")
  endif()
  if(NOT ARG_VERSION MATCHES "^[0-9A-Za-z. _-]+$")
    message(FATAL_ERROR "version note of ${target}: '${ARG_VERSION}' is no plain version text")
  endif()
  string(LENGTH "${ARG_VERSION}" length)
  math(EXPR NOTE_DESCSZ "${length} + 1")
  set(NOTE_VERSION "${ARG_VERSION}")
  set(source ${CMAKE_BINARY_DIR}/version_notes/${target}.c)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/version_note.c.in ${source} @ONLY)
  target_sources(${target} PRIVATE ${source})
endfunction()
