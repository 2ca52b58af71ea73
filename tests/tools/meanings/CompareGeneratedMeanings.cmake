# Runs the meanings tool into OUT and compares the file with REFERENCE, byte for byte.
file(REMOVE ${OUT})
execute_process(COMMAND ${TOOL} meanings build --out ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "glyphwell-tool meanings build failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${REFERENCE} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "the meanings written from the levels differ from assets/dictionary/meanings.txt: "
                      "run build/glyphwell-tool meanings build and commit the file")
endif()
message(STATUS "${out}")
