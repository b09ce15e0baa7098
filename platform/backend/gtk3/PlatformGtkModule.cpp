// The desktop presenter's module: its entry point, and the desktop's web engine, a
// module of its own loaded with the first web view.
#include "platform/backend/gtk3/PlatformGtkBackend.h"

#include "platform/Library.h"
#include "platform/wm/PlatformWindow.h"
#if KAMBRIO_HAVE_WEBKIT
#include "platform/web/webkit/PlatformWebKitEngine.h"
#endif

#include <gtk/gtk.h>

namespace {

class GtkDesktop final : public PlatformDesktopModule {
public:
    bool OpenDisplay(int* argc, char*** argv) override { return PlatformGtkBackend::OpenDisplay(argc, argv); }
    std::unique_ptr<PlatformDesktopPresenter> NewPresenter(bool desktopSession) override {
        return std::make_unique<PlatformGtkBackend>(desktopSession);
    }
    bool ChooseFile(const std::string& title, const std::string& startFolder, const std::vector<uint32_t>& types,
                    std::string& path) override {
        return PlatformGtkChooseFile(title, startFolder, types, path);
    }
    bool SaveFile(const std::string& title, const std::string& startFolder, const std::string& name,
                  std::string& path) override {
        return PlatformGtkSaveFile(title, startFolder, name, path);
    }
    bool ChooseColour(const std::string& title, PlatformRGBColor& colour) override {
        return PlatformGtkChooseColour(title, colour);
    }
    PlatformWebEngineFactory WebEngines() override {
        return [this](PlatformView& host) -> std::unique_ptr<PlatformWebEngine> {
            if (!fWebTried) {
                fWebTried = true;
                fWeb = LoadWebEngine();
            }
            return fWeb ? fWeb(host) : nullptr;
        };
    }

private:
    static PlatformWebEngineFactory LoadWebEngine() {
#if KAMBRIO_HAVE_WEBKIT
        constexpr const char* kModule = "kambrio-webkit.so";
        const std::string without = "les pages web s'affichent sans le moteur web du bureau";
        void* module = PlatformOpenModule(kModule, without);
        void (*entry)(PlatformWebKitEngine::OverlayFinder*, PlatformWebEngineFactory*) = nullptr;
        if (!module || !PlatformBind(module, kModule, "KambrioWebKitModule", entry, without)) return {};
        // Web views go over their window's drawing, in the window's overlay.
        PlatformWebKitEngine::OverlayFinder overlayFor = [](PlatformView& host) -> GtkOverlay* {
            PlatformWindow* window = host.Window();
            GtkWidget* overlay = window ? PlatformGtkOverlayFor(*window) : nullptr;
            return overlay ? GTK_OVERLAY(overlay) : nullptr;
        };
        PlatformWebEngineFactory factory;
        entry(&overlayFor, &factory);
        return factory;
#else
        return {};
#endif
    }

    bool fWebTried = false;
    PlatformWebEngineFactory fWeb;
};

} // namespace

extern "C" __attribute__((visibility("default"))) PlatformDesktopModule* KambrioDesktopModule() {
    // Never destroyed: windows may still go while the program ends.
    static GtkDesktop* const desktop = new GtkDesktop;
    return desktop;
}
