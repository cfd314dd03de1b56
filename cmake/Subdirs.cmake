# Adds every direct subfolder of the current source folder that has a CMakeLists.txt.
function(tonvera_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tonvera_test(NAME [QT_MAIN | OWN_MAIN] SOURCES... LIBS ...): one GoogleTest program, run
# offscreen under CTest. QT_MAIN gives it a main() that creates a QApplication first;
# OWN_MAIN leaves main() to its sources.
function(tonvera_test name)
  cmake_parse_arguments(T "QT_MAIN;OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  if(T_QT_MAIN)
    add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/qt_gtest_main.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Widgets GTest::gtest)
  elseif(T_OWN_MAIN)
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
  else()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE TONVERA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                             TONVERA_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens"
                                             TONVERA_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
