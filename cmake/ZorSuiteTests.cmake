# Run by CTest (ZOR_CTEST_PER_SUITE=ON): registers one test per GoogleTest suite of an executable, which runs the
# suite's cases in one process. The list of suites is renewed whenever the executable is newer than it.
# A test is named <executable>:<suite> (a suite may be spread over several executables).
# zor_suite_tests(<target> <executable> <working folder> <tests file> <platform>), then include(<tests file>).
function(zor_suite_tests target executable folder tests_file platform)
    if(EXISTS "${tests_file}" AND NOT "${executable}" IS_NEWER_THAN "${tests_file}")
        return()
    endif()
    execute_process(COMMAND "${executable}" --gtest_list_tests TIMEOUT 60 OUTPUT_VARIABLE output
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${executable} --gtest_list_tests failed (${result}):\n${output}")
    endif()
    string(REPLACE ";" "\\;" output "${output}")
    string(REPLACE "\n" ";" output "${output}")
    set(suites "")
    foreach(line IN LISTS output)
        if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
            set(suite "${CMAKE_MATCH_1}")
            list(APPEND suites "${suite}")
            set(cases_${suite} 0)
        elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
            math(EXPR cases_${suite} "${cases_${suite}} + 1")
        endif()
    endforeach()
    set(script "")
    foreach(suite IN LISTS suites)
        # A case may take up to 120 s, as when each runs on its own; a suite that hangs still ends within 10 min.
        math(EXPR timeout "120 * ${cases_${suite}}")
        if(timeout GREATER 600)
            set(timeout 600)
        endif()
        set(name "[==[${target}:${suite}]==]")
        string(APPEND script "add_test(${name} [==[${executable}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY [==[${folder}]==] "
            "ENVIRONMENT QT_QPA_PLATFORM=${platform} TIMEOUT ${timeout})\n")
    endforeach()
    file(WRITE "${tests_file}" "${script}")
endfunction()
