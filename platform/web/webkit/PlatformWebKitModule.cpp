// The desktop web engine's module: its entry point, asked by the desktop presenter when
// the first web view is made.
#include "platform/web/webkit/PlatformWebKitEngine.h"

#include <cstdlib>

// C linkage for the name the presenter looks up: the factory comes back through `out`.
extern "C" __attribute__((visibility("default"))) void
KambrioWebKitModule(PlatformWebKitEngine::OverlayFinder* overlayFor, PlatformWebEngineFactory* out) {
    // A desktop check's hook for its own local site over TLS: the check's certificate
    // (a PEM file) trusted for the one host it names, beside the system's authorities.
    // Unset, as everywhere but in that check, nothing changes; no setting turns the
    // certificate checks off.
    const char* certificate = std::getenv("KAMBRIO_TEST_WEB_CERTIFICATE");
    const char* host = std::getenv("KAMBRIO_TEST_WEB_CERTIFICATE_HOST");
    if (certificate && *certificate && host && *host) PlatformWebKitAllowCertificate(certificate, host);
    *out = PlatformWebKitEngineFactory(std::move(*overlayFor));
}
