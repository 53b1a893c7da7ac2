# The project as a package: kwdock:: targets, install rules, the CMake package files and
# the pkg-config file.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Before 1.0 every minor version may break the interface, so it is the ABI version too.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(KW_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
else()
  set(KW_SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

set(KW_EXPORTED_TARGETS)
set(KW_PUBLIC_HEADERS)
foreach(entry IN LISTS KW_PACKAGE_LAYERS)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 name)
  list(GET entry 1 target)
  if(NOT TARGET ${target})
    continue()
  endif()
  add_library(kwdock::${name} ALIAS ${target})
  get_target_property(type ${target} TYPE)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    # A shared library finds the layers below it next to itself, in any prefix.
    set_target_properties(${target} PROPERTIES OUTPUT_NAME kwdock-${name}
                          VERSION ${PROJECT_VERSION} SOVERSION ${KW_SOVERSION}
                          INSTALL_RPATH "$ORIGIN")
  endif()
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  list(APPEND KW_EXPORTED_TARGETS ${target})

  # Every header of the layer but the private ones, so that new headers need no edit here.
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/kwdock/${name}/*.h)
  list(REMOVE_ITEM headers ${KW_PRIVATE_HEADERS})
  list(TRANSFORM headers PREPEND ${PROJECT_SOURCE_DIR}/)
  if(KWDOCK_INSTALL)
    install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kwdock/${name}
            COMPONENT dev)
  endif()
endforeach()

# kwdock::kwdock, for an application: the dock bar, stored forms and the presenters.
add_library(kw_application INTERFACE)
target_link_libraries(kw_application INTERFACE kw_runtime kw_present kw_stream)
set_target_properties(kw_application PROPERTIES EXPORT_NAME kwdock)
add_library(kwdock::kwdock ALIAS kw_application)
list(APPEND KW_EXPORTED_TARGETS kw_application)

set(KW_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kwdock)
if(X11_FOUND AND X11_Xext_FOUND AND X11_Xshape_INCLUDE_PATH)
  set(KW_WITH_X11 ON)
else()
  set(KW_WITH_X11 OFF)
endif()
if(BUILD_SHARED_LIBS)
  set(KW_STATIC OFF)
else()
  set(KW_STATIC ON)
endif()

if(NOT PROJECT_IS_TOP_LEVEL)
  # A consumer's find_package(kwdock) finds the targets made here, as with FetchContent.
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/kwdock-config.cmake
       "# kwdock is part of this build: its kwdock:: targets exist already.\n")
  write_basic_package_version_file(${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/kwdock-config-version.cmake
                                   COMPATIBILITY SameMinorVersion)
endif()

if(NOT KWDOCK_INSTALL)
  return()
endif()

# Programs are found next to the libraries they were built with, wherever the prefix is.
file(RELATIVE_PATH kw_lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
foreach(program IN ITEMS kwplay kwdemo)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT bin)
    if(BUILD_SHARED_LIBS)
      set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/${kw_lib_from_bin}")
    endif()
  endif()
endforeach()

install(TARGETS ${KW_EXPORTED_TARGETS} EXPORT kwdockTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lib NAMELINK_COMPONENT dev
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT lib)
install(EXPORT kwdockTargets NAMESPACE kwdock:: DESTINATION ${KW_CONFIG_DIR} COMPONENT dev)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kwdockConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/kwdockConfig.cmake
                              INSTALL_DESTINATION ${KW_CONFIG_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kwdockConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kwdockConfig.cmake ${PROJECT_BINARY_DIR}/kwdockConfigVersion.cmake
        DESTINATION ${KW_CONFIG_DIR} COMPONENT dev)

# pkg-config: the libraries of kwdock::kwdock, dependents first, for static linking.
set(KW_PC_LIBS "-lkwdock-runtime -lkwdock-present -lkwdock-stream -lkwdock-controls")
string(APPEND KW_PC_LIBS " -lkwdock-gfx -lkwdock-win -lkwdock-core")
set(KW_PC_DEPS "libpng libjpeg freetype2 fontconfig")
set(KW_PC_CFLAGS "")
if(KW_WITH_X11)
  string(APPEND KW_PC_DEPS " x11 xext")
  if(X11_Xrandr_FOUND)
    string(APPEND KW_PC_DEPS " xrandr")
  endif()
  set(KW_PC_CFLAGS " -DKW_HAVE_X11")
endif()
# A static library's dependencies must be linked by the consumer too.
if(KW_STATIC)
  set(KW_PC_REQUIRES "Requires: ${KW_PC_DEPS}")
else()
  set(KW_PC_REQUIRES "Requires.private: ${KW_PC_DEPS}")
endif()
# The prefix is taken from where the file is found, so that any install prefix works.
file(RELATIVE_PATH KW_PC_PREFIX_FROM_PC ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" KW_PC_PREFIX_FROM_PC "${KW_PC_PREFIX_FROM_PC}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/kwdock.pc.in ${PROJECT_BINARY_DIR}/kwdock.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kwdock.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT dev)
