// The desktop web engine's module: its entry point, asked by the desktop presenter when
// the first web view is made.
#include "platform/web/webkit/PlatformWebKitEngine.h"

extern "C" __attribute__((visibility("default"))) PlatformWebEngineFactory
KambrioWebKitModule(PlatformWebKitEngine::OverlayFinder overlayFor) {
    return PlatformWebKitEngineFactory(std::move(overlayFor));
}
