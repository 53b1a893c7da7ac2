# Installs the build into a fresh prefix, then lets the installed kwdesign load the
# installed package library and place a bar by script.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DSCRIPT=... -P InstallTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed}): ${errors}")
endif()
file(GLOB_RECURSE package ${PREFIX}/*/kwdock/libkwDkbPkg.so)
if(NOT package OR NOT EXISTS ${PREFIX}/bin/kwdesign)
  message(FATAL_ERROR "kwdesign or libkwDkbPkg.so is not installed under ${PREFIX}")
endif()
execute_process(COMMAND ${PREFIX}/bin/kwdesign --ini ${PREFIX}/none.ini --package ${package}
                        --script ${SCRIPT}
                WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE played)
if(NOT played EQUAL 0)
  message(FATAL_ERROR "the installed kwdesign failed: ${played}")
endif()
