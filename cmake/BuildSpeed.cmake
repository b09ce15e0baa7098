# How the targets are compiled, linked and run for speed, in one place: the options below
# apply to every target, the top CMakeLists.txt calls kambrio_speed_up_targets() once
# every target exists, and tests/CMakeLists.txt registers each test program's tests
# through kambrio_add_gtests().
#
# - Unity build: each product library's sources are compiled in batches, one translation
#   unit per batch. Most of a file's time went into the headers it shares with its
#   neighbours (their parsing, and the inline functions and templates that a Debug
#   build with the sanitizers emits again in every object); a batch pays for them once.
#   Line numbers and file names in warnings, debug information and sanitizer stacks stay
#   those of each source. The test programs' sources are batched too, with the sources
#   that read the same headers (a test source alone spent some two thirds of its time
#   in gtest's and the product's headers).
# - Line tables only as debug information (-g1): the sanitizers' stacks and a debugger's
#   backtrace keep their files, lines and inlined frames; variables and types are left
#   out (KAMBRIO_DEBUG_INFO=full for a session in the debugger). The test command leaves
#   them out of the tests' and the benches' own sources too (KAMBRIO_TEST_LINE_TABLES off,
#   a sixth of a test batch's time): a failed check names its file and line itself, and a
#   sanitizer's stack keeps the product's lines and the tests' function names.
# - mold as the linker of Debug builds where it is installed (scripts/deps.sh installs
#   it): every test program, bench and fuzzer links the whole product, and mold takes a
#   quarter of the default linker's time for it.

option(KAMBRIO_UNITY "Compile each target's sources in batches (unity build)" ON)
# The system's interpreter, found first here for the whole build: the checks' modules (GTK,
# accessibility and X bindings, vobject) come with the system's packages (scripts/deps.sh),
# and a version manager's shim in front of it takes a second of processor time at every start.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 COMPONENTS Interpreter)
set(KAMBRIO_UNITY_BATCH 16 CACHE STRING "Sources per batch of the unity build")
# Test sources meet in batches of up to 16: the names their sources define for themselves
# close most batches long before 8, and 16 leaves five test objects fewer. With the
# project's headers in the tests' precompiled header (below), the test programs' objects
# and that header (the script runner's apart, clang 14, Debug with the sanitizers) took
# 929 s of processor time (822.3 user, 106.3 system) against 1193 s (1056.4, 136.1) in
# batches of 8 with the test framework alone precompiled, one after the other on the
# same lightly loaded machine (under a heavy load the same compiles took 1338 s).
set(KAMBRIO_UNITY_TEST_BATCH 16 CACHE STRING "Test sources per batch of the unity build")
set(KAMBRIO_DEBUG_INFO "lines" CACHE STRING "Debug information of Debug builds: lines or full")
set_property(CACHE KAMBRIO_DEBUG_INFO PROPERTY STRINGS lines full)
option(KAMBRIO_TEST_LINE_TABLES "Debug information in the tests' and the benches' own sources" ON)
set(KAMBRIO_LINKER "" CACHE STRING "Linker given to -fuse-ld (empty: mold for Debug builds when installed, else the default)")

# Sources compiled on their own, outside the batches: they define macros of common names
# for the rest of the file, which would reach the next sources of a batch, or a class of
# their own under the name of a shared one; or they read the group's securities module,
# whose command names the account's securities module gives again. The shop's bench
# serves a URL in a string, which the grouping takes for a comment, hiding the names after it.
set(KAMBRIO_UNITY_ALONE
  tests/records/PropertyTables_test.cpp
  tests/records/SharedPropertyTables_test.cpp
  graphics/CPPictReader.cpp
  register/VUVModeChequierDialogs.cpp
  displays/group/VUVMainWindowGroupePortefeuilleDisplay.cpp
  tests/displays/GroupBudgetDisplays_test.cpp
  bench/bench_shop.cpp
)

if(KAMBRIO_DEBUG_INFO STREQUAL "lines")
  # Replaces CMake's -g of the Debug configuration.
  string(REPLACE "-g" "-g1" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  string(REPLACE "-g" "-g1" CMAKE_C_FLAGS_DEBUG "${CMAKE_C_FLAGS_DEBUG}")
endif()

if(KAMBRIO_LINKER STREQUAL "" AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=mold" KAMBRIO_LINKER_MOLD)
  if(KAMBRIO_LINKER_MOLD)
    set(KAMBRIO_LINKER mold)
  endif()
endif()
if(NOT KAMBRIO_LINKER STREQUAL "")
  add_link_options(-fuse-ld=${KAMBRIO_LINKER})
endif()
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  # A Debug program is linked at a fixed address: the loader has none of its own pointers
  # to relocate when it starts (a sanitized test program held half a million of them,
  # a quarter of its start), and thousands of test processes start.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()
if(KAMBRIO_LINKER STREQUAL "mold")
  # mold 1.10 packs relative relocations without marking the program's need of glibc's
  # support for them, and glibc then refuses to start it: no packing with mold (only
  # Debug builds take it by default, and their start-up is not what is measured).
  set(KAMBRIO_LINKER_RELR OFF)
endif()

# Every target made in a folder and the folders below it.
function(kambrio_targets_in out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kambrio_targets_in(below ${sub})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The headers every test program's, bench's or fuzz target's sources read first
# (GoogleTest's or Google Benchmark's, and the standard library's), precompiled once for
# all the test programs, once for all the benches and once for the fuzz program: they
# were a quarter of each test batch's time and of each bench's, read again by every one.
# The test programs' one also holds the project's headers that a third of their sources
# read (core/, records/, the account's and the group's basics, the tests' in-memory
# account: some 110 headers), chosen by cmake/unity_groups.py among those no test source
# can mind; each batch read them again before.
# The precompiled header is made by the library every test program links (every bench,
# every fuzz target), and reused with the programs' own definitions added.
option(KAMBRIO_PCH "Precompile the test framework's, the standard library's and the most read headers" ON)
set(KAMBRIO_PCH_STD <algorithm> <array> <cstdint> <cstring> <filesystem> <fstream> <functional> <map>
    <memory> <optional> <set> <sstream> <string> <string_view> <unordered_map> <vector>)

function(kambrio_precompile_headers targets test_headers)
  if(NOT KAMBRIO_PCH)
    return()
  endif()
  foreach(kind IN ITEMS tests bench fuzz)
    if(kind STREQUAL "tests")
      set(owner kambrio_test_main)
      set(headers <gtest/gtest.h> <gmock/gmock.h> ${KAMBRIO_PCH_STD} ${test_headers})
      set(pattern "^test_")
    elseif(kind STREQUAL "bench")
      set(owner kambrio_bench_support)
      set(headers <benchmark/benchmark.h> ${KAMBRIO_PCH_STD})
      set(pattern "^bench_")
    else()
      set(owner kambrio_fuzz_options)
      set(headers ${KAMBRIO_PCH_STD})
      set(pattern "^kambrio_fuzz$")
    endif()
    if(NOT TARGET ${owner})
      continue()
    endif()
    list(TRANSFORM headers PREPEND "${CMAKE_SOURCE_DIR}/" REGEX "^[^<]")
    list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
    list(TRANSFORM headers APPEND ">")
    target_precompile_headers(${owner} PRIVATE ${headers})
    # The header and every program reading it are compiled alike: with the threads'
    # support that GTK's flags bring to some of them.
    target_compile_options(${owner} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-pthread>)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # Without its time stamp the precompiled header is the same every time, and the
      # compiler cache can keep what is compiled with it.
      target_compile_options(${owner} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
    endif()
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(dir ${target} SOURCE_DIR)
      # (The benches' check, which only compiles them, is one library of objects.)
      if(type MATCHES "^(EXECUTABLE|OBJECT_LIBRARY)$" AND dir STREQUAL "${CMAKE_SOURCE_DIR}/${kind}" AND target MATCHES ${pattern})
        target_precompile_headers(${target} REUSE_FROM ${owner})
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-pthread>)
      endif()
    endforeach()
  endforeach()
endfunction()

# The product's sources that no fuzz target reaches, in a build that serves the tests and
# the fuzzers (KAMBRIO_FUZZ_WITH_TESTS): the fuzzers need the code they run optimised,
# and the rest, more than half of the product, compiles in a third of the time without.
# Every source keeps the fuzzer's coverage. fuzz/reached.txt lists the sources the fuzz
# targets reach (scripts/fuzz_reached.py makes it); with no list, everything is optimised.
function(kambrio_unoptimised_sources out)
  set(reached "")
  if(KAMBRIO_FUZZ_WITH_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/fuzz/reached.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/reached.txt)
    file(STRINGS ${CMAKE_SOURCE_DIR}/fuzz/reached.txt reached REGEX "^[^#]")
    list(TRANSFORM reached PREPEND ${CMAKE_SOURCE_DIR}/)
  endif()
  set(${out} "${reached}" PARENT_SCOPE)
endfunction()

# Batches of the unoptimised sources: they cannot be CMake's unity batches, whose options
# are the target's, so each is a file of its own that includes its sources, compiled at -O0.
function(kambrio_unoptimised_batch target group sources)
  set(file ${CMAKE_BINARY_DIR}/unoptimised/${group}.cxx)
  set(content "/* Compiled unoptimised: no fuzz target reaches these sources. */\n")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR}/unoptimised ${source})
    string(APPEND content "#include \"${relative}\"\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${content}")
  target_sources(${target} PRIVATE ${file})
  set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES GENERATED ON COMPILE_OPTIONS -O0)
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# Unoptimised sources outside every batch, each compiled at -O0 on its own.
function(kambrio_compile_unoptimised sources)
  if(sources)
    set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS -O0)
  endif()
endfunction()

function(kambrio_speed_up_targets)
  kambrio_targets_in(targets ${CMAKE_SOURCE_DIR})
  list(TRANSFORM KAMBRIO_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE alone)
  kambrio_unoptimised_sources(reached)
  set(unoptimised "")
  set(listing "")
  set(built "")
  set(built_tests "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    # The product's libraries (made in this folder) and the test programs with their
    # support (made in tests/, whatever function made them), whose sources are batched
    # by stricter rules (cmake/unity_groups.py).
    if(NOT KAMBRIO_TEST_LINE_TABLES AND (dir STREQUAL "${CMAKE_SOURCE_DIR}/tests" OR dir STREQUAL "${CMAKE_SOURCE_DIR}/bench"))
      target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-g0>)
    endif()
    if(dir STREQUAL CMAKE_SOURCE_DIR)
      set(kind product)
    elseif(dir STREQUAL "${CMAKE_SOURCE_DIR}/tests")
      set(kind tests)
      if(KAMBRIO_PCH AND (target MATCHES "^test_" OR target STREQUAL "kambrio_test_main"))
        # Compiled with the tests' precompiled header.
        set(kind tests_pch)
      endif()
      list(APPEND built_tests ${target})
    elseif(target STREQUAL "bench_check")
      # The benches' sources, compiled only (bench/CMakeLists.txt), are batched as the
      # tests' are: they lean on helpers of the same headers.
      set(kind tests)
    else()
      continue()
    endif()
    list(APPEND built ${target})
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${source})
        set(source ${dir}/${source})
      endif()
      set(batched_as ${target})
      string(FIND "${source}" "${CMAKE_SOURCE_DIR}/" in_checkout)
      string(FIND "${source}" "${CMAKE_BINARY_DIR}/" in_build)
      if(reached AND kind STREQUAL "product" AND source MATCHES "\\.cpp$" AND in_checkout EQUAL 0
         AND NOT in_build EQUAL 0 AND NOT source IN_LIST reached)
        # Batched apart from the target's optimised sources.
        set(batched_as ${target}_unoptimised)
        list(APPEND unoptimised ${source})
      endif()
      if(NOT source IN_LIST alone)
        string(APPEND listing "${dir}\t${batched_as}\t${source}\t${kind}\n")
      elseif(kind STREQUAL "tests_pch")
        # Outside the batches, but read after the precompiled header all the same.
        string(APPEND listing "${dir}\t${batched_as}\t${source}\t${kind}\talone\n")
      endif()
    endforeach()
  endforeach()
  if(NOT KAMBRIO_UNITY OR NOT Python3_Interpreter_FOUND)
    kambrio_precompile_headers("${targets}" "")
    kambrio_compile_unoptimised("${unoptimised}")
    return()
  endif()
  # The batches: sources that define the same name for themselves alone go to different
  # ones (cmake/unity_groups.py). After an edit gives two sources of a batch the same
  # such name (a "redefinition" in an unnamed namespace), running cmake again regroups.
  file(WRITE ${CMAKE_BINARY_DIR}/unity-sources.txt "${listing}")
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py ${KAMBRIO_UNITY_BATCH}
      ${KAMBRIO_UNITY_TEST_BATCH} ${CMAKE_SOURCE_DIR}
    INPUT_FILE ${CMAKE_BINARY_DIR}/unity-sources.txt OUTPUT_VARIABLE groups RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmake/unity_groups.py failed: ${failed}")
  endif()
  string(REPLACE "\n" ";" lines "${groups}")
  set(test_headers "")
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" parts "${line}")
    list(LENGTH parts count)
    if(count EQUAL 2)
      list(GET parts 1 header)
      list(APPEND test_headers ${header})
    elseif(count EQUAL 3)
      list(GET parts 0 dir)
      list(GET parts 1 source)
      list(GET parts 2 group)
      if(group MATCHES "^(.+)_unoptimised_[0-9]+$")
        list(APPEND unoptimised_groups ${group})
        set(unoptimised_target_${group} ${CMAKE_MATCH_1})
        list(APPEND unoptimised_${group} ${source})
      else()
        set_source_files_properties(${source} DIRECTORY ${dir} PROPERTIES UNITY_GROUP ${group})
      endif()
    endif()
  endforeach()
  kambrio_precompile_headers("${targets}" "${test_headers}")
  if(unoptimised_groups)
    list(REMOVE_DUPLICATES unoptimised_groups)
  endif()
  foreach(group IN LISTS unoptimised_groups)
    kambrio_unoptimised_batch(${unoptimised_target_${group}} ${group} "${unoptimised_${group}}")
    list(REMOVE_ITEM unoptimised ${unoptimised_${group}})
  endforeach()
  kambrio_compile_unoptimised("${unoptimised}")
  set_target_properties(${built} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  if(built_tests AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A test fixture in an unnamed namespace is the base of each of its tests' classes;
    # read through a batch, GCC takes the test source for a header and warns of it.
    foreach(target IN LISTS built_tests)
      target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endforeach()
  endif()
endfunction()

# A test program's GoogleTest tests under ctest. Started on its own, each test pays the
# start of a sanitized test program (some two seconds of processor time: its shared
# libraries relocated, its globals registered with AddressSanitizer) for a few
# milliseconds of work, and there are thousands of them. With KAMBRIO_TEST_EACH off (the
# test command, scripts/test.sh) a program's tests run in a few processes instead, as
# GoogleTest's shards: ctest names the shard, its output names each test that failed.
option(KAMBRIO_TEST_EACH "Register every GoogleTest test as a ctest test of its own" ON)
set(KAMBRIO_TEST_SOURCES_PER_SHARD 6 CACHE STRING "Test sources per shard when KAMBRIO_TEST_EACH is off")

function(kambrio_add_gtests target label)
  if(KAMBRIO_TEST_EACH)
    gtest_discover_tests(${target} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  math(EXPR shards "(${count} + ${KAMBRIO_TEST_SOURCES_PER_SHARD} - 1) / ${KAMBRIO_TEST_SOURCES_PER_SHARD}")
  foreach(index RANGE 1 ${shards})
    math(EXPR shard "${index} - 1")
    set(name ${label}.shard${index}of${shards})
    add_test(NAME ${name} COMMAND ${target})
    # The larger programs' shards start first.
    set_tests_properties(${name} PROPERTIES LABELS ${label} COST ${count}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()
