# Two damaged copies of the meanings asset, each of which the level check must refuse, naming the word:
# one without its last word (the words count lowered to match), one that gives the first grid word of
# level 1 no meaning.
file(MAKE_DIRECTORY ${WORK})
file(READ ${ASSET} text)

function(expect_refusal name content expected)
  file(WRITE ${WORK}/${name}.txt "${content}")
  execute_process(COMMAND ${TOOL} levels check --meanings ${WORK}/${name}.txt
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: the level check passed")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${name}: the level check did not say \"${expected}\": ${err}")
  endif()
endfunction()

string(REGEX MATCH "\nwords ([0-9]+)\n" _ "${text}")
math(EXPR fewer "${CMAKE_MATCH_1} - 1")
string(REGEX MATCH "\n([A-Z]+)\t[^\n]*\n$" _ "${text}")
set(last ${CMAKE_MATCH_1})
string(REGEX REPLACE "\n${last}\t[^\n]*\n$" "\n" missing "${text}")
string(REGEX REPLACE "\nwords [0-9]+\n" "\nwords ${fewer}\n" missing "${missing}")
expect_refusal(missing-word "${missing}" "${last} is not in the meanings file")

get_filename_component(assets ${ASSET} DIRECTORY)
file(READ ${assets}/../levels/level-0001.json level)
string(JSON grid GET "${level}" main 0)
string(REGEX REPLACE "\n${grid}\t([0-9]+)\t[0-9]+\t[0-9]+\t[a-z=]+\n" "\n${grid}\t\\1\t0\t-\t-\n" meaningless "${text}")
expect_refusal(grid-word-without-meaning "${meaningless}" "grid word ${grid} has no meaning")
message(STATUS "both damaged copies refused (${last} missing, ${grid} without a meaning)")
