// The page-setup and print dialogs as the program shows them, each opened by a button
// of a small window; the status line shows what each gave back. The printers offered
// are two fixed names, so the dialog looks the same on any machine.
#include "Scenes.h"

#include "platform/kit/PlatformControl.h"
#include "platform/toolbox/PlatformPrinting.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPPrintDialogs.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Pages(const PlatformPrintChoice& c) {
    if (c.lastPage == kPlatformPrintAllPages) return "toutes";
    return std::to_string(c.firstPage) + "-" + std::to_string(c.lastPage);
}

struct PrintScene : ScriptScene {
    PrintScene() : window(PlatformWindowKind::Document, PlatformMakeRect(40, 60, 420, 110), "Impression") {
        window.SetContentView(&content);
        content.SetFrame(PlatformMakeRect(0, 0, 420, 110));
        const char* titles[] = {"Format", "Imprimer"};
        for (int i = 0; i < 2; ++i) {
            auto b = std::make_unique<PlatformButton>(PlatformMakeRect(10 + 100 * i, 10, 92, 28), titles[i]);
            b->SetIdentifier("bouton" + std::to_string(i + 1));
            b->SetAction([this, i](PlatformControl&) { i == 0 ? PageSetup() : Print(); });
            content.AddSubview(b.get());
            buttons.push_back(std::move(b));
        }
        status.SetFrame(PlatformMakeRect(10, 60, 400, 40));
        status.SetIdentifier("etat");
        status.SetWraps(true);
        content.AddSubview(&status);
        window.OrderFront();
    }

    void PageSetup() {
        if (!CPRunPageSetupDialog(format)) {
            status.SetStringValue("format annulé");
            return;
        }
        status.SetStringValue("format " + format.paper + (format.orientation == kPlatformLandscape ? " paysage" : " portrait") +
                              " " + std::to_string(format.scale) + "%");
    }

    void Print() {
        if (!CPRunPrintDialog(12, {"Bureau", "Etage"}, job)) {
            status.SetStringValue("impression annulée");
            return;
        }
        const std::string where =
            job.pdfPath.empty() ? job.printer : "pdf " + std::filesystem::path(job.pdfPath).filename().string();
        status.SetStringValue("impression " + where + " copies=" + std::to_string(job.copies) + " pages=" + Pages(job));
    }

    PlatformPageSetupChoice format{"A4", kPlatformPortrait, 100};
    PlatformPrintChoice job;
    PlatformWindow window;
    PlatformView content;
    std::vector<std::unique_ptr<PlatformButton>> buttons;
    PlatformStaticText status;
};

SceneRegistration sPrint("impression", [] { return std::make_unique<PrintScene>(); });

}  // namespace
