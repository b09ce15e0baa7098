# Runs the program on the sample's script with its listing kept in a log: the build
# stays quiet, and the log is shown only when the run fails.
execute_process(
  COMMAND ${KAMBRIO} --script ${SCRIPT} --files ${DIR}
  RESULT_VARIABLE result
  OUTPUT_FILE ${LOG}
  ERROR_FILE ${LOG})
if(NOT result EQUAL 0)
  file(READ ${LOG} output)
  message(FATAL_ERROR "Running ${SCRIPT} failed (${result}):\n${output}")
endif()
