// Event scripts are read from files (tests, demos, --script): any text must parse or
// fail cleanly, and running what parses must not crash the window server.
#include "platform/backend/PlatformHeadless.h"
#include "platform/event/PlatformEvent.h"
#include "platform/testkit/PlatformScript.h"
#include "platform/wm/PlatformWindow.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    PlatformEventPump::Shared().Reset();
    {
        PlatformHeadlessBackend backend;
        PlatformScriptOptions options;
        // Files land nowhere: writing a dump or a picture fails as a script failure.
        options.goldenDir = "/nonexistent";
        options.outDir = "/dev/null/out";
        options.open = [](const std::string&) { return false; };
        PlatformView view(PlatformMakeRect(0, 0, 60, 40));
        PlatformWindow window(PlatformWindowKind::Document, PlatformMakeRect(10, 10, 60, 40), "Fuzz");
        window.SetContentView(&view);
        window.OrderFront();
        PlatformScriptRunner runner(backend, options);
        std::string error;
        if (runner.Load(text, error)) runner.Run([] { PlatformEventPump::Shared().RunMain(); });
        window.SetContentView(nullptr);
        PlatformWindowServer::Shared().Reset();
    }
    PlatformEventPump::Shared().Reset();
    return 0;
}
