#include "account/VUVCompteWindows.h"

#include "account/VUVCompte.h"

namespace {
VUVCompteWindows gCompteWindows;
} // namespace

void VUVSetCompteWindows(const VUVCompteWindows& windows) {
    gCompteWindows = windows;
}

const VUVCompteWindows& VUVGetCompteWindows() {
    return gCompteWindows;
}

VUVCompteListServices* VUVGetCompteListServices(const VUVCompte& compte) {
    VUVModule* list = compte.GetCompteList();
    return list && gCompteWindows.listServices ? gCompteWindows.listServices(list) : nullptr;
}

void VUVCompte::DoUserShowBilan(TypeOfBilan kind) {
    if (auto show = gCompteWindows.showBilan) show(*this, kind);
}

void VUVCompte::DoUserShowBilanCroise() {
    if (auto show = gCompteWindows.showBilanCroise) show(*this);
}

void VUVCompte::DoUserShowCategories() {
    if (auto show = gCompteWindows.showCategories) show(*this);
}

void VUVCompte::DoUserShowReleves() {
    if (auto show = gCompteWindows.showReleves) show(*this);
}

void VUVCompte::DoUserShowTresorerie() {
    if (auto show = gCompteWindows.showTresor) show(*this);
}

void VUVCompte::DoUserShowPortefeuille() {
    if (auto show = gCompteWindows.showTitres) show(*this);
}

void VUVCompte::DoUserShowNotes() {
    if (auto show = gCompteWindows.showNotes) show(*this);
}

void VUVCompte::DoUserShowAffectations() {
    if (auto show = gCompteWindows.showAffectations) show(*this);
}

void VUVCompte::DoUserShowFiltres() {
    if (auto show = gCompteWindows.showFiltres) show(*this);
}

void VUVCompte::DoUserShowWeb() {
    if (auto show = gCompteWindows.showWeb) show(*this);
}

void VUVCompte::DoUserShowInternet() {
    if (auto show = gCompteWindows.showInternet) show(*this);
}
