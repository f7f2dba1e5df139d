# Runs pushtally-check --json on the pairs of the shared data (DATA) and checks each verdict
# against the pair's row of index.tsv: a solution within the replay's 32,766 letters solves its
# level with every letter counted; a longer one ends "Valid" NO at position 32,767. The pairs are
# dealt round to SHARDS tests and this one takes those numbered SHARD (from 0), so that the
# sweep, minutes long under the sanitizers, runs side by side with ctest -j.
cmake_policy(VERSION 3.25)
if(NOT EXISTS ${DATA}/index.tsv)
    message("SKIPPED: no shared data at ${DATA}")
    return()
endif()

set(longestReplay 32766)

# The licence column holds semicolons, which CMake would take for list separators.
file(READ ${DATA}/index.tsv index)
string(REPLACE ";" "," index "${index}")
string(REPLACE "\n" ";" rows "${index}")
list(POP_FRONT rows)

set(faults "")
set(checked 0)
set(number -1)
foreach(row IN LISTS rows)
    if(row STREQUAL "")
        continue()
    endif()
    math(EXPR number "${number} + 1")
    math(EXPR shard "${number} % ${SHARDS}")
    if(NOT shard EQUAL SHARD)
        continue()
    endif()
    string(REPLACE "\t" ";" columns "${row}")
    list(GET columns 0 name)
    list(GET columns 1 height)
    list(GET columns 2 width)
    list(GET columns 3 boxes)
    list(GET columns 4 letters)
    list(GET columns 5 pushes)

    execute_process(COMMAND ${CHECKER} --json ${DATA}/pairs/${name}.xsb ${DATA}/pairs/${name}.lurd
        OUTPUT_VARIABLE report RESULT_VARIABLE status)
    math(EXPR checked "${checked} + 1")

    set(expected "level.valid=ON level.height=${height} level.width=${width} level.boxes=${boxes}")
    set(actual "")
    foreach(path level.valid level.height level.width level.boxes)
        string(REPLACE "." ";" keys ${path})
        string(JSON value ERROR_VARIABLE jsonError GET "${report}" ${keys})
        string(APPEND actual " ${path}=${value}")
    endforeach()
    string(JSON valid ERROR_VARIABLE jsonError GET "${report}" solution valid)
    string(JSON solved ERROR_VARIABLE jsonError GET "${report}" solution map_solved)
    string(JSON moves ERROR_VARIABLE jsonError GET "${report}" solution moves)
    string(JSON unused ERROR_VARIABLE jsonError GET "${report}" solution unused_moves)
    string(JSON replayedPushes ERROR_VARIABLE jsonError GET "${report}" solution pushes)
    string(JSON errors ERROR_VARIABLE jsonError GET "${report}" solution errors)
    string(JSON questions ERROR_VARIABLE jsonError LENGTH "${report}" questions)

    if(letters GREATER longestReplay)
        string(APPEND expected " status=1 valid=OFF moves=${longestReplay} errors=1 questions=0")
        string(APPEND actual " status=${status} valid=${valid} moves=${moves} errors=${errors}"
            " questions=${questions}")
    else()
        # A solution may solve its level before its last letter; the letters left are unused.
        math(EXPR counted "${moves} + ${unused}")
        string(APPEND expected " status=0 valid=ON solved=ON letters=${letters} errors=0"
            " questions=0")
        string(APPEND actual " status=${status} valid=${valid} solved=${solved}"
            " letters=${counted} errors=${errors} questions=${questions}")
        if(unused EQUAL 0)
            string(APPEND expected " pushes=${pushes}")
            string(APPEND actual " pushes=${replayedPushes}")
        endif()
    endif()
    string(STRIP "${actual}" actual)
    if(NOT actual STREQUAL expected)
        string(APPEND faults "${name}:\n  expected ${expected}\n  actual   ${actual}\n")
    endif()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "index.tsv in ${DATA} lists no pair for shard ${SHARD} of ${SHARDS}")
endif()
if(faults)
    message(FATAL_ERROR "pairs with unexpected verdicts:\n${faults}")
endif()
message("${checked} pairs checked")
