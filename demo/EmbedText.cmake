# Writes a C++ source holding a text file as one string view.
# Arguments: INPUT (the text file), OUTPUT (the source to write), SYMBOL (kw::demo::SYMBOL).
file(READ ${INPUT} text)
set(source "// Made by the build from ${INPUT}; edit that file instead.\n")
string(APPEND source "#include <string_view>\n\nnamespace kw::demo {\n")
string(APPEND source "extern const std::string_view ${SYMBOL};\n")
string(APPEND source "const std::string_view ${SYMBOL} = R\"kwtext(${text})kwtext\";\n")
string(APPEND source "} // namespace kw::demo\n")
# Rewrite only on a change, so a configure does not force a rebuild.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${source}")
