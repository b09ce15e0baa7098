#include "accountmodules/VUVQuotaviaChoice.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "core/CPDates.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "records/VUVUserServices.h"
#include "ui/CPChoosers.h"

#include <algorithm>
#include <cstring>

namespace {

enum : short {
    kQuotaviaStrings = 413, kQuotaviaNoMarches = 9, kQuotaviaChooseMarcheTitle = 10, kQuotaviaNoValeurs = 11,
    kQuotaviaChooseValeurTitle = 12, kQuotaviaEveryValue = 13,
};
constexpr uint32_t kQuotaviaFileSpecSize = 70;

// One line per item showing its name; the chosen item is copied out.
template <class Item> bool ChooseQuotaviaItem(const CPArray_T<Item>& items, short titleIndex, Item* chosen) {
    CPChooseItemListDialog dialog(CPString(kQuotaviaStrings, titleIndex), nullptr, false);
    const uint32_t count = items.GetNumItems();
    for (uint32_t n = 1; n <= count; ++n) {
        Item item;
        items.GetArrayItem(n, item);
        dialog.AddStringRow(item.name);
    }
    VUVUserServices* group = VUVGetUserServices();
    PlatformPoint* place = group ? group->GetEnumerationPos() : nullptr;
    PlatformPoint own{-1, -1};
    short row = -1;
    if (!dialog.ChooseOneItem(&row, place ? place : &own) || row < 0 || uint32_t(row) >= count) return false;
    if (chosen) items.GetArrayItem(uint32_t(row) + 1, *chosen);
    return true;
}

} // namespace

bool VUVQuotaviaChooseMarcheIn(const CPArray_T<VUVQuotaviaMarche>& marches, VUVQuotaviaMarche* marche) {
    return ChooseQuotaviaItem(marches, kQuotaviaChooseMarcheTitle, marche);
}

bool VUVQuotaviaChooseValeurIn(const CPArray_T<VUVQuotaviaValeur>& valeurs, VUVQuotaviaValeur* valeur) {
    return ChooseQuotaviaItem(valeurs, kQuotaviaChooseValeurTitle, valeur);
}

bool VUVQuotaviaChooseMarche(VUVQuotaviaMarche* marche) {
    CPArray_T<VUVQuotaviaMarche> marches;
    if (!VUVQuotaviaGetMarches(marches)) {
        CPAlertDialog(kQuotaviaStrings, kQuotaviaNoMarches);
        return false;
    }
    return VUVQuotaviaChooseMarcheIn(marches, marche);
}

bool VUVQuotaviaChooseValeur(const VUVQuotaviaMarche& marche, VUVQuotaviaValeur* valeur) {
    CPArray_T<VUVQuotaviaValeur> valeurs;
    if (!VUVQuotaviaGetValeurs(marche, valeurs)) {
        CPAlertDialog(kQuotaviaStrings, kQuotaviaNoValeurs);
        return false;
    }
    return VUVQuotaviaChooseValeurIn(valeurs, valeur);
}

void VUVQuotaviaUpdate(const AEDesc& notice, VUVContainer& container) {
    try {
        AEDesc file, code;
        if (PlatformAEGetParamDesc(notice, kVUVQuotaviaFileParam, &file) != kNoErr ||
            file.descriptorType != CPFourCC("fss ") || file.data.size() != kQuotaviaFileSpecSize)
            return;
        if (PlatformAEGetParamDesc(notice, kVUVQuotaviaCodeParam, &code) != kNoErr ||
            code.descriptorType != CPFourCC("TEXT"))
            return;
        Str255 sico = {0};
        sico[0] = uint8_t(std::min<size_t>(code.data.size(), 255));
        std::memcpy(sico + 1, code.data.data(), sico[0]);
        const bool every = CPEqualString(sico, CPString(kQuotaviaStrings, kQuotaviaEveryValue), false);
        for (short n = 1; n <= container.GetNbOfComptes(); ++n) {
            auto* compte = dynamic_cast<VUVCompte*>(container.GetNthCompte(n));
            if (!compte) continue;
            if (every) {
                compte->UpdateTitresRates();
                continue;
            }
            VUVQuotaviaCotation cotation;
            if (!VUVQuotaviaGetCotation(VUVQuotaviaValeur(sico, nullptr), CPGetDate(), false, &cotation)) continue;
            double achat = cotation.values[3], vente = cotation.values[3];
            compte->UpdateTitreRate(sico, cotation.date, achat, vente);
        }
    } catch (...) {
        // A notice that cannot be handled ends here, silently.
    }
}
