// Scripted pages run headless from a page folder: their items placed and dumped, styles
// and colours, actions run by clicks, by events and by timers, formulas reading the
// page's variables; a page from the web runs only the commands it is allowed, and no
// page opens a program.
#include "ui/CPShowView.h"

#include "core/CPCommandHandler.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/gfx/PlatformCGContext.h"
#include "platform/gfx/PlatformImage.h"
#include "ui/CPShowViewItems.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

struct Commands : CPCommandHandler {
    std::vector<uint32_t> run;
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t, bool* enabled, bool* checked) override {
        *enabled = true;
        if (checked) *checked = false;
        return true;
    }
    bool DoCommand(uint32_t command) override {
        run.push_back(command);
        return true;
    }
};

struct Page : CPShowView {
    Page(Supervisor& s, Commands& c, const CPFileContainer& container) : CPShowView(s, &c, container, nullptr, true) {}
    std::vector<std::string> callbacks;
    bool CallBack(const std::vector<CPSimpleScriptCallBackParam>& params) override {
        std::string line;
        for (const auto& p : params) line += Text(p.name) + "=" + Text(p.value) + ";";
        callbacks.push_back(line);
        return true;
    }
    std::string Var(const std::string& name) {
        Str255 value;
        return GetVar(Pascal(name), nullptr, value, 0) ? Text(value) : "?";
    }
    // Each item as KIND name top,left,bottom,right.
    std::string Dump() {
        std::string out;
        for (long i = 1; i <= GetNbOfItems(); ++i) {
            CPShowViewItem* item = GetItem(i);
            Rect r;
            item->GetDrawingRect(&r);
            out += std::string(item->GetKind()) + " " + item->GetName() + " " + std::to_string(r.top) + "," +
                   std::to_string(r.left) + "," + std::to_string(r.bottom) + "," + std::to_string(r.right) + "\n";
        }
        return out;
    }
};

// '|' stands for the TAB after a command word, '/' for a line's end.
std::string Lines(std::string text) {
    for (char& c : text) c = c == '|' ? '\t' : c == '/' ? '\r' : c;
    return text;
}

struct ShowView : HeadlessFixture {
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(3900000000u);
        PlatformSetScreenBounds({0, 0, 600, 800});
        std::filesystem::create_directories(dir.Path("page/Images"));
        PlatformImage logo(40, 20);
        logo.Fill(0xFF1030C0);
        ASSERT_TRUE(logo.WritePng(dir.Path("page/Images/logo.png")));
        std::filesystem::copy_file(std::string(KAMBRIO_FIXTURES_DIR) + "/pict/direct32-v2.pict",
                                   dir.Path("page/Images/bandes.pict"));
        dir.Write("page/Menu.lst", Lines("LISTITEM|LEVEL=1,TITLE=Nouveau groupe,ACTION=nouveau/"
                                         "LISTITEM|LEVEL=2,TITLE=Sans action/"
                                         "LISTFILES|LEVEL=1,FOLDER=Sites/"));
        std::filesystem::create_directories(dir.Path("page/Sites"));
        dir.Write("page/Sites/Banque.webloc", "<plist/>");
        dir.Write("page/Sites/Cachee", "x");
        ASSERT_EQ(PlatformSetFinderFlags(dir.Spec("page/Sites/Cachee"), kFinderFlagInvisible), 0);
        container = CPFileContainer(dir.Spec("page"));
    }
    void TearDown() override {
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    // The page drawn on an 800 by 600 picture.
    PlatformImage Draw(Page& page) {
        PlatformImage image(800, 600);
        image.Fill(0xFFFFFFFF);
        auto context = PlatformCGContext::ForImage(image, true);
        CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 600, 800}, true);
        page.Draw(&env, Rect{0, 0, 600, 800}, Rect{0, 0, 600, 800});
        return image;
    }
    void Click(Page& page, short h, short v) {
        const Rect r{0, 0, 600, 800};
        page.MouseDown(nullptr, r, h, v);
        page.MouseUp(nullptr, r, h, v);
    }

    TempFolder dir;
    Supervisor supervisor;
    Commands commands;
    CPFileContainer container;
};

TEST_F(ShowView, AScriptPlacesItsPicturesTextsAndListsAndClicksRunTheirActions) {
    dir.Write("page/Script.SVS",
              Lines("STYLE|NAME=titre,FONT=Helvetica,SIZE=18,FACE=B,COLOR=RED/"
                    "ACTION|NAME=bouton,TYPE=SET,VARNAME=CLIC,FORMULA=COMPTE(0)+1/"
                    "ACTION|NAME=nouveau,CMD=2/"
                    "SET|NAME=COMPTE,VALUE=41/"
                    "PICT|NAME=logo,FOLDER=Images,FILE=logo.png,HPOS=10,VPOS=10,TYPE=BTN,ACTION=bouton,HELP=Le logo/"
                    "PICT|NAME=frise,FOLDER=Images,FILE=bandes.pict,RPOS_TOPRIGHT=logo,HNBR=3,HPOS=5/"
                    "PICT|NAME=bas,FOLDER=Images,FILE=logo.png,HALIGN=CENTER,VALIGN=BOTTOM,WIDTH=50,HNBR=INF/"
                    "PICT|NAME=absent,FILE=manque.png/"
                    "TEXT|NAME=titre,HPOS=400,VPOS=100,HJUSTIF=CENTER,STYLE=titre,TEXT=Bienvenue,SHADOW=2/"
                    "TEXT|NAME=cache,HPOS=10,VPOS=300,TEXT=Cache,VISIBLE=<MONTRER>/"
                    "LIST|NAME=menu,FILE=Menu.lst,HPOS=20,VPOS=150/"));
    Page page(supervisor, commands, container);
    page.CPSimpleScriptRunner::ExecuteScript(Pascal("Script.SVS"));
    ASSERT_EQ(page.GetNbOfItems(), 7);
    const PlatformImage image = Draw(page);
    const std::string dump = page.Dump();
    // The picture at its place; the strip from the logo's top right, three copies; the
    // bottom band centred and as wide as the screen; a missing picture keeps no place.
    EXPECT_NE(dump.find("PICT logo 10,10,30,50\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("PICT frise 10,55,18,103\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("PICT bas 580,375,600,800\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("PICT absent 0,0,0,0\n"), std::string::npos) << dump;
    EXPECT_EQ(image.Pixel(20, 20), 0xFF1030C0u);
    EXPECT_EQ(image.Pixel(400, 590), 0xFF1030C0u);
    EXPECT_EQ(image.Pixel(55 + 13, 14), 0xFF0000FFu); // the blue band of the PICT
    // The list: its titles, one entry per visible file, a web location without its ending.
    auto* list = static_cast<CPShowViewListItem*>(page.GetItem(7));
    ASSERT_EQ(list->GetEntries().size(), 3u);
    EXPECT_EQ(list->GetEntries()[0].title, "Nouveau groupe");
    EXPECT_EQ(list->GetEntries()[2].title, "Banque");
    EXPECT_TRUE(list->GetEntries()[2].openFile);
    // Help of the picture under the point.
    Str255 help;
    Rect where;
    bool flag = false;
    ASSERT_TRUE(page.GetHelp(nullptr, Rect{0, 0, 600, 800}, 20, 20, help, &where, &flag));
    EXPECT_EQ(Text(help), "Le logo");

    // A click on the logo runs its formula over the page's variables.
    Click(page, 20, 20);
    EXPECT_EQ(page.Var("CLIC"), "42");
    // A list entry with an action runs it; one without runs nothing.
    const Rect first = list->GetEntries()[0].hit, second = list->GetEntries()[1].hit;
    Click(page, short(first.left + 2), short(first.top + 2));
    EXPECT_EQ(commands.run, std::vector<uint32_t>{2});
    Click(page, short(second.left + 2), short(second.top + 2));
    EXPECT_EQ(commands.run.size(), 1u);
    // The hidden text comes out when its variable says so.
    EXPECT_FALSE(page.GetItem(6)->IsVisible());
    page.SetVarText(0, "MONTRER", "1");
    EXPECT_TRUE(page.GetItem(6)->IsVisible());
}

// Positions and sizes come from a page's text: any number there, however long, is held to
// the page's coordinates, so placing and drawing never overflow.
TEST_F(ShowView, PositionsBeyondThePageAreHeldToItsCoordinates) {
    const std::string big = "2147483647", huge = std::string(30, '9');
    dir.Write("page/Script.SVS",
              Lines("PICT|NAME=loin,FOLDER=Images,FILE=logo.png,HREF=" + big + ",HPOS=" + big + ",VREF=-" + huge +
                    ",VPOS=-" + big + ",WIDTH=" + big + ",HNBR=INF/"
                    "PICT|NAME=droite,FOLDER=Images,FILE=logo.png,HALIGN=RIGHT,VALIGN=CENTER,HREF=-" + big +
                    ",HPOS=-" + big + ",VPOS=" + huge + "/"
                    "TEXT|NAME=texte,LEFT=-" + big + ",RIGHT=" + big + ",TOP=" + huge + ",BOTTOM=-" + huge +
                    ",HJUSTIF=CENTER,VJUSTIF=CENTER,TEXT=Loin,SHADOW=2/"
                    "LIST|NAME=menu,FILE=Menu.lst,HPOS=" + big + ",VPOS=-" + big + "/"));
    Page page(supervisor, commands, container);
    page.CPSimpleScriptRunner::ExecuteScript(Pascal("Script.SVS"));
    ASSERT_EQ(page.GetNbOfItems(), 4);
    Draw(page);
    (void)page.Dump();
    Click(page, 10, 10);
    EXPECT_TRUE(commands.run.empty());
}

// A list file is held to the interpreter's bounds as scripts are: a line of options
// without end stops the page, which then shows the error alone, and clicks run nothing.
TEST_F(ShowView, AListFileOverTheBoundsStopsThePageWithItsError) {
    std::string line = "LISTITEM|LEVEL=1,ACTION=nouveau";
    for (int n = 0; n < 1500; ++n) line += ",TITLE=Titre " + std::to_string(n);
    dir.Write("page/Long.lst", Lines("LISTITEM|LEVEL=1,TITLE=Premier,ACTION=nouveau/" + line + "/"));
    dir.Write("page/Script.SVS", Lines("ACTION|NAME=nouveau,CMD=2/"
                                       "LIST|NAME=menu,FILE=Long.lst,HPOS=20,VPOS=150/"));
    Page page(supervisor, commands, container);
    page.CPSimpleScriptRunner::ExecuteScript(Pascal("Script.SVS"));
    ASSERT_EQ(page.GetNbOfItems(), 1);
    EXPECT_TRUE(page.GetFault().empty());
    const PlatformImage image = Draw(page);
    auto* list = static_cast<CPShowViewListItem*>(page.GetItem(1));
    EXPECT_TRUE(list->GetEntries().empty());
    EXPECT_NE(page.GetFault().find("La ligne 2 du script porte plus de 1000 options"), std::string::npos)
        << page.GetFault();
    // The error is written across the middle of the page.
    int dark = 0;
    for (int x = 0; x < 800; ++x)
        for (int y = 280; y < 320; ++y) dark += (image.Pixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(dark, 100);
    Click(page, 25, 155);
    EXPECT_TRUE(commands.run.empty());
}

TEST_F(ShowView, EventsAndTimersRunTheirActionsOnTheTick) {
    dir.Write("page/Script.SVS", Lines("ACTION|NAME=accueil,EVENT=998,TYPE=CALLBACK,QUI=accueil/"
                                       "ACTION|NAME=plus,EVENT=5,TYPE=CALLBACK,QUI=cinq/"
                                       "ACTION|NAME=tard,AUTO=WAIT,TIME=2,TYPE=SET,VARNAME=TARD,VALUE=\"oui\"/"
                                       "ACTION|NAME=jamais,AUTO=REPEAT,TIME=0,TYPE=SET,VARNAME=JAMAIS,VALUE=1/"));
    Page page(supervisor, commands, container);
    page.CPSimpleScriptRunner::ExecuteScript(Pascal("Script.SVS"));
    page.OnEvent(0);
    EXPECT_TRUE(page.callbacks.empty());
    // Deferred twice: the later one runs, once, at the next tick.
    page.OnEvent(5, true);
    page.OnEvent(998, true);
    EXPECT_TRUE(page.callbacks.empty());
    page.Timer();
    EXPECT_EQ(page.callbacks, std::vector<std::string>{"TYPE=CALLBACK;QUI=accueil;"});
    // The waiting action runs at the first tick more than two seconds later.
    page.Timer();
    PlatformSetTestClock(3900000002u);
    page.Timer();
    EXPECT_EQ(page.Var("TARD"), "?");
    PlatformSetTestClock(3900000003u);
    page.Timer();
    EXPECT_EQ(page.Var("TARD"), "oui");
    EXPECT_EQ(page.Var("JAMAIS"), "?");
    EXPECT_EQ(page.GetNextTimerTime(), 0u);
}

TEST_F(ShowView, ActionTextsStylesAndColoursReadAsWritten) {
    Page page(supervisor, commands, container);
    page.SetVarText(0, "X", "valeur de X");
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"TYPE=SET\tVARNAME=V\tVALUE=X\t", "valeur de X"},
        {"TYPE=SET\tVARNAME=V\tVALUE=Y\t", "Y"},
        {"TYPE=SET\tVARNAME=V\tVALUE=\"entre guillemets\"\t", "entre guillemets"},
        {"TYPE=SET\tVARNAME=V\tFORMULA=37/10\t", "3"},
        {"TYPE=SET\tVARNAME=V\tFORMULA=-37/10\t", "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        page.DoAction(0, c.text);
        EXPECT_EQ(page.Var("V"), c.expected);
    }
    RGBColor color{1, 2, 3};
    ASSERT_TRUE(CPShowView::GetColor("255,0,128", &color));
    EXPECT_EQ(color.red, 65025);
    EXPECT_EQ(color.blue, 32640);
    ASSERT_TRUE(CPShowView::GetColor("gray", &color));
    EXPECT_EQ(color.green, 0xCCCC);
    color = RGBColor{1, 2, 3};
    EXPECT_FALSE(CPShowView::GetColor("12", &color));
    EXPECT_EQ(color.red, 1);
    // Two actions of one name: the later is found; the same id replaces.
    page.SetAction(1, "a", "un", 0, 0, 0);
    page.SetAction(2, "A", "deux", 0, 0, 0);
    int32_t id = 0;
    std::string text;
    ASSERT_TRUE(page.GetAction("a", &id, &text));
    EXPECT_EQ(text, "deux");
    EXPECT_TRUE(page.SetAction(2, "a", "trois", 0, 0, 0));
    EXPECT_EQ(page.GetActions().size(), 2u);
    page.DoReturn(2);
    ASSERT_TRUE(page.GetAction("a", &id, &text));
    EXPECT_EQ(text, "un");
    // An action that chains to itself stops at the interpreter's depth.
    page.SetAction(0, "boucle", "TYPE=CALLBACK\tACTION=boucle\t", 0, 0, 0);
    page.DoAction(0, "ACTION=boucle\t");
    EXPECT_EQ(page.callbacks.size(), size_t(CPSimpleScriptRunner::kMaxDepth - 1));
}

TEST_F(ShowView, APageFromTheWebRunsOnlyAllowedCommandsAndNoPageOpensAProgram) {
    RecordingLauncher desktop;
    PlatformScopedDesktop scoped(desktop);
    Page outside(supervisor, commands, CPFileContainer(Pascal("https://pages.example/accueil/")));
    ASSERT_TRUE(outside.IsFromOutside());
    for (const char* refused : {"CMD=10\t", "CMD=1035\t", "TYPE=RETURN\tCMD=5\t"}) {
        SCOPED_TRACE(refused);
        outside.DoAction(0, refused);
    }
    EXPECT_TRUE(commands.run.empty());
    outside.DoAction(0, "CMD=9500\t");
    outside.DoAction(0, "CMD=2901\t");
    EXPECT_EQ(commands.run, (std::vector<uint32_t>{9500, 2901}));

    // A page of the computer runs any command, but opens documents only.
    Page local(supervisor, commands, container);
    dir.Write("page/lancer.sh", "#!/bin/sh\n");
    chmod(dir.Path("page/lancer.sh").c_str(), 0755);
    dir.Write("page/lanceur.desktop", "[Desktop Entry]\nExec=sh\n");
    dir.Write("page/notice.pdf", "%PDF");
    for (const char* open : {"OPEN=lancer.sh\t", "OPEN=lanceur.desktop\t", "OPEN=manque.pdf\t",
                             "OPEN=../page/notice.pdf\t"}) {
        SCOPED_TRACE(open);
        local.DoAction(0, open);
    }
    EXPECT_TRUE(desktop.runs.empty());
    local.DoAction(0, "OPEN=notice.pdf\t");
    ASSERT_EQ(desktop.runs.size(), 1u);
    EXPECT_EQ(desktop.runs[0].back(), dir.Path("page/notice.pdf"));
    local.DoAction(0, "CMD=10\t");
    EXPECT_EQ(commands.run.back(), 10u);
}

} // namespace
