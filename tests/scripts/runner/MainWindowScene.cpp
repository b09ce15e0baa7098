// The main window over an application folder of its own, showing one of its ready-made
// displays from the start: the about page the program ships ("fenetre-apropos"), two
// local help pages with the browser strip ("fenetre-web"), or a module's print preview
// ("fenetre-apercu"). Its preferences live in the same temporary folder.
#include "Scenes.h"

#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "graphics/CPGraphicEnv.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowAbout.h"
#include "mainwindow/VUVMainWindowPreview.h"
#include "mainwindow/VUVWindow.h"
#include "platform/Clock.h"
#include "platform/gfx/PlatformImage.h"
#include "records/VUVCompteDisplaySets.h"
#include "script/CPWebAccess.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

enum : short { kHelpPages = 104, kPreview = 9500 };

class Container : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

// A statement of three pages with the standard bands, as a module prints it.
struct Statement : CPPrintable {
    void Paginate(Rect, short* across, short* down, bool* acrossFirst) override {
        *across = 1;
        *down = 3;
        *acrossFirst = false;
    }
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override {
        if (!env) return;
        Rect header, footer;
        VUVGetDefaultHeaderRect(r, &header);
        VUVGetDefaultFooterRect(r, &footer);
        VUVPrintDefaultHeader(doc, page, env, header, Pascal("Relev\x8E du compte courant").b, nullptr);
        const Rect content = VUVGetDefaultContentRect(r);
        env->ClearDrawingMode();
        env->FrameRect(content);
        for (short line = 0; line < 12; ++line) {
            const std::string text = "Op\x8Eration " + std::to_string((page.GetPageNbr() - 1) * 12 + line + 1);
            env->MoveTo(short(content.left + 20), short(content.top + 30 + 24 * line));
            env->DrawString(Pascal(text.c_str()).b);
        }
        VUVPrintDefaultFooter(doc, page, env, footer);
    }
};
struct Module : CPLifeControler {};

class SceneWindow : public VUVMainWindow {
public:
    SceneWindow(Container& container, Statement& statement, Module& module, VUVWindowPosSet& positions)
        : VUVMainWindow(container, container), mStatement(statement), mModule(module), mPositions(positions) {}

protected:
    VUVMainWindowDisplay* MakeDisplay(short id, CPContainerView* area) override {
        if (id == kPreview)
            return new VUVMainWindowPrintPreviewDisplay(this, GetSelectedDocumentItem(), id, area, GetSupervisor(),
                                                        mModule, &mStatement, CPPrintFormat(),
                                                        CPString("Relev\x8E"), mPositions, true);
        return VUVMainWindow::MakeDisplay(id, area);
    }

private:
    Statement& mStatement;
    Module& mModule;
    VUVWindowPosSet& mPositions;
};

// A folder of its own for each run, under the temporary folder ($TMPDIR), removed at the
// end: runs at the same time never share one. The pages' addresses name it: the scripts
// mask the address field in their pictures.
struct SceneFolder {
    SceneFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-fenetre-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the main window's scene");
        path = pattern;
    }
    ~SceneFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    SceneFolder(const SceneFolder&) = delete;
    SceneFolder& operator=(const SceneFolder&) = delete;
    std::string path;
};

struct MainWindowScene : ScriptScene {
    explicit MainWindowScene(short display) {
        const std::string html = folder.path + "/app/Documentation/html";
        std::filesystem::create_directories(html + "/faq");
        // The about page as the program ships it, with its picture.
        std::filesystem::copy_file(std::string(KAMBRIO_FIXTURES_DIR) + "/../../resources/html/about.html",
                                   html + "/about.html");
        const PlatformImage picture = PlatformImage::Named("apropos.png");
        if (!picture.IsNull()) picture.WritePng(html + "/apropos.png");
        std::ofstream(html + "/faq/index.html")
            << "<html><head><title>Questions-R\xC3\xA9ponses</title></head><body><h1>Questions</h1>"
               "<p>Comment pointer un relev\xC3\xA9 ?</p><a href=\"suite.html\">Suite</a></body></html>";
        std::ofstream(html + "/faq/suite.html")
            << "<html><head><title>Suite</title></head><body><h1>Suite</h1>"
               "<p>Les op\xC3\xA9rations point\xC3\xA9" "es.</p><a href=\"index.html\">Retour</a></body></html>";
        setenv("XDG_CONFIG_HOME", (folder.path + "/config").c_str(), 1);
        CPPreferences::ReloadStore();
        CPSetInternetProbeHost("");
        container = std::make_unique<Container>(folder.path + "/app");
        container->IContainer();
        window = std::make_unique<SceneWindow>(*container, statement, module, positions);
        // Small enough for the desktop tests' screen as well.
        window->GetWindow()->SetPosition(Rect{60, 40, 740, 1140});
        window->SetContext();
        window->SelectDisplay(display, true);
    }
    ~MainWindowScene() override {
        window.reset();
        container.reset();
        CPPreferences::ReloadStore();
        unsetenv("XDG_CONFIG_HOME");
    }
    SceneFolder folder;
    Statement statement;
    Module module;
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    VUVWindowPosSet positions{store};
    std::unique_ptr<Container> container;
    std::unique_ptr<SceneWindow> window;
};

SceneRegistration sAbout("fenetre-apropos", [] { return std::make_unique<MainWindowScene>(kVUVAboutDisplay); });
SceneRegistration sWeb("fenetre-web", [] { return std::make_unique<MainWindowScene>(kHelpPages); });
SceneRegistration sPreview("fenetre-apercu", [] { return std::make_unique<MainWindowScene>(kPreview); });

}  // namespace
