#include "tests/support/TestCertificate.h"

#include "script/CPWebAccess.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

namespace {

// A key and a self-signed certificate for 127.0.0.1, made once for the test program,
// its PEM file removed when the program ends.
struct Identity {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    std::string file;

    Identity() {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        if (!key || !certificate) throw std::runtime_error("no test certificate");
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600L * 24 * 365 * 20);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        if (!san) throw std::runtime_error("no test certificate");
        X509_add_ext(certificate, san, -1);
        X509_EXTENSION_free(san);
        if (X509_sign(certificate, key, EVP_sha256()) == 0) throw std::runtime_error("no test certificate");
        file =
            (std::filesystem::temp_directory_path() / ("kambrio-test-" + std::to_string(getpid()) + ".pem"))
                .string();
        FILE* out = std::fopen(file.c_str(), "w");
        if (!out || PEM_write_X509(out, certificate) != 1) throw std::runtime_error("no test certificate");
        std::fclose(out);
    }
    ~Identity() {
        std::remove(file.c_str());
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

const Identity& TheIdentity() {
    static const Identity identity;
    return identity;
}

std::mutex sTrustMutex;
int sTrusting = 0;

} // namespace

const std::string& TestCertificateFile() {
    return TheIdentity().file;
}

SSL* TestTlsAccept(int fd) {
    const Identity& id = TheIdentity();
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context || SSL_CTX_use_certificate(context, id.certificate) != 1 ||
        SSL_CTX_use_PrivateKey(context, id.key) != 1) {
        SSL_CTX_free(context);
        return nullptr;
    }
    SSL* ssl = SSL_new(context);
    SSL_CTX_free(context); // the connection keeps its own reference
    if (ssl && SSL_set_fd(ssl, fd) == 1 && SSL_accept(ssl) == 1) return ssl;
    SSL_free(ssl);
    return nullptr;
}

TestCertificateTrust::TestCertificateTrust() {
    std::lock_guard<std::mutex> lock(sTrustMutex);
    if (sTrusting++ == 0) CPSetTrustedCertificates(TestCertificateFile());
}

TestCertificateTrust::~TestCertificateTrust() {
    std::lock_guard<std::mutex> lock(sTrustMutex);
    if (--sTrusting == 0) CPSetTrustedCertificates("");
}

namespace {

struct KeyFile {
    std::string file;
    KeyFile() {
        file = TestCertificateFile() + ".key";
        FILE* out = std::fopen(file.c_str(), "w");
        if (!out || PEM_write_PrivateKey(out, TheIdentity().key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
            throw std::runtime_error("no test key");
        std::fclose(out);
    }
    ~KeyFile() { std::remove(file.c_str()); }
};

} // namespace

const std::string& TestCertificateKeyFile() {
    static const KeyFile key;
    return key.file;
}
