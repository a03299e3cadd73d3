# Shared compile settings and the "one folder, one library" rule: every .cpp under a
# layer's folder belongs to that layer's library, so adding a file needs no CMake edit.

function(bw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
  # GCC 12, optimizing, takes the inlined insides of libstdc++'s own std::string building
  # (operator+ and append of short texts, the memcpy into the short-string buffer) for reads and
  # writes out of bounds, where nothing reads or writes past anything: known false positives of
  # that version (the two string-operation warnings only in the optimized builds, where they come).
  # These warnings are off for GCC 12 only, so every other compiler still stops the build on a
  # real one.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds
                           "$<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow;-Wno-stringop-overread>")
  endif()
  if(BW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# With BW_UNITY on, a target's sources are compiled in batches: the files of one folder, up to
# BW_UNITY_BATCH at a time, in one translation unit. The files of a folder share one subsystem,
# so a new file regroups only its own folder. Names at file scope (anonymous namespaces, statics,
# using-declarations) are then shared within a batch: two files whose such names collide must
# rename one of them; where that is not wanted, the file goes into cmake/UnityAlone.cmake.
include(UnityAlone)
function(bw_unity target)
  if(NOT BW_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  set(folders)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    if(relative IN_LIST BW_UNITY_ALONE)
      continue()
    endif()
    get_filename_component(folder ${relative} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${BW_UNITY_BATCH}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP "${key}_${batch}")
  endforeach()
endfunction()

# Precompiled headers, parsed once per target: the standard library, nlohmann/json and fmt
# everywhere, the Qt headers most files use in the targets over Qt Widgets, GoogleTest in the test
# programs.
set(BW_PCH_STD <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
  <optional> <set> <string> <string_view> <utility> <variant> <vector> <nlohmann/json.hpp> <fmt/format.h>)
set(BW_PCH_QT <QApplication> <QFont> <QImage> <QMenu> <QPainter> <QPainterPath> <QScreen> <QString> <QWidget> <QWindow>)
function(bw_precompile target)
  cmake_parse_arguments(ARG "TEST" "" "DEPS" ${ARGN})
  set(headers ${BW_PCH_STD})
  if(ARG_DEPS MATCHES "Qt6::Widgets|ViewKit|Desktop|KettlemoorCore")
    list(APPEND headers ${BW_PCH_QT})
  endif()
  if(ARG_TEST)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# bw_layer(NAME dir [EXCLUDE regex] [DEPS ...]). With BW_SHARED_LAYERS on, each layer is a shared
# library: the sanitizer build's instrumentation makes every program that links the layers
# statically close to a gigabyte, and the test and benchmark programs would each carry a copy.
function(bw_layer name dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(kind STATIC)
  if(BW_SHARED_LAYERS)
    set(kind SHARED)
  endif()
  add_library(${name} ${kind} ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/Sources)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  bw_warnings(${name})
  bw_precompile(${name} DEPS ${ARG_DEPS})
  bw_unity(${name})
endfunction()

# bw_tests(NAME dir LABEL label DEPS ... [SHARDS n] [ALONE case...]): one GoogleTest program per
# test folder. Each case is a test of its own, unless BW_TEST_SHARDS is on: then the program runs
# as n tests, each running its share of the cases in one process, and every case named after
# ALONE (Suite.Case) runs on its own, away from the others.
# The environment every unit-test program runs in: off screen, and in Korean, the language the
# cases are written against, whatever language the machine's user speaks (the English cases run
# in a process of their own, Tests/CMakeLists.txt).
set(BW_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANGUAGE=ko;LANG=C.UTF-8;LC_ALL=;LC_MESSAGES=")
function(bw_tests name dir)
  cmake_parse_arguments(ARG "" "LABEL;SHARDS" "DEPS;ALONE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # The programs' shared main fails every case that leaves the program other than it found it,
  # comparing what the highest layer the program links holds for the whole process.
  set(state ${CMAKE_SOURCE_DIR}/Tests/Support/ProgramState)
  set(layer_readers ${state}/CoreProgram.cpp)
  if("KettlemoorCore" IN_LIST ARG_DEPS)
    set(layer_readers ${state}/KettlemoorProgram.cpp ${state}/KettlemoorReaders.cpp ${state}/PlatformReaders.cpp)
  elseif(ARG_DEPS MATCHES "(^|;)(Platform|PlatformQt|ViewKit|Desktop|KettlemoorEds)(;|$)")
    set(layer_readers ${state}/PlatformProgram.cpp ${state}/PlatformReaders.cpp)
  endif()
  add_executable(${name} ${sources} ${state}/TestMain.cpp ${state}/ProgramState.cpp ${state}/ProgramStateListener.cpp
    ${layer_readers})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/Tests ${CMAKE_SOURCE_DIR}/Sources)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    BW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" BW_BINARY_DIR="${CMAKE_BINARY_DIR}" BW_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/Fixtures")
  bw_warnings(${name})
  bw_precompile(${name} TEST DEPS ${ARG_DEPS})
  bw_unity(${name})
  if(NOT BW_TEST_SHARDS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_cases PROPERTIES LABELS ${ARG_LABEL})
    # The discovered cases get their environment once they are known: gtest_discover_tests
    # passes a property's list to them one item at a time, which would keep only its first.
    set(environment ${CMAKE_CURRENT_BINARY_DIR}/${name}-environment.cmake)
    file(CONFIGURE OUTPUT ${environment} CONTENT [==[
foreach(case IN LISTS @name@_cases)
  set_tests_properties(${case} PROPERTIES ENVIRONMENT "@BW_TEST_ENVIRONMENT@")
endforeach()
]==] @ONLY)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment})
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  set(others "*")
  if(ARG_ALONE)
    list(JOIN ARG_ALONE ":" alone)
    set(others "*-${alone}")
  endif()
  # The cases are dealt to the shards by their names hashed with GTEST_RANDOM_SEED, so each
  # shuffled run puts every case beside other neighbours (tools/run-test-shard.sh).
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    if(ARG_SHARDS EQUAL 1)
      add_test(NAME ${name}.shard${index} COMMAND ${name} --gtest_filter=${others})
    else()
      add_test(NAME ${name}.shard${index}
        COMMAND bash ${CMAKE_SOURCE_DIR}/tools/run-test-shard.sh ${ARG_SHARDS} ${index} $<TARGET_FILE:${name}> ${others})
    endif()
    set_tests_properties(${name}.shard${index} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${BW_TEST_ENVIRONMENT}")
  endforeach()
  foreach(case IN LISTS ARG_ALONE)
    add_test(NAME ${name}.${case} COMMAND ${name} --gtest_filter=${case})
    set_tests_properties(${name}.${case} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${BW_TEST_ENVIRONMENT}")
  endforeach()
endfunction()
