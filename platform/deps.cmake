target_compile_definitions(kambrio_platform PRIVATE
  KAMBRIO_DEFAULT_RESOURCE_FILE="${CMAKE_BINARY_DIR}/resources/Kambrio.rsrc")
# The localized order of names goes through ICU's French collator.
find_package(ICU REQUIRED COMPONENTS uc i18n)
target_link_libraries(kambrio_platform PUBLIC ICU::uc ICU::i18n)
# Drawing and text (cairo, pango), images (gdk-pixbuf), PDF reading (poppler) and the
# program's own font set (fontconfig, resources/fonts/fonts.conf with its cache in the build folder).
find_package(PkgConfig REQUIRED)
pkg_check_modules(KAMBRIO_GFX REQUIRED IMPORTED_TARGET
  cairo cairo-pdf pangocairo gdk-pixbuf-2.0 poppler-glib fontconfig)
target_link_libraries(kambrio_platform PRIVATE PkgConfig::KAMBRIO_GFX)
set(KAMBRIO_FONT_CACHE ${CMAKE_BINARY_DIR}/fontcache)
configure_file(${CMAKE_SOURCE_DIR}/resources/fonts/fonts.conf ${CMAKE_BINARY_DIR}/fonts/fonts.conf @ONLY)
target_compile_definitions(kambrio_platform PRIVATE
  KAMBRIO_FONTS_CONF="${CMAKE_BINARY_DIR}/fonts/fonts.conf")
# The user's preferences are a property-list file (libplist).
pkg_check_modules(KAMBRIO_PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
target_link_libraries(kambrio_platform PRIVATE PkgConfig::KAMBRIO_PLIST)
