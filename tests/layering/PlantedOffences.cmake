# Plants an upward include, a widget include in a widget-free library, a bare include and a library naming bench
# support in a small tree, and expects the layering check to fail naming each file and line (a benchmark naming its
# bench support passes): cmake -DCHECK=<CheckLayering.cmake> -DWORK=<dir> -DWIDGETS_DIR=<dir> -P this.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/src/CMakeLists.txt" "add_subdirectory(ptwutils/lib)\nadd_subdirectory(param)\nadd_subdirectory(config)\nadd_subdirectory(commonUI)\n")
file(WRITE "${WORK}/src/ptwutils/lib/Exception.h" "#pragma once\n")
file(WRITE "${WORK}/src/config/Scan.h" "#pragma once\n#include \"param/Param.h\"\n#include \"ptwutils/lib/Exception.h\"\n")
file(WRITE "${WORK}/src/param/Param.h" "#pragma once\n\n#include \"ptwutils/lib/Exception.h\"\n#include \"config/Scan.h\"\n")
file(WRITE "${WORK}/src/param/Model.cpp" "#include \"param/Param.h\"\n#include <QString>\n#include <QTreeView>\n")
file(WRITE "${WORK}/src/config/Probe.cpp" "#include \"Scan.h\"\n")
file(WRITE "${WORK}/src/commonUI/MessageBox.cpp" "#include \"config/Scan.h\"\n#include <QDialog>\n")
file(WRITE "${WORK}/tests/param/ParamTest.cpp" "#include \"param/Param.h\"\n#include \"config/Scan.h\"\n")
file(WRITE "${WORK}/bench/param/ParamBenchKit.h" "#pragma once\n#include \"param/Param.h\"\n")
file(WRITE "${WORK}/bench/param/ParamBench.cpp" "#include \"param/ParamBenchKit.h\"\n")
file(WRITE "${WORK}/src/param/Uses.cpp" "#include \"param/ParamBenchKit.h\"\n")
file(WRITE "${WORK}/QtWidgets/QTreeView" "")
file(WRITE "${WORK}/QtWidgets/QDialog" "")

execute_process(COMMAND "${CMAKE_COMMAND}" -DTOP=${WORK} -DWIDGETS_DIR=${WORK}/QtWidgets -P "${CHECK}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(rc EQUAL 0)
    message(FATAL_ERROR "The layering check passed a tree with planted offences:\n${all}")
endif()
set(expected
    "src/param/Param.h:4: param includes \"config/Scan.h\" of config, which is listed after it"
    "src/param/Model.cpp:3: widget-free library param includes the QtWidgets header <QTreeView>"
    "src/config/Probe.cpp:1: \"Scan.h\" is not named from src/ or tests/"
    "tests/param/ParamTest.cpp:2: param includes \"config/Scan.h\" of config, which is listed after it"
    "src/param/Uses.cpp:1: only a benchmark may include the bench header \"param/ParamBenchKit.h\""
    "Layering check: 5 offence(s)")
foreach(line IN LISTS expected)
    string(FIND "${all}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The layering check did not report: ${line}\nIt said:\n${all}")
    endif()
endforeach()
message("The layering check reported every planted offence")
