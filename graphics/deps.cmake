# Pages templates keep their text compressed (index.xml.gz): unpacked with zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(kambrio_graphics PRIVATE ZLIB::ZLIB)
# The pie draws its scene with GL calls of its own: the software renderer and GLU.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KAMBRIO_GRAPHICS_GL REQUIRED IMPORTED_TARGET osmesa glu)
target_link_libraries(kambrio_graphics PRIVATE PkgConfig::KAMBRIO_GRAPHICS_GL)
