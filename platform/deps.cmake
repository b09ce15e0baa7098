target_compile_definitions(kambrio_platform PRIVATE
  KAMBRIO_DEFAULT_RESOURCE_FILE="${CMAKE_BINARY_DIR}/resources/Kambrio.rsrc")
# The localized order of names goes through ICU's French collator, loaded on the first
# comparison (libicui18n is large): only its headers at build time.
find_package(ICU REQUIRED COMPONENTS uc i18n)
target_link_libraries(kambrio_platform PUBLIC ICU::uc)
get_target_property(icu_i18n_path ICU::i18n IMPORTED_LOCATION)
kambrio_soname(icu_i18n_soname ${icu_i18n_path})
target_compile_definitions(kambrio_platform PRIVATE KAMBRIO_ICU_I18N_LIBRARY="${icu_i18n_soname}")
# Drawing and text (cairo, pango), images (gdk-pixbuf), PDF reading (poppler) and the
# program's own font set (fontconfig, resources/fonts/fonts.conf with its cache in the build folder).
find_package(PkgConfig REQUIRED)
pkg_check_modules(KAMBRIO_GFX REQUIRED IMPORTED_TARGET
  cairo cairo-pdf pangocairo gdk-pixbuf-2.0 fontconfig)
# They are not linked but loaded with the first call into them (they and what they bring
# are most of what a start would map): the program calls them through stubs made from
# platform/gfx/drawing_functions.txt (cmake/lazy_stubs.py; x86-64), and
# platform/gfx/PlatformDrawingLibraries.cpp loads them by their run-time names.
target_include_directories(kambrio_platform PRIVATE ${KAMBRIO_GFX_INCLUDE_DIRS})
set(drawing_sonames "")
foreach(library ${KAMBRIO_GFX_LINK_LIBRARIES})
  kambrio_soname(soname ${library})
  list(APPEND drawing_sonames ${soname})
endforeach()
list(JOIN drawing_sonames ":" drawing_sonames)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/gfx/PlatformDrawingLibraries.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "KAMBRIO_DRAWING_LIBRARIES=\"${drawing_sonames}\"")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(drawing_stubs ${CMAKE_BINARY_DIR}/generated/DrawingStubs.cpp)
add_custom_command(OUTPUT ${drawing_stubs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/lazy_stubs.py
          ${CMAKE_SOURCE_DIR}/platform/gfx/drawing_functions.txt ${drawing_stubs} kmb_drawing
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/lazy_stubs.py ${CMAKE_SOURCE_DIR}/platform/gfx/drawing_functions.txt
  VERBATIM)
target_sources(kambrio_platform PRIVATE ${drawing_stubs})
set_source_files_properties(${drawing_stubs} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# poppler is loaded on the first PDF (it and what it needs are large): headers only here.
pkg_check_modules(KAMBRIO_POPPLER REQUIRED poppler-glib)
target_include_directories(kambrio_platform PRIVATE ${KAMBRIO_POPPLER_INCLUDE_DIRS})
find_library(KAMBRIO_POPPLER_PATH NAMES ${KAMBRIO_POPPLER_LIBRARIES} HINTS ${KAMBRIO_POPPLER_LIBRARY_DIRS} REQUIRED)
kambrio_soname(poppler_soname ${KAMBRIO_POPPLER_PATH})
target_compile_definitions(kambrio_platform PRIVATE KAMBRIO_POPPLER_LIBRARY="${poppler_soname}")
target_link_libraries(kambrio_platform PRIVATE ${CMAKE_DL_LIBS})
set(KAMBRIO_FONT_CACHE ${CMAKE_BINARY_DIR}/fontcache)
configure_file(${CMAKE_SOURCE_DIR}/resources/fonts/fonts.conf ${CMAKE_BINARY_DIR}/fonts/fonts.conf @ONLY)
target_compile_definitions(kambrio_platform PRIVATE
  KAMBRIO_FONTS_CONF="${CMAKE_BINARY_DIR}/fonts/fonts.conf")
# The user's preferences are a property-list file (libplist).
pkg_check_modules(KAMBRIO_PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
target_link_libraries(kambrio_platform PRIVATE PkgConfig::KAMBRIO_PLIST)
# Off-screen GL (platform/gl): the software renderer, loaded with the first GL scene (it
# brings a whole compiler with it): only its headers at build time.
pkg_check_modules(KAMBRIO_GL REQUIRED IMPORTED_TARGET osmesa glu)
target_include_directories(kambrio_platform PRIVATE ${KAMBRIO_GL_INCLUDE_DIRS})
find_library(KAMBRIO_OSMESA_PATH NAMES OSMesa HINTS ${KAMBRIO_GL_LIBRARY_DIRS} REQUIRED)
kambrio_soname(osmesa_soname ${KAMBRIO_OSMESA_PATH})
target_compile_definitions(kambrio_platform PRIVATE KAMBRIO_OSMESA_LIBRARY="${osmesa_soname}")
# The desktop presenter (platform/backend/gtk3: GTK 3 windows, input methods, the
# clipboard, the file chooser and the accessibility bridge through ATK) and the desktop's
# web engine (WebKitGTK 4.1, where it is installed) are modules of their own beside the
# program, kambrio-desktop.so and kambrio-webkit.so, loaded when a display is wanted and
# when the first web view is made (platform/backend/PlatformDesktopModule.h). Their code is
# also an object library that the tests of the presenter link directly. The modules
# take the platform's code from the program that loads them (which exports it): a copy
# of their own would keep singletons of its own.
pkg_check_modules(KAMBRIO_GTK REQUIRED IMPORTED_TARGET gtk+-3.0 atk)
file(GLOB gtk_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/backend/gtk3/*.cpp)
list(FILTER gtk_sources EXCLUDE REGEX "/PlatformGtkModule.cpp$")
add_library(kambrio_platform_gtk OBJECT ${gtk_sources})
target_include_directories(kambrio_platform_gtk PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kambrio_platform_gtk PUBLIC PkgConfig::KAMBRIO_GTK)
# Our copies of the standard library's inline functions stay inside the module: exported,
# they would stand in for those of the libraries loaded after it.
target_compile_options(kambrio_platform_gtk PRIVATE -fvisibility-inlines-hidden)
set_target_properties(kambrio_platform_gtk PROPERTIES POSITION_INDEPENDENT_CODE ON)
set(KAMBRIO_MODULE_DIR ${CMAKE_BINARY_DIR}/program)
target_compile_definitions(kambrio_platform PRIVATE KAMBRIO_MODULE_BUILD_DIR="${KAMBRIO_MODULE_DIR}")
add_library(kambrio_desktop MODULE ${CMAKE_SOURCE_DIR}/platform/backend/gtk3/PlatformGtkModule.cpp)
target_link_libraries(kambrio_desktop PRIVATE kambrio_platform_gtk)
kambrio_module(kambrio_desktop kambrio-desktop KambrioDesktopModule)
pkg_check_modules(KAMBRIO_WEBKIT IMPORTED_TARGET webkit2gtk-4.1)
if(KAMBRIO_WEBKIT_FOUND)
  add_library(kambrio_platform_webkit OBJECT ${CMAKE_SOURCE_DIR}/platform/web/webkit/PlatformWebKitEngine.cpp)
  target_include_directories(kambrio_platform_webkit PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(kambrio_platform_webkit PUBLIC PkgConfig::KAMBRIO_WEBKIT)
  # As above; exported, they would besides stand in for the engine's own (built without
  # type information), and a sanitized build would check the engine's objects through them.
  target_compile_options(kambrio_platform_webkit PUBLIC -fvisibility-inlines-hidden)
  set_target_properties(kambrio_platform_webkit PROPERTIES POSITION_INDEPENDENT_CODE ON)
  add_library(kambrio_webkit MODULE ${CMAKE_SOURCE_DIR}/platform/web/webkit/PlatformWebKitModule.cpp)
  target_link_libraries(kambrio_webkit PRIVATE kambrio_platform_webkit)
  kambrio_module(kambrio_webkit kambrio-webkit KambrioWebKitModule)
  target_compile_definitions(kambrio_desktop PRIVATE KAMBRIO_HAVE_WEBKIT=1)
  add_dependencies(kambrio_desktop kambrio_webkit)
endif()
# The desktop's secret store (libsecret) is loaded with the first secret kept or read:
# only its headers at build time; without them the program keeps no secret there.
pkg_check_modules(KAMBRIO_LIBSECRET libsecret-1)
find_library(KAMBRIO_LIBSECRET_PATH secret-1 HINTS ${KAMBRIO_LIBSECRET_LIBRARY_DIRS})
if(KAMBRIO_LIBSECRET_FOUND AND KAMBRIO_LIBSECRET_PATH)
  kambrio_soname(libsecret_soname ${KAMBRIO_LIBSECRET_PATH})
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/SecretStore.cpp APPEND PROPERTY
    INCLUDE_DIRECTORIES ${KAMBRIO_LIBSECRET_INCLUDE_DIRS})
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/SecretStore.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS KAMBRIO_HAVE_LIBSECRET KAMBRIO_LIBSECRET_LIBRARY="${libsecret_soname}")
else()
  message(STATUS "libsecret-1 not found: no secret is kept in the desktop's store")
endif()
# Services published and resolved on the local network go through the mDNS daemon's
# client library; built without it, publishing answers false. It is loaded when a service
# is first published or resolved (it brings the message bus and its own libraries): only
# its headers at build time.
pkg_check_modules(KAMBRIO_AVAHI IMPORTED_TARGET avahi-client)
find_library(KAMBRIO_AVAHI_CLIENT_LIBRARY avahi-client HINTS ${KAMBRIO_AVAHI_LIBRARY_DIRS})
if(KAMBRIO_AVAHI_FOUND AND KAMBRIO_AVAHI_CLIENT_LIBRARY)
  kambrio_soname(avahi_soname ${KAMBRIO_AVAHI_CLIENT_LIBRARY})
  target_include_directories(kambrio_platform PRIVATE ${KAMBRIO_AVAHI_INCLUDE_DIRS})
  target_link_libraries(kambrio_platform PRIVATE ${CMAKE_DL_LIBS})
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/net/PlatformNetService.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS KAMBRIO_HAVE_AVAHI KAMBRIO_AVAHI_LIBRARY="${avahi_soname}")
else()
  message(STATUS "avahi-client not found: services are not published on the local network")
endif()
