// A scripted page in its window: a tiled background, a title with its shadow, a button
// picture with its hilited and pushed pictures, a list, a text that shows a variable
// set by the button's action, and a text that a timed action changes.
#include "Scenes.h"

#include "platform/gfx/PlatformImage.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPShowView.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <memory>
#include <string>

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

void Picture(const std::string& path, int width, int height, uint32_t fill, uint32_t band) {
    PlatformImage image(width, height);
    image.Fill(fill);
    image.FillRect(0, 0, width, height / 4, band);
    image.WritePng(path);
}

// '|' stands for the TAB after a command word, '/' for a line's end.
std::string Lines(std::string text) {
    for (char& c : text) c = c == '|' ? '\t' : c == '/' ? '\r' : c;
    return text;
}

struct ShowViewScene : ScriptScene {
    ShowViewScene() {
        Picture(dir.Path("fond.png"), 20, 20, 0xFFF4F0E6, 0xFFE6DCC8);
        Picture(dir.Path("bouton.png"), 120, 30, 0xFF3060B0, 0xFF5080D0);
        Picture(dir.Path("bouton-survol.png"), 120, 30, 0xFF4080E0, 0xFF60A0F0);
        Picture(dir.Path("bouton-appui.png"), 120, 30, 0xFF203870, 0xFF304890);
        dir.Write("Menu.lst", Lines("LISTITEM|LEVEL=1,TITLE=Ouvrir le groupe exemple,ACTION=exemple/"
                                    "LISTITEM|LEVEL=1,TITLE=Nouveau groupe,ACTION=exemple/"));
        dir.Write("Script.SVS",
                  Lines("STYLE|NAME=titre,FONT=Helvetica,SIZE=20,FACE=B,COLOR=\"0,0,96\"/"
                        "STYLE|NAME=menu,SIZE=13,SPACE=10,COLOR=BLUE,HCOLOR=RED/"
                        "SET|NAME=ETAT,VALUE=Pas encore de clic/"
                        "SET|NAME=HEURE,VALUE=En attente/"
                        "ACTION|NAME=clic,TYPE=SET,VARNAME=ETAT,VALUE=Bouton choisi/"
                        "ACTION|NAME=exemple,TYPE=SET,VARNAME=ETAT,VALUE=Exemple choisi/"
                        "ACTION|NAME=minute,AUTO=WAIT,TIME=2,TYPE=SET,VARNAME=HEURE,VALUE=Deux secondes plus tard/"
                        "PICT|NAME=fond,FILE=fond.png,HNBR=INF,VNBR=INF/"
                        "TEXT|NAME=titre,HPOS=200,VPOS=40,HJUSTIF=CENTER,STYLE=titre,SHADOW=1,TEXT=Bienvenue/"
                        "PICT|NAME=bouton,FILE=bouton.png,HFILE=bouton-survol.png,PFILE=bouton-appui.png,"
                        "HPOS=20,VPOS=70,TYPE=BTN,ACTION=clic,HELP=Choisir/"
                        "TEXT|NAME=libelle,HPOS=80,VPOS=90,HJUSTIF=CENTER,TEXT=Choisir,COLOR=WHITE/"
                        "LIST|NAME=menu,FILE=Menu.lst,HPOS=20,VPOS=120,STYLE1=menu/"
                        "TEXT|NAME=etat,HPOS=20,VPOS=230,VAR=<ETAT>/"
                        "TEXT|NAME=heure,HPOS=20,VPOS=260,VAR=<HEURE>/"));
        page = std::make_unique<CPShowView>(supervisor, nullptr, CPFileContainer(dir.spec), nullptr, false);
        CPWindowPos pos{Rect{100, 100, 400, 500}};
        PStr title("Accueil");
        window = std::make_unique<CPShowViewWindow>(page.get(), title.data, &pos);
        view = std::make_unique<CPShowViewView>(window.get(), nullptr, 1, 0, 0, -1, -1, 16 | 32);
        view->SetShowView(page.get());
        page->CPSimpleScriptRunner::ExecuteScript(PStr("Script.SVS").data);
        page->Show();
    }
    ~ShowViewScene() override {
        view.reset();
        window.reset();
        page.reset();
    }
    TempFolder dir;
    Supervisor supervisor;
    std::unique_ptr<CPShowView> page;
    std::unique_ptr<CPShowViewWindow> window;
    std::unique_ptr<CPShowViewView> view;
};

SceneRegistration sShowView("showview", [] { return std::make_unique<ShowViewScene>(); });

}  // namespace
