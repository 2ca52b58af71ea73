# Plays scripts through the game executable one after the other on one data folder, fresh at the
# start, so the later ones see what the earlier runs stored (a restart between them):
#   cmake -DGAME=<glyphwell> "-DSCRIPTS=a.txt;b.txt" -DDATA=<folder> "-DARGS=--headless" -P RunScriptsInTurn.cmake
file(REMOVE_RECURSE "${DATA}")
foreach(script ${SCRIPTS})
  execute_process(COMMAND "${GAME}" ${ARGS} --script "${script}" --data-dir "${DATA}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${script} failed (${result}):\n${out}${err}")
  endif()
endforeach()
