// The desktop web engine's module: its entry point, asked by the desktop presenter when
// the first web view is made.
#include "platform/web/webkit/PlatformWebKitEngine.h"

// C linkage for the name the presenter looks up: the factory comes back through `out`.
extern "C" __attribute__((visibility("default"))) void
KambrioWebKitModule(PlatformWebKitEngine::OverlayFinder* overlayFor, PlatformWebEngineFactory* out) {
    *out = PlatformWebKitEngineFactory(std::move(*overlayFor));
}
