# Base64 goes through OpenSSL's BIO filters; libcrypto is loaded on first use (it is
# large and most work never needs it): only its headers at build time.
find_package(OpenSSL REQUIRED)
target_include_directories(kambrio_core PRIVATE ${OPENSSL_INCLUDE_DIR})
kambrio_soname(crypto_soname ${OPENSSL_CRYPTO_LIBRARY})
target_compile_definitions(kambrio_core PRIVATE KAMBRIO_CRYPTO_LIBRARY="${crypto_soname}")
target_link_libraries(kambrio_core PUBLIC ${CMAKE_DL_LIBS})
# XML documents go through libxml2.
find_package(LibXml2 REQUIRED)
target_link_libraries(kambrio_core PUBLIC LibXml2::LibXml2)
