# Runs the program with a settings file of its own and checks what it reports.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/data")
file(WRITE "${WORK_DIR}/test.ini"
"[VXFiles]
DataPath=${WORK_DIR}/data
GraphPath=${WORK_DIR}/images

[Paths]
DriveRoot=${WORK_DIR}/drives

[DataSource razuzARU]
Driver=sqlite
Database=${WORK_DIR}/data/estoque.db
")
execute_process(COMMAND "${PROGRAM}" --settings "${WORK_DIR}/test.ini" settings
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit ${rc}: ${out}${err}")
endif()
foreach(expected
        "Utilitario duplicador de Estoque"
        "DataPath:      ${WORK_DIR}/data\\"
        "GraphPath:     ${WORK_DIR}/images\\"
        "Drive root:    ${WORK_DIR}/drives"
        "razuzARU (sqlite)")
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "missing '${expected}' in:\n${out}")
    endif()
endforeach()
execute_process(COMMAND "${PROGRAM}" --version OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "utilestduplica [0-9]+\\.[0-9]+")
    message(FATAL_ERROR "--version: ${rc} ${out}")
endif()
