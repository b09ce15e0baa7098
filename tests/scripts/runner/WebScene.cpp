// A web pane over the headless engine, pages served under a web address, with its
// status placard below; the page's title names the window.
#include "Scenes.h"

#include "platform/web/PlatformFakeWebEngine.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWebView.h"
#include "ui/CPWindow.h"

#include <memory>

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

struct WebScene : ScriptScene {
    WebScene() {
        site.Serve("http://banque.example/",
                   "<title>Relev&eacute;s</title><body><a href=\"suite.html\">Suite</a></body>");
        site.Serve("http://banque.example/suite.html", "<title>Suite</title><body><a href=\"/\">Retour</a></body>");
        PlatformFakeWebSite::Install(&site);
        PStr title("Banque");
        CPWindowPos pos{Rect{100, 100, 400, 500}};
        window = new CPWindow(nullptr, kCPDocumentWindow, title.data, kCPWindowClosable, &pos);
        view = std::make_unique<CPWebView>(supervisor, window, nullptr, 1, 0, 0, -1, 280, 2 | 16, nullptr);
        view->GetCocoaView()->SetIdentifier("page");
        status = std::make_unique<CPWebStatusView>(view.get(), window, nullptr, 2, 0, 280, -1, 20, 2 | 8, false);
        view->SetTitleWindow(window);
        window->Show();
        view->SetURL(PStr("http://banque.example/"));
    }
    ~WebScene() override {
        status.reset();
        view.reset();
        delete window;
        PlatformFakeWebSite::Install(nullptr);
    }
    PlatformFakeWebSite site;
    Supervisor supervisor;
    CPWindow* window;
    std::unique_ptr<CPWebView> view;
    std::unique_ptr<CPWebStatusView> status;
};

SceneRegistration sWeb("web", [] { return std::make_unique<WebScene>(); });

}  // namespace
