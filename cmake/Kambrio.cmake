# One static library per product folder, made from every .cpp in it.
set(KAMBRIO_LIBRARIES "")
function(kambrio_add_folder folder)
  if(folder STREQUAL "platform")
    # The window server's modules live in sub-folders; tools/ holds programs of their own;
    # the desktop presenter (backend/gtk3/) and the desktop web engine (web/webkit/) are
    # modules of their own (platform/deps.cmake), loaded when first needed.
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/platform/tools/|/platform/web/webkit/|/platform/backend/gtk3/")
  elseif(folder STREQUAL "script")
    # Mail sending and hand-off live in mail/.
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/mail/*.cpp)
  elseif(folder STREQUAL "displays")
    # The group's displays live in group/, the accounts' in account/.
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_SOURCE_DIR}/${folder}/group/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/account/*.cpp)
  elseif(folder STREQUAL "accountmodules")
    # Detail windows, their filters and saved selections live in detail/.
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_SOURCE_DIR}/${folder}/detail/*.cpp)
  elseif(folder STREQUAL "sync")
    # Station synchronisation, the online shop, the phone export, the business settings tabs and
    # the local-network service each live in a sub-folder.
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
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

# A module of the program (a library it loads when first needed, beside it): it shows
# only its entry point.
function(kambrio_module target file entry)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${file}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program)
  set(script ${CMAKE_BINARY_DIR}/${file}.map)
  file(WRITE ${script} "{ global: ${entry}; local: *; };\n")
  # Its own calls into the program are bound when it is loaded, so that one the program
  # lacks is told then, not met later; the libraries it needs bind theirs lazily.
  target_link_options(${target} PRIVATE -Wl,--version-script=${script} -Wl,-z,now)
  target_compile_options(${target} PRIVATE -fvisibility-inlines-hidden)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()

# A program that loads the modules shows them the platform layer (they take it from the
# program rather than keep copies of their own).
function(kambrio_exports_platform target)
  set(list ${CMAKE_SOURCE_DIR}/platform/backend/modules.dynlist)
  target_link_options(${target} PRIVATE -Wl,--dynamic-list=${list})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list})
endfunction()

# Each folder library links the folders it may include: those of the floors below it and,
# within its floor, those the floor's kind allows (the modules below it in their order; the
# folders of a floor that reach each other); nothing above. The table is the one
# scripts/check_floors keeps for includes, so the linker refuses what the include check
# would: a symbol taken from a floor or a module above is missing at link time.
function(kambrio_link_floors)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check_floors --links
                  OUTPUT_VARIABLE table RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "scripts/check_floors --links failed")
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_SOURCE_DIR}/scripts/check_floors)
  string(REPLACE "\n" ";" lines "${table}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([a-z]+)=(.*)$")
      set(folder ${CMAKE_MATCH_1})
      string(REPLACE " " ";" links_${folder} "${CMAKE_MATCH_2}")
      set(known_${folder} TRUE)
    endif()
  endforeach()
  foreach(library IN LISTS KAMBRIO_LIBRARIES)
    string(REGEX REPLACE "^kambrio_" "" folder ${library})
    if(NOT known_${folder})
      message(FATAL_ERROR "The folder ${folder} has no floor in scripts/check_floors")
    endif()
    foreach(under IN LISTS links_${folder})
      if(kambrio_${under} IN_LIST KAMBRIO_LIBRARIES)
        target_link_libraries(${library} PUBLIC kambrio_${under})
      endif()
    endforeach()
  endforeach()
endfunction()
