# Writes OUT.sok, a collection whose first section is the slowest a replay can take (32,766
# letters of walking to and fro in a corridor, each in the wrong case and corrected) and whose
# other sections take no time, and runs CHECKER --correct on it with one thread and with two.
# The second thread checks every short section while the first still replays the long one, so a
# report in the order the checks end would put the long section last: the two reports must be
# the same, the long section first.
cmake_policy(VERSION 3.25)
string(REPEAT "RL" 16383 letters)
set(shortSections "")
foreach(n RANGE 1 8)
    string(APPEND shortSections "Push ${n}\nrrR\n\nWall ${n}\nu\n\n")
endforeach()
file(WRITE ${OUT}.sok
    "Long corridor\n\n#######\n#@  $.#\n#######\n\nTo and fro\n${letters}\n\n${shortSections}"
    "Second corridor\n\n#######\n#@  $.#\n#######\n\nPush\nrrR\n")

foreach(jobs 1 2)
    execute_process(COMMAND ${CHECKER} --correct -j ${jobs} ${OUT}.sok
        OUTPUT_VARIABLE report${jobs} ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 1 OR NOT errors STREQUAL "")
        message(FATAL_ERROR "-j ${jobs}: exit status ${status}, expected 1\n${errors}")
    endif()
endforeach()
string(REGEX MATCH "\n1 Long corridor +1 To and fro +YES +NO +NO +32766 " first "${report2}")
if(NOT first)
    message(FATAL_ERROR "-j 2 does not report the long section first:\n${report2}")
endif()
if(NOT report1 STREQUAL report2)
    message(FATAL_ERROR "-j 2 reports otherwise than -j 1:\n${report2}")
endif()
