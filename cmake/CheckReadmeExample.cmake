# cmake -DREADME=README.md -DEXAMPLE=examples/minimal/main.cpp -P CheckReadmeExample.cmake
# Fails unless the README's first C++ block after "## A bar in code" is the example's
# source as it stands, so that the README shows code that is built and run.
file(READ ${README} readme)
file(READ ${EXAMPLE} example)
string(FIND "${readme}" "\n## A bar in code\n" section)
if(section EQUAL -1)
  message(FATAL_ERROR "${README} has no section \"A bar in code\"")
endif()
string(SUBSTRING "${readme}" ${section} -1 readme)
string(FIND "${readme}" "```cpp\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README}: no C++ block under \"A bar in code\"")
endif()
math(EXPR start "${start} + 7")
string(SUBSTRING "${readme}" ${start} -1 readme)
string(FIND "${readme}" "```\n" end)
string(SUBSTRING "${readme}" 0 ${end} block)
if(NOT block STREQUAL example)
  message(FATAL_ERROR "The C++ block under \"A bar in code\" in ${README} differs from ${EXAMPLE}; "
                      "copy the example's source into the README")
endif()
