# Runs pushtally-check once and compares it with its reference.
#   CHECKER  the program          ARGS   its arguments, separated by "|"
#   STATUS   the exit status      INPUT  a file for standard input (optional)
#   REF      the reference: standard output for status 0 and 1, standard error for status 2
#   ERROR_REF  standard error's reference where REF is standard output's at any status
#            (optional)
#   OUT      where the actual output is kept, to compare or to update the reference from
# Without ERROR_REF the other stream must stay empty: a report goes to standard output, a failure
# to standard error, never both.
cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" args "${ARGS}")
if(NOT INPUT)
    set(INPUT /dev/null)
endif()
execute_process(COMMAND ${CHECKER} ${args}
    INPUT_FILE ${INPUT}
    OUTPUT_FILE ${OUT}.stdout
    ERROR_FILE ${OUT}.stderr
    RESULT_VARIABLE status)

if(ERROR_REF)
    set(compared ${OUT}.stdout)
    set(silent "")
elseif(STATUS EQUAL 2)
    set(compared ${OUT}.stderr)
    set(silent ${OUT}.stdout)
else()
    set(compared ${OUT}.stdout)
    set(silent ${OUT}.stderr)
endif()

set(faults "")
if(NOT status STREQUAL STATUS)
    string(APPEND faults "exit status ${status}, expected ${STATUS}\n")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${compared} ${REF}
    RESULT_VARIABLE differs)
if(differs)
    string(APPEND faults "${compared} differs from ${REF}\n")
endif()
if(ERROR_REF)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}.stderr ${ERROR_REF}
        RESULT_VARIABLE errorsDiffer)
    if(errorsDiffer)
        string(APPEND faults "${OUT}.stderr differs from ${ERROR_REF}\n")
    endif()
else()
    file(SIZE ${silent} silentSize)
    if(silentSize GREATER 0)
        file(READ ${silent} silentText)
        string(APPEND faults "${silent} is not empty:\n${silentText}\n")
    endif()
endif()
if(faults)
    message(FATAL_ERROR "pushtally-check ${args}\n${faults}")
endif()
