# Writes OUT, a C++ source holding each reviewed list of IN_DIR as a string, so the generator and the
# level check carry the lists that were reviewed without reading files at run time.
set(_text "// Generated from tools/levelgen/data by EmbedData.cmake; edit the lists there.\n#include <string_view>\n\nnamespace glwlevelgen::data {\n")
string(REPLACE "," ";" _names "${NAMES}")
foreach(_name ${_names})
  file(READ "${IN_DIR}/${_name}.txt" _content)
  string(MAKE_C_IDENTIFIER "${_name}" _id)
  string(APPEND _text "extern const std::string_view ${_id};\nconst std::string_view ${_id} = R\"glwdata(${_content})glwdata\";\n")
endforeach()
string(APPEND _text "}  // namespace glwlevelgen::data\n")
file(WRITE "${OUT}.tmp" "${_text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
