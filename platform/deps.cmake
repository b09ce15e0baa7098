target_compile_definitions(kambrio_platform PRIVATE
  KAMBRIO_DEFAULT_RESOURCE_FILE="${CMAKE_BINARY_DIR}/resources/Kambrio.rsrc")
# The localized order of names goes through ICU's French collator.
find_package(ICU REQUIRED COMPONENTS uc i18n)
target_link_libraries(kambrio_platform PUBLIC ICU::uc ICU::i18n)
