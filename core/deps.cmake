# Base64 goes through OpenSSL's BIO filters.
find_package(OpenSSL REQUIRED)
target_link_libraries(kambrio_core PUBLIC OpenSSL::Crypto)
# XML documents go through libxml2.
find_package(LibXml2 REQUIRED)
target_link_libraries(kambrio_core PUBLIC LibXml2::LibXml2)
