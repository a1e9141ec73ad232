# torquel-cli.exe end to end under wine: the same output bytes and exit status
# as the native build named by TORQUEL_REFERENCE_CLI, for every mode.
set(TORQUEL_REFERENCE_CLI "" CACHE FILEPATH
    "The native torquel-cli whose output the Windows one must equal, byte for byte")
if(NOT TORQUEL_REFERENCE_CLI)
    return()
endif()
set(pairs ${CMAKE_CURRENT_BINARY_DIR}/pairs.csv)
file(WRITE ${pairs} "label,sb0,chi0,df0,sb1,chi1,df1\nfirst,40,50,10,20,24,8\nbroken,40,x,10,20,24,8\n")
set(cases
    "worked_example|40|50|10|20|24|8"
    "saved_file_bytes|--crlf|40|50|10|20|24|8"
    "notes|--notes|Study 1|40|50|10|20|24|8"
    "rejected_entry|40|50|1.2.3|20|24|8"
    "negative_statistic|10|15|2|3|12|1"
    "zero_scaling|10|15|2|4|12|1"
    "compare|compare|ll=-2606,1.450,39|ll=-2583,1.546,47"
    "compare_json|compare|sb=40,50,10|sb=20,24,8|--format=json"
    "batch|batch|${pairs}"
    "version|--version")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" words "${case}")
    list(POP_FRONT words name)
    string(REPLACE ";" "|" arguments "${words}")
    add_test(NAME cli_same_bytes_${name}
        COMMAND ${CMAKE_COMMAND} -DWINDOWS_CLI=$<TARGET_FILE:torquel-cli>
                -DREFERENCE_CLI=${TORQUEL_REFERENCE_CLI} "-DARGUMENTS=${arguments}"
                -P ${CMAKE_CURRENT_SOURCE_DIR}/SameBytes.cmake)
endforeach()
