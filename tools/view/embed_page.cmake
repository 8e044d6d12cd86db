# Joins the page's sources into one HTML template and writes it out as a C++
# byte array, so that building scenario_tool needs no Node.
#   cmake -DPAGE=<folder of index.html> -DOUT=<file.cpp> -P embed_page.cmake
file(READ "${PAGE}/index.html" html)
file(READ "${PAGE}/stile.css" style)
file(READ "${PAGE}/pagina.js" code)
foreach(placeholder IN ITEMS "/*@STILE@*/" "/*@CODICE@*/")
  string(FIND "${html}" "${placeholder}" where)
  if(where EQUAL -1)
    message(FATAL_ERROR "index.html lacks ${placeholder}")
  endif()
endforeach()
string(REPLACE "/*@STILE@*/" "${style}" html "${html}")
string(REPLACE "/*@CODICE@*/" "${code}" html "${html}")
file(WRITE "${OUT}.html" "${html}")
file(READ "${OUT}.html" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.tmp"
  "// Made by embed_page.cmake from tools/view/pagina: do not edit.\n"
  "#include <cstddef>\n"
  "extern const unsigned char pagina_modello[];\n"
  "extern const std::size_t byte_pagina_modello;\n"
  "const unsigned char pagina_modello[] = {\n${bytes}0x00};\n"
  "const std::size_t byte_pagina_modello = sizeof pagina_modello - 1;\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
