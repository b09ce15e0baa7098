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
target_link_libraries(kambrio_platform PRIVATE PkgConfig::KAMBRIO_GFX)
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
# Off-screen GL (platform/gl): the software renderer and GLU.
pkg_check_modules(KAMBRIO_GL REQUIRED IMPORTED_TARGET osmesa glu)
target_link_libraries(kambrio_platform PRIVATE PkgConfig::KAMBRIO_GL)
# The desktop's web engine (WebKitGTK 4.1) is a library of its own, made only where
# WebKitGTK is installed: only what shows pages on the desktop links it.
pkg_check_modules(KAMBRIO_WEBKIT IMPORTED_TARGET webkit2gtk-4.1)
if(KAMBRIO_WEBKIT_FOUND)
  add_library(kambrio_platform_webkit STATIC ${CMAKE_SOURCE_DIR}/platform/web/webkit/PlatformWebKitEngine.cpp)
  target_include_directories(kambrio_platform_webkit PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(kambrio_platform_webkit PUBLIC kambrio_platform PkgConfig::KAMBRIO_WEBKIT)
  # Our copies of the standard library's inline functions stay inside the program:
  # exported, they would stand in for the engine's own (built without type information),
  # and a sanitized build would check the engine's objects through them.
  target_compile_options(kambrio_platform_webkit PUBLIC -fvisibility-inlines-hidden)
endif()
# The desktop presenter (platform/backend/gtk3): GTK 3 windows, input methods, the
# clipboard, the file chooser and the accessibility bridge through ATK.
pkg_check_modules(KAMBRIO_GTK REQUIRED IMPORTED_TARGET gtk+-3.0 atk)
target_link_libraries(kambrio_platform PRIVATE PkgConfig::KAMBRIO_GTK)
