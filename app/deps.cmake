# The application's preferences are a property-list file read and written through libplist.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KAMBRIO_PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
target_link_libraries(kambrio_app PRIVATE PkgConfig::KAMBRIO_PLIST)
