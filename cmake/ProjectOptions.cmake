# Warnings as errors on our own code; third-party headers come in as system includes.
function(dz_project_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  target_compile_definitions(${target} PRIVATE
    POINTERHOLDER_TRANSITION=4
    DZ_DEFAULT_API_HOST="${DZ_DEFAULT_API_HOST}"
    DZ_UPDATE_BASE_URL="${DZ_UPDATE_BASE_URL}")
endfunction()

# A plain static library of our own from every .cpp in the calling folder (not recursive).
#   dz_add_library(<name> [LIBS <targets...>])
function(dz_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  dz_project_options(${name})
endfunction()

# A test executable registered with ctest.
#   dz_add_test(<name> SOURCES <files...> LIBS <targets...>)
# Tests run with the offscreen platform and a per-test timeout.
function(dz_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  dz_project_options(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # no_proxy: the release server is asked through the system proxy, and the fakes on 127.0.0.1
  # are never behind one.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DZ_SOURCE_DIR=${PROJECT_SOURCE_DIR};no_proxy=127.0.0.1")
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/QmlModules.cmake)
