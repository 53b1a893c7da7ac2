# Shared compile settings and helpers for the project's targets.

add_library(kw_options INTERFACE)
target_compile_options(kw_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
if(KW_WARNINGS_AS_ERRORS)
  target_compile_options(kw_options INTERFACE -Werror)
endif()
if(KW_SANITIZE)
  target_compile_options(kw_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(kw_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(kw_options INTERFACE ${PROJECT_SOURCE_DIR})

# kw_library(<name> SOURCES ... [DEPS ...]): a static library of the project.
# A folder that holds only headers so far becomes an interface library.
function(kw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE kw_options ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC kw_options ${ARG_DEPS})
endfunction()

# kw_test_suite(<name> SOURCES ... [DEPS ...]): a GoogleTest program registered with CTest.
# Tests labelled "slow" (a test name containing "Slow") are left out of the sanitizer run.
function(kw_test_suite name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kw_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "KW_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
