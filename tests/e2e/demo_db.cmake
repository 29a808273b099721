# Runs the demo-db command twice with the same seed on fresh SQLite files and once more over
# the first file, and checks the exit codes, the counts it reports and that the same seed
# gives the same database.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/data")

function(write_settings ini database)
    file(WRITE "${ini}"
"[VXFiles]
DataPath=${WORK_DIR}/data
GraphPath=${WORK_DIR}/images

[Paths]
DriveRoot=${WORK_DIR}/drives

[DataSource demo]
Driver=sqlite
Database=${database}
")
endfunction()

# Runs the command on `database`; sets `summary_var` to the counts and checksum it reports.
function(run_demo database summary_var)
    write_settings("${WORK_DIR}/test.ini" "${database}")
    execute_process(COMMAND "${PROGRAM}" --settings "${WORK_DIR}/test.ini"
            demo-db --products 500 --seed 7 --datasource demo
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "demo-db on ${database}: exit ${rc}: ${out}${err}")
    endif()
    foreach(expected
            "Replacing the suite's tables of demo (SQLite file ${database})"
            "Products:       500\n"
            "Establishments: 5\n"
            "Depots:         20 (5 inactive)\n"
            "Stock rows:     "
            "Checksum:       "
            "Time:           ")
        string(FIND "${out}" "${expected}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "missing '${expected}' in:\n${out}")
        endif()
    endforeach()
    # The first line names the file, the last one the time.
    string(REGEX REPLACE "^Replacing[^\n]*\n" "" summary "${out}")
    string(REGEX REPLACE "Time: [^\n]*\n" "" summary "${summary}")
    set(${summary_var} "${summary}" PARENT_SCOPE)
endfunction()

run_demo("${WORK_DIR}/data/first.db" first)
run_demo("${WORK_DIR}/data/second.db" second)
if(NOT first STREQUAL second)
    message(FATAL_ERROR "the same seed gave different databases:\n${first}\n---\n${second}")
endif()
file(SIZE "${WORK_DIR}/data/first.db" first_size)
file(SIZE "${WORK_DIR}/data/second.db" second_size)
if(NOT first_size EQUAL second_size)
    message(FATAL_ERROR "file sizes differ: ${first_size} and ${second_size}")
endif()
string(REGEX MATCH "Stock rows: +([0-9]+)" _ "${first}")
if(CMAKE_MATCH_1 LESS 200 OR CMAKE_MATCH_1 GREATER 700)
    message(FATAL_ERROR "unlikely number of stock rows: ${CMAKE_MATCH_1}")
endif()

# Replacing an existing demo database gives the same one again.
run_demo("${WORK_DIR}/data/first.db" again)
if(NOT again STREQUAL second)
    message(FATAL_ERROR "replacing the database changed it:\n${again}\n---\n${second}")
endif()

# A bad product count is refused with a usage error, and nothing is created.
write_settings("${WORK_DIR}/test.ini" "${WORK_DIR}/data/bad.db")
execute_process(COMMAND "${PROGRAM}" --settings "${WORK_DIR}/test.ini"
        demo-db --products many --datasource demo
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--products" OR EXISTS "${WORK_DIR}/data/bad.db")
    message(FATAL_ERROR "--products many: exit ${rc}: ${out}${err}")
endif()
execute_process(COMMAND "${PROGRAM}" --settings "${WORK_DIR}/test.ini" no-such-command
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT err MATCHES "unknown command")
    message(FATAL_ERROR "unknown command: exit ${rc}: ${out}${err}")
endif()
