// The criteria editor of an account's operations (dialog 1006), opened by a button of
// a small window over an account kept in memory with a few categories, modes and third
// parties. The window's status line shows what the editor gave back: the search, its
// name and the account's saved selections.
#include "Scenes.h"
#include "core/CPString.h"

#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "core/CPResourceSet.h"
#include "platform/MacRoman.h"
#include "platform/NumberText.h"
#include "platform/kit/PlatformControl.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionCriteria.h"
#include "records/VUVSelectionMask.h"
#include "tests/support/MemoryCompte.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Mac(const std::string& utf8) {
    return CPMacRomanFromUTF8(utf8);
}

std::string UTF8(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

std::string Amount(double v) {
    return PlatformFixedText(v, 2);
}

struct SelectionScene : ScriptScene {
    SelectionScene() : window(PlatformWindowKind::Document, PlatformMakeRect(40, 60, 560, 110), "Sélections") {
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        compte.Open();
        for (const char* name : {"Alimentation", "Loisirs", "Loyer", "Salaire"}) Add(*compte.GetCategories(), name);
        for (const char* name : {"Carte", "Chèque", "Virement"}) Add(*compte.GetModes(), name);
        for (const char* name : {"Boulangerie", "Dupont"}) Add(*compte.GetTiers(), name);
        window.SetContentView(&content);
        content.SetFrame(PlatformMakeRect(0, 0, 560, 110));
        open.SetFrame(PlatformMakeRect(10, 10, 100, 28));
        open.SetTitle("Critères…");
        open.SetIdentifier("bouton1");
        open.SetAction([this](PlatformControl&) { Open(); });
        content.AddSubview(&open);
        status.SetFrame(PlatformMakeRect(10, 46, 540, 60));
        status.SetIdentifier("etat");
        status.SetWraps(true);
        content.AddSubview(&status);
        window.OrderFront();
    }
    ~SelectionScene() override { gRecordHooks.selectionModule = nullptr; }

    static void Add(CPResourceSet& set, const char* utf8) {
        std::vector<char> data(set.GetDefaultBufferSize(), 0);
        const short id = set.GetUniqueID();
        set.GetDefaultResource(id, data.data());
        unsigned char name[256];
        const std::string mac = Mac(utf8);
        name[0] = uint8_t(mac.size());
        std::copy(mac.begin(), mac.end(), name + 1);
        set.AddResource(id, name, data.data(), uint32_t(data.size()), nullptr);
    }

    std::string Names(CPResourceSet& set, Handle ids) {
        std::string out;
        for (int16_t n = 1; n <= GetIdListCount(ids); ++n) {
            unsigned char name[256] = {0};
            set.GetResourceName(GetIdListItem(ids, n), name);
            out += (n > 1 ? "," : "") + UTF8(name);
        }
        return out;
    }

    void Open() {
        const bool ok = VUVCompteSelectionDialog(&compte, name, &mask, false, true, true, false);
        std::string label;
        for (int i = 1; i <= mask.libl[0]; ++i)
            label += mask.libl[i] == 0xC2 ? std::string("¦") : PlatformMacRomanToUTF8(std::string(1, char(mask.libl[i])));
        std::string out = ok ? "ok" : "annulé";
        out += " nom=" + UTF8(name);
        out += " libellé=" + label + (mask.libO ? " (ou)" : " (et)");
        out += " montant=" + std::to_string(mask.mntT) + "/" + std::to_string(mask.mntM) + " " +
               Amount(mask.mntMin) + ".." + Amount(mask.mntMax);
        out += " date=" + std::to_string(mask.datM) + " " + UTF8(mask.datMin);
        out += " catégories=" + Names(*compte.GetCategories(), mask.GetList(mask.cate));
        out += " sélections=";
        CPResourceSet& saved = *compte.GetSelections();
        for (short n = 1; n <= saved.GetResourcesCount(); ++n) {
            unsigned char s[256] = {0};
            saved.GetResourceName(saved.GetNthResource(n, true), s);
            out += (n > 1 ? "," : "") + UTF8(s);
        }
        status.SetStringValue(out);
    }

    MemoryCompte compte;
    VUVSelectionMask mask;
    unsigned char name[256] = {0};
    PlatformWindow window;
    PlatformView content;
    PlatformButton open;
    PlatformStaticText status;
};

SceneRegistration sSelection("selection", [] { return std::make_unique<SelectionScene>(); });

} // namespace
