// Any bytes as the rates file a user edited and the account reads back: the account's
// securities keep their number and names, a price read is a finite number, and a
// security whose prices changed carries today's date. The file is left as it was.
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "fuzz/FuzzScratch.h"
#include "platform/UserInteraction.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct QuietInteraction : PlatformHeadlessInteraction {
    void Alert(const PlatformMessage&) override {}
    void Warning(const PlatformMessage&) override {}
};

void Check(bool ok) {
    if (!ok) std::abort();
}

struct Held {
    const char* name;
    const char* isin;
};
constexpr Held kHeld[] = {{"Actions Alpha", "FR0000120271"}, {"Obligations Beta", ""}, {"Fonds Gamma", "12345"}};
constexpr uint32_t kOldDate = 1000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietInteraction ui;
    PlatformSetUI(&ui);
    FakeContainer container;
    MemoryUserPreferences group;
    MemoryCompte compte;
    compte.Open();
    VUVCompteTitresSet* titres = compte.GetTitres();
    short ids[3] = {};
    for (int n = 0; n < 3; ++n) {
        Titre titre;
        CPStrCopy(Pascal(kHeld[n].isin), titre.codeISIN);
        titre.coursAchat = titre.coursVente = 10;
        titre.dateMAJ = kOldDate;
        ids[n] = titres->GetUniqueID();
        titres->AddResource(ids[n], Pascal(kHeld[n].name), titre, nullptr);
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzScratch scratch;
    FSSpec file;
    Check(PlatformPathToSpec(FuzzScratchFolder() + "/cours.txt", &file) == kNoErr);
    Check(PlatformCreate(file, CPFourCC("ttxt"), CPFourCC("TEXT")) == kNoErr);
    FuzzWriteDataFork(file, bytes);

    compte.UpdateTitresRates(file);

    Check(titres->GetResourcesCount() == 3);
    for (int n = 0; n < 3; ++n) {
        Titre titre;
        Check(titres->ReadResource(ids[n], &titre));
        Str255 name = {};
        titres->GetResourceName(ids[n], name);
        Check(Text(name) == kHeld[n].name);
        Check(std::isfinite(double(titre.coursAchat)) && std::isfinite(double(titre.coursVente)));
        const bool changed = titre.coursAchat != 10 || titre.coursVente != 10;
        Check(!changed || titre.dateMAJ != kOldDate);
    }
    return 0;
}
