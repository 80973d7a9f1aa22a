# zor_add_library(<target> SOURCES ... LIBS ...): one library per source folder.
function(zor_add_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    # One include root: project headers are named by library path ("param/Param.h").
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# zor_add_test(<target> SOURCES ... LIBS ... [GUI]): a GoogleTest executable registered with CTest.
# GUI tests get a QApplication on the offscreen platform, the others a QCoreApplication.
function(zor_add_test target)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    if(ARG_GUI)
        target_link_libraries(${target} PRIVATE zor_testmain_gui ${ARG_LIBS})
    else()
        target_link_libraries(${target} PRIVATE zor_testmain_core ${ARG_LIBS})
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()

# zor_add_bench(<target> SOURCES ... LIBS ...): a Google Benchmark executable (not run by CTest).
function(zor_add_bench target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()
