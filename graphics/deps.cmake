# Pages templates keep their text compressed (index.xml.gz): unpacked with zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(kambrio_graphics PRIVATE ZLIB::ZLIB)
# The pie draws its scene with GL calls of its own, through the software renderer's
# functions loaded with the first scene (platform/gl/PlatformGLFunctions.h): only the
# GL headers here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KAMBRIO_GRAPHICS_GL REQUIRED osmesa)
target_include_directories(kambrio_graphics PRIVATE ${KAMBRIO_GRAPHICS_GL_INCLUDE_DIRS})
