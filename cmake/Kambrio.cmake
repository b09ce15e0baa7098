# One static library per product folder, made from every .cpp in it.
set(KAMBRIO_LIBRARIES "")
function(kambrio_add_folder folder)
  if(folder STREQUAL "platform")
    # The window server's modules live in sub-folders; tools/ holds programs of their own;
    # web/webkit/ is a library of its own (platform/deps.cmake), built where WebKitGTK is.
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/platform/tools/|/platform/web/webkit/")
  elseif(folder STREQUAL "script")
    # Mail sending and hand-off live in mail/, scripted pages and their items in pages/.
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_SOURCE_DIR}/${folder}/mail/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/pages/*.cpp)
  elseif(folder STREQUAL "accountmodules")
    # Detail windows, their filters and saved selections live in detail/.
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_SOURCE_DIR}/${folder}/detail/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_library(kambrio_${folder} STATIC ${sources})
  target_include_directories(kambrio_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
  if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/deps.cmake)
    include(${CMAKE_SOURCE_DIR}/${folder}/deps.cmake)
  endif()
  set(KAMBRIO_LIBRARIES ${KAMBRIO_LIBRARIES} kambrio_${folder} PARENT_SCOPE)
endfunction()

# The run-time name of a shared library (its SONAME), for libraries loaded on first use.
function(kambrio_soname out library)
  get_filename_component(real ${library} REALPATH)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${real} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME +([^ \n]+)" found "${dump}")
  if(failed OR NOT found)
    message(FATAL_ERROR "No SONAME in ${library}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
