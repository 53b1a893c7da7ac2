# The README's screenshots, drawn by the programs themselves.
#   cmake -DMODE=write|check -DKWDEMO=... -DKWPLAY=... -DSOURCE=... -DWORK=... -P Screenshots.cmake
# write: puts them into docs/ (./run screenshots); check: fails when a committed one
# differs from what the programs draw now (the docs_screenshots test).
cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)

foreach(var MODE KWDEMO KWPLAY SOURCE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "Screenshots.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/demo ${WORK}/gallery)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK}/gallery RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "screenshots: ${ARGN} failed (${status}):\n${out}${err}")
  endif()
endfunction()

# The demo's tour, from the form's own places, its INI file kept out of the user's folder.
run(${KWDEMO} --headless --fresh --out ${WORK}/demo --ini-dir ${WORK}/demo-ini)
set(made "demo-start.png=${WORK}/demo/01-start.png"
         "demo-floating.png=${WORK}/demo/04-bar-floating.png"
         "demo-closed.png=${WORK}/demo/07-floating-bar-closed.png")
# The runner's example.
run(${KWPLAY} ${SOURCE}/tools/examples/docked.dfm --screen 720x480
    --shot ${WORK}/kwplay-docked.png)
list(APPEND made "kwplay-docked.png=${WORK}/kwplay-docked.png")
# The same at a device scale of 2, as a 192 dpi display shows it.
run(${KWPLAY} ${SOURCE}/tools/examples/docked.dfm --screen 720x480 --scale 2
    --shot ${WORK}/kwplay-docked-2x.png)
list(APPEND made "kwplay-docked-2x.png=${WORK}/kwplay-docked-2x.png")
# The gallery: each script on the demo's form, each with INI files of its own.
file(GLOB scripts ${SOURCE}/docs/gallery/*.kws)
foreach(script IN LISTS scripts)
  get_filename_component(name ${script} NAME_WE)
  run(${KWPLAY} ${SOURCE}/demo/forms/main.dfm --script ${script} --ini-dir ${WORK}/ini-${name})
endforeach()
file(GLOB shots RELATIVE ${WORK}/gallery ${WORK}/gallery/*.png)
foreach(shot IN LISTS shots)
  list(APPEND made "gallery/${shot}=${WORK}/gallery/${shot}")
endforeach()

set(differ)
foreach(entry IN LISTS made)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 doc)
  list(GET pair 1 file)
  if(MODE STREQUAL "write")
    configure_file(${file} ${SOURCE}/docs/${doc} COPYONLY)
    message(STATUS "docs/${doc}")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${file} ${SOURCE}/docs/${doc}
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      list(APPEND differ "docs/${doc}")
    endif()
  endif()
endforeach()
# A committed gallery picture that no script makes any more is stale too.
file(GLOB committed RELATIVE ${SOURCE}/docs/gallery ${SOURCE}/docs/gallery/*.png)
foreach(shot IN LISTS committed)
  if(NOT shot IN_LIST shots)
    if(MODE STREQUAL "write")
      file(REMOVE ${SOURCE}/docs/gallery/${shot})
    else()
      list(APPEND differ "docs/gallery/${shot} (no script makes it)")
    endif()
  endif()
endforeach()
if(differ)
  string(REPLACE ";" "\n  " differ "${differ}")
  message(FATAL_ERROR "These screenshots differ from what the programs draw now:\n  ${differ}\n"
                      "Run ./run screenshots to draw them again, look at them, and commit docs/.")
endif()
