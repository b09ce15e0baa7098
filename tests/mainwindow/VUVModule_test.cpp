// The module base over a real group and account: its own window or one it is given,
// its page setup kept per module number, its display currency and its broadcasts.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "mainwindow/VUVCompteModule.h"
#include "mainwindow/VUVWindow.h"
#include "platform/MemoryHandle.h"
#include "platform/toolbox/PlatformPrinting.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPWindow.h"

#include <cstring>

namespace {

constexpr short kNumber = 1101;

// The smallest account module: it lists what it is told on 'MODU'.
class TestModule : public VUVCompteModule {
public:
    TestModule(VUVCompte& compte, short number = kNumber) : VUVCompteModule(compte, number) {
        AddListener(&mRecorder, true);
    }
    uint32_t GetModuleType() override { return CPFourCC("eTst"); }
    struct Recorder : CPListener {
        std::vector<std::pair<uint32_t, uint32_t>> heard; // code, currency
        void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) override {
            if (broadcastClass == kVUVModuleMessage)
                heard.push_back({code, data ? *static_cast<uint32_t*>(data) : 0});
        }
    } mRecorder;
};

class ModuleBase : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
    }
    void Restart() {
        app.reset();
        app = std::make_unique<TestContainer>(dir.Path("app"));
        app->IContainer();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), false));
        VUVUserCompteServices* opened = nullptr;
        ASSERT_TRUE(app->OpenCompte(dir.Spec("Courant"), &opened, false, false));
        compte = dynamic_cast<VUVCompte*>(opened);
        ASSERT_NE(compte, nullptr);
    }
    // The stored page setup of the module number, empty when none.
    std::string StoredPageSetup(short number) {
        Handle h = nullptr;
        if (!compte->GetPageSetup()->ReadResource(number, h) || !h) return {};
        std::string bytes(*h, PlatformGetHandleSize(h));
        PlatformDisposeHandle(h);
        return bytes;
    }
    VUVCompte* compte = nullptr;
};

} // namespace

TEST_F(ModuleBase, AModuleGivenAWindowUsesItNeverKillsItAndAnnouncesItsCurrencyOnce) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    const size_t windowsBefore = PlatformWindowServer::Shared().Windows().size();
    auto* module = new TestModule(*compte);
    module->IModule(&window);
    EXPECT_EQ(module->GetWindow(), &window);
    EXPECT_FALSE(module->OwnsWindow());
    EXPECT_EQ(PlatformWindowServer::Shared().Windows().size(), windowsBefore);
    ASSERT_EQ(module->mRecorder.heard.size(), 1u);
    EXPECT_EQ(module->mRecorder.heard[0].first, kVUVModuleDeviseChanged);
    delete module;
    EXPECT_NE(window.GetCocoaWindow(), nullptr); // still there
}

TEST_F(ModuleBase, AModuleInItsOwnWindowRemembersItsPositionAfterARestart) {
    auto* module = new TestModule(*compte);
    module->IModule(nullptr);
    ASSERT_TRUE(module->OwnsWindow());
    auto* window = dynamic_cast<VUVWindow*>(module->GetWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWindowID(), kVUVModuleWindowID);
    EXPECT_FALSE(window->LoadPosition());
    window->SetPosition(Rect{120, 80, 720, 1180});
    window->Show();
    // The scripting object sees the window as the module's one 'cwin'.
    uint32_t count = 0;
    CPModelObject* node = nullptr;
    EXPECT_TRUE(module->GetSubModelCount(CPFourCC("cwin"), count));
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(module->GetSubModelByAbsolutePosition(CPFourCC("cwin"), 1, node));
    EXPECT_EQ(node, window);
    // Closing the window deletes the module and the window with its position.
    EXPECT_TRUE(module->DoCommand(kCPCloseCommand));
    EXPECT_TRUE(app->GetWindows().empty());

    Restart();
    auto* again = new TestModule(*compte);
    again->IModule(nullptr);
    EXPECT_TRUE(again->GetWindow()->LoadPosition());
    Rect r;
    again->GetWindow()->GetPosition(&r);
    EXPECT_EQ(r, (Rect{120, 80, 720, 1180}));
    // The account deletes its modules, and their windows, when it closes.
    delete compte;
    compte = nullptr;
    EXPECT_TRUE(app->GetWindows().empty());
}

TEST_F(ModuleBase, ModulesOfOneNumberShareOnePageSetupWhichTheLastToGoDecides) {
    auto* first = new TestModule(*compte);
    auto* second = new TestModule(*compte);
    auto* other = new TestModule(*compte, kNumber + 1);
    ASSERT_TRUE(first->GetPageFormat());
    first->GetPageFormat()->orientation = kPlatformLandscape;
    delete first;
    const std::string landscape = StoredPageSetup(kNumber);
    EXPECT_FALSE(landscape.empty());
    delete second; // portrait, last
    EXPECT_NE(StoredPageSetup(kNumber), landscape);

    // A module detached from the set writes nothing more.
    auto* third = new TestModule(*compte);
    EXPECT_NE(StoredPageSetup(kNumber), landscape);
    third->GetPageFormat()->orientation = kPlatformLandscape;
    third->SavePrintFormat(true);
    EXPECT_EQ(StoredPageSetup(kNumber), landscape);
    third->GetPageFormat()->orientation = kPlatformPortrait;
    delete third;
    EXPECT_EQ(StoredPageSetup(kNumber), landscape);
    // A new module takes the saved page setup.
    auto* fourth = new TestModule(*compte);
    EXPECT_TRUE(fourth->Paysage());
    delete fourth;
    delete other;
}

TEST_F(ModuleBase, TheDisplayCurrencyDefaultsToTheGroupsFirstAndConvertsOnlyWhenItDiffers) {
    auto* module = new TestModule(*compte);
    VUVUserPreferences* group = VUVGetUserPreferences();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(module->GetDeviseID(), 0);
    EXPECT_EQ(module->GetDeviseCode(), group->DeviseIdToCode(1));
    const double odd = 0.1 + 0.2;
    EXPECT_EQ(module->LocalDeviseToDevise(module->GetDeviseCode(), odd, CPFourCC("USD "), 99.0), odd);
    EXPECT_EQ(module->DeviseToLocalDevise(module->GetDeviseCode(), odd, 0, 0.0), odd);
    // A known amount in the display currency is taken as it stands.
    module->SetDeviseCode(CPFourCC("USD "));
    EXPECT_EQ(module->mRecorder.heard.back(), (std::pair<uint32_t, uint32_t>{kVUVModuleDeviseChanged, CPFourCC("USD ")}));
    EXPECT_EQ(module->LocalDeviseToDevise(group->DeviseIdToCode(1), 10.0, CPFourCC("USD "), 12.5), 12.5);
    module->SetShowStatus(true, false, true);
    EXPECT_EQ(module->mRecorder.heard.back().first, kVUVModuleStatusChanged);
    EXPECT_FALSE(module->ShowEngage());
    delete module;
}

TEST_F(ModuleBase, CommandsOfTheBase) {
    auto* module = new TestModule(*compte);
    struct Case {
        uint32_t command;
        bool enabled;
    } cases[] = {{12, false}, {13, false}, {14, false}, {15, false}, {16, false}, {500, false}, {501, false},
                 {kVUVUndoCommand, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        bool enabled = !c.enabled, checked = true;
        EXPECT_TRUE(module->GetCommandState(c.command, &enabled, &checked));
        EXPECT_EQ(enabled, c.enabled);
    }
    CPModelValue type;
    EXPECT_TRUE(module->GetObjectProperty(CPFourCC("Type"), type));
    EXPECT_EQ(type.GetUnsigned(), CPFourCC("eTst"));
    uint32_t count = 0;
    CPModelObject* node = nullptr;
    EXPECT_FALSE(module->GetSubModelByAbsolutePosition(CPFourCC("cwin"), 1, node)); // no window
    EXPECT_FALSE(module->GetSubModelCount(CPFourCC("xxxx"), count));
    delete module;
}
