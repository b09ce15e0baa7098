# Web access goes through libcurl (HTTP and HTTPS, certificates checked). It is loaded
# on first use, so that work that never goes on the network does not map it and its
# TLS and authentication libraries: only its headers at build time.
find_package(CURL REQUIRED)
get_target_property(curl_includes CURL::libcurl INTERFACE_INCLUDE_DIRECTORIES)
if(curl_includes)
  target_include_directories(kambrio_script PRIVATE ${curl_includes})
endif()
kambrio_soname(curl_soname ${CURL_LIBRARIES})
target_compile_definitions(kambrio_script PRIVATE KAMBRIO_CURL_LIBRARY="${curl_soname}")
target_link_libraries(kambrio_script PRIVATE ${CMAKE_DL_LIBS})
