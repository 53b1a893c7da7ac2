# Shared compile settings and helpers for the project's targets.

# The project's own warnings and sanitizers. Targets link it privately, so none of it
# reaches a consumer; the sanitizers' link options still reach the project's programs.
add_library(kw_options INTERFACE)
target_compile_options(kw_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
# GCC 12 at -O3 takes a string built by operator+ from a literal and a std::string for an
# overlapping memcpy inside libstdc++ (-Wrestrict), a false positive later versions lost.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(kw_options INTERFACE -Wno-restrict)
endif()
if(KWDOCK_WARNINGS_AS_ERRORS)
  target_compile_options(kw_options INTERFACE -Werror)
endif()
if(KWDOCK_SANITIZE)
  target_compile_options(kw_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(kw_options INTERFACE -fsanitize=address,undefined)
endif()

# Headers are included as "kwdock/<layer>/X.h", which is their path from the project root,
# in the tree as when installed.
set(KW_INCLUDE_ROOT ${PROJECT_SOURCE_DIR})

# kw_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...]): a library of the project.
# DEPS are part of its usage requirements, PRIVATE_DEPS only of its build. The libraries
# in KW_PACKAGE_TARGETS follow BUILD_SHARED_LIBS; the project's own helpers stay static.
# A folder that holds only headers so far becomes an interface library.
function(kw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${KW_INCLUDE_ROOT}>)
    target_compile_features(${name} INTERFACE cxx_std_20)
    return()
  endif()
  if(name IN_LIST KW_PACKAGE_TARGETS)
    add_library(${name} ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE $<BUILD_INTERFACE:kw_options> ${ARG_PRIVATE_DEPS})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${KW_INCLUDE_ROOT}>)
  target_compile_features(${name} PUBLIC cxx_std_20)
endfunction()

# kw_test_suite(<name> SOURCES ... [DEPS ...]): a GoogleTest program registered with CTest.
# Tests labelled "slow" (a test name containing "Slow") are left out of the sanitizer run.
function(kw_test_suite name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kw_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}) # "tests/<layer>/..."
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "KW_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
