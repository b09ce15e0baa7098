// A key and a self-signed certificate for 127.0.0.1, made once for the test program
// (its PEM file removed when the program ends), with which the local test servers
// speak TLS, and the program's trust in it while such a server lives.
#pragma once

#include <openssl/ssl.h>

#include <string>

// The PEM file of the certificate.
const std::string& TestCertificateFile();

// The server side of TLS on an accepted socket; null when the handshake fails.
SSL* TestTlsAccept(int fd);

// While one lives, the program's transfers trust the test certificate in place of the
// system's authorities.
class TestCertificateTrust {
public:
    TestCertificateTrust();
    ~TestCertificateTrust();
    TestCertificateTrust(const TestCertificateTrust&) = delete;
    TestCertificateTrust& operator=(const TestCertificateTrust&) = delete;
};

// The PEM file of the certificate's private key (written once, removed when the
// program ends), for test servers of another language.
const std::string& TestCertificateKeyFile();
