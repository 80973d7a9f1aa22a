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

# Precompiled headers: the standard, Qt and Eigen headers that most units include are compiled once per build folder,
# by zor_pch, and every library, test and benchmark reuses that one header. Measured on a configuration batch: a
# quarter of its compile time (a third under the sanitizers), more than a header of each target's own would give
# back, as most test targets compile one batch. GCC and clang refuse a precompiled header made with a definition that
# the unit lacks, so zor_pch has only what all targets have (Qt Core's and the global definitions) and reaches the
# Gui, Xml and Eigen headers by their folders alone. It is made where the first library is, so that it gets the
# compile options of that folder (the fuzz build's sanitizers). Off with ZOR_UNITY_BUILD=OFF, so that a file
# compiled on its own shows what it fails to include.
option(ZOR_PRECOMPILED_HEADERS "Reuse one precompiled header of the standard, Qt and Eigen headers" ${ZOR_UNITY_BUILD})

set(ZOR_PCH_HEADERS
    <algorithm> <array> <atomic> <bitset> <cmath> <cstdint> <cstring> <functional> <limits> <memory> <optional>
    <stdexcept> <string> <type_traits> <utility> <vector>
    <Eigen/Core>
    <QByteArray> <QCoreApplication> <QDataStream> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
    <QMetaObject> <QMetaType> <QMutex> <QMutexLocker> <QObject> <QPair> <QPointF> <QPointer> <QSet>
    <QSharedPointer> <QString> <QStringList> <QThread> <QVariant> <QVector> <QtEndian> <QtGlobal>
    <QColor> <QPolygonF> <QVector3D>
    <QDomDocument> <QDomElement>)

# zor_pch_target(<name> [extra headers...]): an object library whose one unit makes the precompiled header.
function(zor_pch_target name)
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/ZorPch.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE Qt5::Core)
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt5::Gui,INTERFACE_INCLUDE_DIRECTORIES>
        $<TARGET_PROPERTY:Qt5::Xml,INTERFACE_INCLUDE_DIRECTORIES>
        $<TARGET_PROPERTY:Eigen3::Eigen,INTERFACE_INCLUDE_DIRECTORIES>)
    target_precompile_headers(${name} PRIVATE ${ZOR_PCH_HEADERS} ${ARGN})
endfunction()

function(zor_precompiled_header)
    if(NOT TARGET zor_pch)
        zor_pch_target(zor_pch)
    endif()
endfunction()

# The tests' own header also holds GoogleTest's and GoogleMock's, about a second of every test unit, and is made with
# the tests' optimisation level: GCC refuses a header made with another one.
function(zor_test_precompiled_header)
    if(NOT TARGET zor_pch_test)
        zor_pch_target(zor_pch_test <gtest/gtest.h> <gmock/gmock.h>)
        target_link_libraries(zor_pch_test PRIVATE GTest::gtest GTest::gmock)
        zor_test_optimisation(zor_pch_test)
    endif()
endfunction()

# A test's own code runs once per case and spends its time in the libraries, which keep the build type's
# optimisation; unoptimised, a test unit compiles in about half the time (a configuration test batch: 20.3 s at -O2,
# 10.9 s at -O0). ZOR_OPTIMIZE_TESTS=ON compiles the tests like the libraries.
option(ZOR_OPTIMIZE_TESTS "Compile the tests' own code with the build type's optimisation" OFF)
function(zor_test_optimisation target)
    if(NOT ZOR_OPTIMIZE_TESTS)
        target_compile_options(${target} PRIVATE -O0)
    endif()
endfunction()

# lld, or else gold, links a test executable in about 40 % of the CPU time of the default linker (measured on
# config_scan_tests: 5.3 s, gold 2.8 s, lld 2.0 s), and the tests and benchmarks are some seventy links.
include(CheckLinkerFlag)
foreach(zor_linker lld gold)
    check_linker_flag(CXX -fuse-ld=${zor_linker} ZOR_LINKER_${zor_linker})
    if(ZOR_LINKER_${zor_linker})
        add_link_options(-fuse-ld=${zor_linker})
        break()
    endif()
endforeach()

# zor_target_settings(<target> <batch size>): what every target of the project gets.
function(zor_target_settings target batch)
    if(ZOR_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    endif()
    if(ZOR_PRECOMPILED_HEADERS)
        zor_precompiled_header()
        target_precompile_headers(${target} REUSE_FROM zor_pch)
    endif()
endfunction()

function(zor_test_target_settings target)
    if(ZOR_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZOR_UNITY_BATCH_TEST})
    endif()
    zor_test_optimisation(${target})
    if(ZOR_PRECOMPILED_HEADERS)
        zor_test_precompiled_header()
        target_precompile_headers(${target} REUSE_FROM zor_pch_test)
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

# zor_vtk_autoinit(<target>): registers the VTK modules' object factories in a target that includes a VTK header,
# so that vtkRenderWindow and the text sources create their OpenGL and FreeType implementations.
function(zor_vtk_autoinit target)
    target_link_libraries(${target} PRIVATE ${VTK_LIBRARIES})
    vtk_module_autoinit(TARGETS ${target} MODULES ${VTK_LIBRARIES})
endfunction()

# zor_add_test(<target> SOURCES ... LIBS ... [GUI | DISPLAY] [VTK] [SERIAL] [PROCESS_PER_CASE]): a GoogleTest executable registered with
# CTest; SERIAL tests run while no other test runs (a click that finds its widget through the X server's stacking).
# GUI tests get a QApplication on the offscreen platform, the others a QCoreApplication. DISPLAY tests draw real
# windows on the xcb platform, on the X server of DISPLAY (scripts/test.sh starts Xvfb), and fail without one.
# VTK tests include VTK headers; a VTK DISPLAY test's main gives the QApplication VTK's OpenGL surface format.
# Each case is a test of its own, in its own process; with ZOR_CTEST_PER_SUITE=ON (CI) each suite of a test executable
# is one test instead, its cases run in one process: under the sanitizers the start of a process with all of Qt and VTK
# costs more than most cases, and there are thousands of cases. SERIAL executables, and those whose cases each need a
# fresh process (PROCESS_PER_CASE: what runs once per process), keep one test per case.
option(ZOR_CTEST_PER_SUITE "Register a test per GoogleTest suite, run in one process, instead of one per case" OFF)
function(zor_add_test target)
    cmake_parse_arguments(ARG "GUI;DISPLAY;VTK;SERIAL;PROCESS_PER_CASE" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    set(platform offscreen)
    if(ARG_DISPLAY AND ARG_VTK)
        target_link_libraries(${target} PRIVATE zor_testmain_vtkdisplay ${ARG_LIBS})
        set(platform xcb)
    elseif(ARG_DISPLAY)
        target_link_libraries(${target} PRIVATE zor_testmain_display ${ARG_LIBS})
        set(platform xcb)
    elseif(ARG_GUI)
        target_link_libraries(${target} PRIVATE zor_testmain_gui ${ARG_LIBS})
    else()
        target_link_libraries(${target} PRIVATE zor_testmain_core ${ARG_LIBS})
    endif()
    zor_test_target_settings(${target})
    if(ARG_VTK)
        zor_vtk_autoinit(${target})
    endif()
    set(serial FALSE)
    if(ARG_SERIAL)
        set(serial TRUE)
    endif()
    if(ZOR_CTEST_PER_SUITE AND NOT ARG_SERIAL AND NOT ARG_PROCESS_PER_CASE)
        # The suites are listed when CTest runs, as the cases are (cmake/ZorSuiteTests.cmake).
        set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
        file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/ZorSuiteTests.cmake\")
    zor_suite_tests(${target} \"$<TARGET_FILE:${target}>\" \"${CMAKE_CURRENT_BINARY_DIR}\" \"${base}_tests.cmake\" ${platform})
    include(\"${base}_tests.cmake\")
else()
    add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
    else()
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform}" TIMEOUT 120 RUN_SERIAL ${serial})
    endif()
endfunction()

# zor_add_bench(<target> SOURCES ... LIBS ... [VTK]): a Google Benchmark executable (not run by CTest).
function(zor_add_bench target)
    cmake_parse_arguments(ARG "VTK" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_LIBS})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
    zor_target_settings(${target} ${ZOR_UNITY_BATCH_TEST})
    if(ARG_VTK)
        zor_vtk_autoinit(${target})
    endif()
endfunction()
