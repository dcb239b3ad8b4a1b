# Runs PROGRAM (on IMAGE, when given) and fails unless it succeeds and, when EXPECTED is given, prints the
# text of that file.
execute_process(COMMAND ${PROGRAM} ${IMAGE} OUTPUT_VARIABLE printed RESULT_VARIABLE result)
set(expected "")
if(EXPECTED)
    file(READ ${EXPECTED} expected)
endif()
if(NOT result EQUAL 0 OR (EXPECTED AND NOT printed STREQUAL expected))
    message(FATAL_ERROR "exit status ${result}; printed:\n${printed}\nexpected:\n${expected}")
endif()
