target_compile_definitions(kambrio_platform PRIVATE
  KAMBRIO_DEFAULT_RESOURCE_FILE="${CMAKE_BINARY_DIR}/resources/Kambrio.rsrc")
