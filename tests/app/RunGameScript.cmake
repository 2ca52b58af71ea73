# Plays a script through the game executable on a fresh data folder:
#   cmake -DGAME=<glyphwell> -DSCRIPT=<file> -DDATA=<folder> "-DARGS=--headless;--level;5" -P RunGameScript.cmake
# Fails with the game's own output when the script does not pass.
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${GAME}" ${ARGS} --script "${SCRIPT}" --data-dir "${DATA}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the script failed (${result}):\n${out}${err}")
endif()
