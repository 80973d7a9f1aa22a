# Unity builds: each target compiles its sources in batches, so the Qt, Eigen and GoogleTest headers are parsed once
# per batch instead of once per file. The batches stay small enough that a one-file change recompiles a few seconds'
# worth of sources. ZOR_UNITY_BUILD=OFF compiles file by file (to check that a file includes all it uses).
option(ZOR_UNITY_BUILD "Compile the sources of each target in batches (unity build)" ON)
# Measured: a configuration unit spends about four fifths of its compile time in the headers, so four sources per
# library batch already save more than half, and a one-file change recompiles four. A test unit changes less often.
# -DZOR_UNITY_BATCH_LIBRARY=0 (one batch per target) shows every clash of file-local names at once.
if(NOT DEFINED ZOR_UNITY_BATCH_LIBRARY)
    set(ZOR_UNITY_BATCH_LIBRARY 4)
endif()
if(NOT DEFINED ZOR_UNITY_BATCH_TEST)
    set(ZOR_UNITY_BATCH_TEST 8)
endif()

# zor_target_settings(<target> <batch size>): what every target of the project gets.
function(zor_target_settings target batch)
    if(ZOR_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    endif()
endfunction()

# zor_add_library(<target> SOURCES ... LIBS ...): one library per source folder.
function(zor_add_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    # One include root: project headers are named by library path ("param/Param.h").
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    zor_target_settings(${target} ${ZOR_UNITY_BATCH_LIBRARY})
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
    zor_target_settings(${target} ${ZOR_UNITY_BATCH_TEST})
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()

# zor_add_bench(<target> SOURCES ... LIBS ...): a Google Benchmark executable (not run by CTest).
function(zor_add_bench target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_LIBS})
    zor_target_settings(${target} ${ZOR_UNITY_BATCH_TEST})
endfunction()
