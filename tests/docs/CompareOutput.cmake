# Runs PROGRAM on IMAGE and fails unless it prints the text of the file EXPECTED and succeeds.
execute_process(COMMAND ${PROGRAM} ${IMAGE} OUTPUT_VARIABLE printed RESULT_VARIABLE result)
file(READ ${EXPECTED} expected)
if(NOT result EQUAL 0 OR NOT printed STREQUAL expected)
    message(FATAL_ERROR "exit status ${result}; printed:\n${printed}\nexpected:\n${expected}")
endif()
