# Runs the Windows torquel-cli under wine and the native one with the same
# arguments ("|" between them); their standard output and exit status must be
# the same, byte for byte.
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND wine ${WINDOWS_CLI} ${arguments}
                OUTPUT_VARIABLE windows_out RESULT_VARIABLE windows_status ERROR_QUIET)
execute_process(COMMAND ${REFERENCE_CLI} ${arguments}
                OUTPUT_VARIABLE native_out RESULT_VARIABLE native_status ERROR_QUIET)
if(NOT windows_status STREQUAL native_status)
    message(FATAL_ERROR "exit status ${windows_status} under wine, ${native_status} natively")
endif()
if(NOT windows_out STREQUAL native_out)
    string(REPLACE "\r" "<CR>" windows_shown "${windows_out}")
    string(REPLACE "\r" "<CR>" native_shown "${native_out}")
    message(FATAL_ERROR "different output\n--- wine:\n${windows_shown}\n--- native:\n${native_shown}")
endif()
string(LENGTH "${native_out}" bytes)
message(STATUS "the same ${bytes} bytes and exit status ${native_status}")
