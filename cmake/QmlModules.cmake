# QML modules of our own: one static library per folder, its C++ (QML_ELEMENT / QML_SINGLETON
# types) globbed from the folder and its QML files from the folder's qml/ sub-folder. Every
# module is built into ${PROJECT_BINARY_DIR}/qml so that the QML tooling of one module finds the
# types of the modules it imports.
#
#   dz_add_qml_module(<target> URI <Dotted.Uri> [LIBS <targets...>] [RESOURCES <files...>]
#                     [DEPENDENCIES <module URIs...>])
#
# DEPENDENCIES name the QML modules whose types the module's C++ types derive from (QtQuick is
# always one), so that qmllint and the QML compiler resolve those base types.
#
# A file qml/Foo.qml is served as qrc:/<Uri as path>/Foo.qml; RESOURCES keep their path relative to
# the folder unless the caller sets QT_RESOURCE_ALIAS on them. A QML file must not share its name
# with a C++ type of the same module (name the view of a C++ `FooScreen` `FooScreenView.qml`).
function(dz_add_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "LIBS;RESOURCES;DEPENDENCIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")  # a folder's main.cpp is its program's entry
  file(GLOB qml_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/qml/*.qml)
  foreach(file IN LISTS qml_files)
    get_filename_component(alias ${file} NAME)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${alias})
  endforeach()

  qt_add_library(${target} STATIC ${sources})
  set(QT_QML_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml)
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    DEPENDENCIES QtQuick ${ARG_DEPENDENCIES}
    QML_FILES ${qml_files}
    RESOURCES ${ARG_RESOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick ${ARG_LIBS})
  dz_project_options(${target})
  # The generated plugin and registration sources are not ours: keep -Werror off them.
  target_compile_options(${target}plugin PRIVATE -Wno-error)
endfunction()

# Links the QML module plugins of the main program into an executable (the program, a screenshot
# tool or a Qt Quick Test); app/import_qml_plugins.h imports them.
#   dz_link_qml_plugins(<executable>)
function(dz_link_qml_plugins target)
  foreach(module dz_shell dz_app dz_records dz_qrcodes)
    target_link_libraries(${target} PRIVATE ${module} ${module}plugin)
  endforeach()
endfunction()

# A Qt Quick Test: the QML files tst_*.qml of QML_DIR run against the real C++ objects, with every
# QML module of ours linked in. SOURCES hold the main (QUICK_TEST_MAIN_WITH_SETUP); the setup
# object of tests/support/quick_test_setup.h makes a temporary working folder.
#   dz_add_quick_test(<name> QML_DIR <dir> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>])
function(dz_add_quick_test name)
  cmake_parse_arguments(ARG "" "QML_DIR;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  dz_add_test(${name}
    SOURCES ${ARG_SOURCES}
    LIBS dz_quick_test_support ${ARG_LIBS}
    TIMEOUT ${ARG_TIMEOUT})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_compile_definitions(${name} PRIVATE QUICK_TEST_SOURCE_DIR="${ARG_QML_DIR}")
endfunction()

# A program that saves pictures of screens as PNG files for a look by eye (run it under xvfb-run:
# the offscreen platform drops the Material shadows). Built with the tests, never run by ctest.
# With QUICK_TEST_DIR it is a Qt Quick Test main whose QML files in that folder take the pictures.
#   dz_add_screenshot_program(<name> SOURCES <files...> [QUICK_TEST_DIR <dir>] [LIBS <targets...>])
function(dz_add_screenshot_program name)
  cmake_parse_arguments(ARG "" "QUICK_TEST_DIR" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::QuickControls2 ${ARG_LIBS})
  if(ARG_QUICK_TEST_DIR)
    target_link_libraries(${name} PRIVATE dz_quick_test_support)
    target_compile_definitions(${name} PRIVATE QUICK_TEST_SOURCE_DIR="${ARG_QUICK_TEST_DIR}")
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    # A plain program: tests/support/screenshot_session.h gives it the working folder and window.
    target_sources(${name} PRIVATE
      ${PROJECT_SOURCE_DIR}/tests/support/screenshot_session.cpp
      ${PROJECT_SOURCE_DIR}/tests/support/screenshot_session.h)
    dz_link_qml_plugins(${name})
  endif()
  dz_project_options(${name})
endfunction()
