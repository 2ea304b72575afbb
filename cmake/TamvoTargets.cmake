# tamvo_library(NAME <target> [DEPS <targets...>] [PKG <imported targets...>])
# One static library per folder: every .cpp of the calling folder, headers
# reached from the repository root ("base/RunLoop.h" via platform/, or
# "services/TamvoNetManager.h" via the root).
function(tamvo_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  endif()
  tamvo_precompile(${ARG_NAME} <nlohmann/json.hpp> <functional> <memory> <string> <vector>)
  tamvo_unity(${ARG_NAME})
endfunction()

# tamvo_test(NAME <target> DIR <folder under tests/> DEPS <targets...>)
# One test program per tested library; CTest runs each program as one test.
function(tamvo_test)
  # PARTS: test-name prefixes, each run as a test of its own (a long walk
  # split so that each part keeps within the time-out and parts run side by side).
  # BY_IDIOM: a long program run as two tests, its phone cases and the rest.
  cmake_parse_arguments(ARG "BY_IDIOM" "NAME;DIR" "DEPS;PARTS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # A test program's own code is mostly GoogleTest's macros: slow to optimise,
  # quick to run either way. The code under test keeps the build's level.
  target_compile_options(${ARG_NAME} PRIVATE $<$<CONFIG:Debug>:-O0>)
  tamvo_precompile(${ARG_NAME} <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp> <functional> <memory> <string>
                   <vector>)
  tamvo_unity(${ARG_NAME})
  set(tests ${ARG_NAME})
  if(ARG_PARTS)
    set(tests)
    foreach(part IN LISTS ARG_PARTS)
      add_test(NAME ${ARG_NAME}.${part} COMMAND ${ARG_NAME} --gtest_brief=1 --gtest_filter=*.${part}*)
      list(APPEND tests ${ARG_NAME}.${part})
    endforeach()
  elseif(ARG_BY_IDIOM)
    add_test(NAME ${ARG_NAME}.phone COMMAND ${ARG_NAME} --gtest_brief=1 --gtest_filter=*/phone)
    add_test(NAME ${ARG_NAME}.rest COMMAND ${ARG_NAME} --gtest_brief=1 --gtest_filter=-*/phone)
    set(tests ${ARG_NAME}.phone ${ARG_NAME}.rest)
  else()
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} --gtest_brief=1)
  endif()
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT "TAMVO_SOURCE_DIR=${PROJECT_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1"
    TIMEOUT 600)
endfunction()
