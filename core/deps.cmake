# Base64 goes through OpenSSL's BIO filters.
find_package(OpenSSL REQUIRED)
target_link_libraries(kambrio_core PUBLIC OpenSSL::Crypto)
