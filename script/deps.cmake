# Web access goes through libcurl (HTTP and HTTPS, certificates checked).
find_package(CURL REQUIRED)
target_link_libraries(kambrio_script PRIVATE CURL::libcurl)
