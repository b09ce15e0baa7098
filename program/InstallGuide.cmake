# Installs the user guide (docs/guide) as the program's help book: its pages in
# Documentation/html/documentation, where the main window's documentation row shows them,
# and its index one folder up, where the help viewer looks, each target taking the
# sub-folder before it.
#   cmake -DGUIDE=docs/guide -DHTML=.../Documentation/html -P InstallGuide.cmake
file(REMOVE_RECURSE ${HTML}/documentation)
file(COPY ${GUIDE}/ DESTINATION ${HTML}/documentation PATTERN "index-aide.txt" EXCLUDE)
file(STRINGS ${GUIDE}/index-aide.txt lines ENCODING UTF-8)
set(out "")
foreach(line IN LISTS lines)
  if(line MATCHES "^(page|anchor) ([^ ]+) (.+)$")
    string(APPEND out "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} documentation/${CMAKE_MATCH_3}\n")
  elseif(line MATCHES "^keyword ([^ ]+) (.+)$")
    string(APPEND out "keyword documentation/${CMAKE_MATCH_1} ${CMAKE_MATCH_2}\n")
  else()
    string(APPEND out "${line}\n")
  endif()
endforeach()
file(WRITE ${HTML}/index-aide.txt "${out}")
