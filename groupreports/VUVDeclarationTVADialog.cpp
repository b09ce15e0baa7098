#include "groupreports/VUVDeclarationTVADialog.h"

#include "core/CPNumbers.h"
#include "group/VUVUserPreferences.h"
#include "groupreports/VUVCalculTVA.h"
#include "records/TVA.h"
#include "records/VUVUserBudgetPrefs.h"
#include "register/VUVDialogLoop.h"
#include "platform/toolbox/PlatformDialogs.h"
#include "ui/CPDialogTextItem.h"

namespace {

using Field = VUVTVAField;

// The figures of the form, in the order of its items.
constexpr Field kFields[] = {
    VUV_TVA_FIELD(ventes),     VUV_TVA_FIELD(acquiCEE),   VUV_TVA_FIELD(livraisonCEE),
    VUV_TVA_FIELD(exportHorsCEE), VUV_TVA_FIELD(baseN),   VUV_TVA_FIELD(tvaN),
    VUV_TVA_FIELD(baseR),      VUV_TVA_FIELD(tvaR),       VUV_TVA_FIELD(baseN_dom),
    VUV_TVA_FIELD(tvaN_dom),   VUV_TVA_FIELD(baseR_dom),  VUV_TVA_FIELD(tvaR_dom),
    VUV_TVA_FIELD(tvaDedImmo), VUV_TVA_FIELD(tvaDed),     VUV_TVA_FIELD(tvaCredit),
    VUV_TVA_FIELD(tvaDemandeRemboursement), VUV_TVA_FIELD(tvaReversee), VUV_TVA_FIELD(tvaRemboursee),
};

constexpr short kMaxName = 255;

} // namespace

VUVDeclarationTVADlg::VUVDeclarationTVADlg(VUVUserPreferences& group, const DeclarationTVA& declaration,
                                           const unsigned char* name)
    : CPDialog(kVUVDeclarationTVADialogId, CPUpdateFilter), mGroup(group), mDeclaration(declaration) {
    if (!GetDialog()) return;
    const short decimals = group.GetDecimals();
    const bool thousands = group.GetThousands();
    mName = std::make_unique<CPDialogTextItem>(this, kDeclarationTVAName, name, true, true, kMaxName);
    mAnnee = std::make_unique<CPDialogMinMaxLongTextItem>(this, kDeclarationTVAAnnee, long(declaration.annee), 1904,
                                                          2100, false);
    VUVUserCalculTVAPrefs prefs;
    group.GetPrefs(&prefs);
    const long periods = prefs.frequence == 1 ? 4 : prefs.frequence == 2 ? 1 : 12;
    mPeriode = std::make_unique<CPDialogMinMaxLongTextItem>(this, kDeclarationTVAPeriode, long(declaration.periode), 1,
                                                            periods, false);
    for (size_t i = 0; i < std::size(kFields); ++i)
        mAmounts.push_back(std::make_unique<CPDialogNumTextItem>(this, short(kDeclarationTVAFirstAmount + 2 * i),
                                                                 double(Fig(declaration, kFields[i])), decimals, thousands,
                                                                 false));
    Recalculate();
    mName->SelectAllText();
}

VUVDeclarationTVADlg::~VUVDeclarationTVADlg() = default;

DeclarationTVA VUVDeclarationTVADlg::Current() {
    DeclarationTVA d = mDeclaration;
    if (!GetDialog()) return d;
    d.annee = CPYear(mAnnee->GetLong());
    d.periode = int16_t(mPeriode->GetLong());
    for (size_t i = 0; i < std::size(kFields); ++i) Fig(d, kFields[i]) = mAmounts[i]->GetNum();
    Calculate(d, true);
    return d;
}

void VUVDeclarationTVADlg::Recalculate() {
    if (!GetDialog()) return;
    const DeclarationTVA d = Current();
    const short decimals = mGroup.GetDecimals();
    const bool thousands = mGroup.GetThousands();
    // Static texts: written straight into the dialog.
    const std::pair<short, double> closing[] = {{kDeclarationTVADue, double(d.tvaDue)},
                                                {kDeclarationTVACreditAReporter, double(d.tvaCreditAReporter)},
                                                {kDeclarationTVAAReverser, double(d.tvaAReverser)}};
    for (const auto& [item, value] : closing) {
        unsigned char text[64] = {0};
        MacNumToStr(value, text, decimals, thousands);
        PlatformSetDialogItemText(GetDialog(), item, std::string(reinterpret_cast<char*>(text + 1), text[0]));
    }
}

bool VUVDeclarationTVADlg::Store(DeclarationTVA& declaration, unsigned char* name) {
    if (!IsValidDialog()) return false;
    declaration = Current();
    mName->GetText(name);
    return true;
}

bool VUVDeclarationTVADlg::Edit(DeclarationTVA& declaration, unsigned char* name) {
    return VUVRunEntryDialog(
        *this, mOwnPlace, [&] { return Store(declaration, name); },
        VUVDefaultThen(*this, [&](short) { Recalculate(); }), [&](short) { Recalculate(); });
}

bool VUVDeclarationTVADialog(VUVUserPreferences& group, DeclarationTVA& declaration, unsigned char* name) {
    VUVDeclarationTVADlg dialog(group, declaration, name);
    return dialog.Edit(declaration, name);
}
