# Shared build helpers.

set(TW_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Qt headers that nearly every translation unit of a library pulls in.
set(TW_PCH_CORE <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
                <QtCore/QVariant> <QtCore/QObject> <QtCore/QDateTime> <QtCore/QFile>)
set(TW_PCH_WIDGETS ${TW_PCH_CORE} <QtWidgets/QWidget> <QtWidgets/QDialog>)

# tw_add_library(name [UI] SOURCES ... LIBS ...)
# A core library must not link QtWidgets; a UI library may.
function(tw_add_library name)
  cmake_parse_arguments(ARG "UI" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TW_WARNINGS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(ARG_UI)
    target_precompile_headers(${name} PRIVATE ${TW_PCH_WIDGETS})
  else()
    target_precompile_headers(${name} PRIVATE ${TW_PCH_CORE})
  endif()
endfunction()

# tw_add_test(name SOURCES ... LIBS ...)
# One QtTest executable, registered with CTest and run headless.
function(tw_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_compile_options(${name} PRIVATE ${TW_WARNINGS})
  target_link_libraries(${name} PRIVATE Qt6::Test tw_testsupport ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    TW_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TW_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared"
    TW_RUNTIME_DIR="${TW_RUNTIME_DIR}"
    TW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;LC_ALL=C.UTF-8"
    TIMEOUT 600)
endfunction()

# tw_add_bench(name SOURCES ... LIBS ...): built with the tree, never run by CTest.
function(tw_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  target_compile_options(${name} PRIVATE ${TW_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
