#include "displays/account/VUVMainWindowCompteListeDisplay.h"

#include "mainwindow/VUVMainWindow.h"
#include "ui/CPDataViewerPanes.h"

namespace {

// Each display: the list it shows and the tips of its add, delete and edit buttons.
template <class Kind> struct ListeDisplay {
    short id;
    Kind kind;
    VUVRecordListPanes::Tips tips;
};
constexpr ListeDisplay<VUVCompteListeKind> kListes[] = {
    {2904, VUVCompteListeKind::kChequiers,
     {"Ajouter un nouveau chéquier", "Supprimer un chéquier", "Modifier un chéquier"}},
    {2905, VUVCompteListeKind::kModes,
     {"Ajouter un mode de paiement", "Supprimer un mode de paiement", "Modifier un mode de paiement"}},
    {2906, VUVCompteListeKind::kOpAutos,
     {"Ajouter une opération automatique", "Supprimer une opération automatique",
      "Modifier une opération automatique"}},
    {2907, VUVCompteListeKind::kOpPreds,
     {"Ajouter une nouvelle opération prédéfinie", "Supprimer une opération prédéfinie",
      "Modifier une opération prédéfinie"}},
    {2908, VUVCompteListeKind::kSousOpPreds,
     {"Ajouter une sous-opération prédéfinie", "Supprimer une sous-opération prédéfinie",
      "Modifier une sous-opération prédéfinie"}},
    {2909, VUVCompteListeKind::kDestinations,
     {"Ajouter un nouveau compte de destination de virement", "Supprimer un compte de detination de virement",
      "Modifier un compte de detination de virement"}},
    {2910, VUVCompteListeKind::kLibelles,
     {"Ajouter un nouveau libellé bancaire", "Supprimer un libellé bancaire", "Modifier un libellé bancaire"}},
};
constexpr ListeDisplay<VUVCompteRecordsKind> kRecords[] = {
    {2903, VUVCompteRecordsKind::kAffectations,
     {"Ajouter une nouvelle affectation", "Supprimer une affectation", "Modifier une affectation"}},
    {2920, VUVCompteRecordsKind::kAffaires,
     {"Ajouter une nouvelle affaire", "Supprimer une affaire", "Modifier une affaire"}},
    {2921, VUVCompteRecordsKind::kTauxTVA,
     {"Ajouter un nouveau taux de TVA", "Supprimer un taux de TVA", "Modifier un taux de TVA"}},
    {2922, VUVCompteRecordsKind::kTiers, {"Ajouter un nouveau tiers", "Supprimer un tiers", "Modifier un tiers"}},
};

template <class Kind, size_t N> const ListeDisplay<Kind>* Find(const ListeDisplay<Kind> (&table)[N], short id) {
    for (const ListeDisplay<Kind>& d : table)
        if (d.id == id) return &d;
    return nullptr;
}

} // namespace

VUVMainWindowDisplay* VUVMakeCompteListeDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte) {
    if (const auto* d = Find(kListes, id))
        return new VUVMainWindowCompteListeDisplay(&window, documentItem, id, area, &compte, d->kind, d->tips);
    if (const auto* d = Find(kRecords, id))
        return new VUVMainWindowCompteRecordsDisplay(&window, documentItem, id, area, &compte, d->kind, d->tips);
    return nullptr;
}
