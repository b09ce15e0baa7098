# Pages templates keep their text compressed (index.xml.gz): unpacked with zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(kambrio_graphics PRIVATE ZLIB::ZLIB)
