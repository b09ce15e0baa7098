#include "account/VUVCompteWindows.h"

#include "account/VUVCompte.h"
#include "account/VUVDocumentHooks.h"

VUVCompteListServices* VUVGetCompteListServices(const VUVCompte& compte) {
    VUVModule* list = compte.GetCompteList();
    return list && gDocumentHooks.compte.listServices ? gDocumentHooks.compte.listServices(list) : nullptr;
}

void VUVCompte::DoUserShowBilan(TypeOfBilan kind) {
    if (auto show = gDocumentHooks.compte.showBilan) show(*this, kind);
}

void VUVCompte::DoUserShowBilanCroise() {
    if (auto show = gDocumentHooks.compte.showBilanCroise) show(*this);
}

void VUVCompte::DoUserShowCategories() {
    if (auto show = gDocumentHooks.compte.showCategories) show(*this);
}

void VUVCompte::DoUserShowReleves() {
    if (auto show = gDocumentHooks.compte.showReleves) show(*this);
}

void VUVCompte::DoUserShowTresorerie() {
    if (auto show = gDocumentHooks.compte.showTresor) show(*this);
}

void VUVCompte::DoUserShowPortefeuille() {
    if (auto show = gDocumentHooks.compte.showTitres) show(*this);
}

void VUVCompte::DoUserShowNotes() {
    if (auto show = gDocumentHooks.compte.showNotes) show(*this);
}

void VUVCompte::DoUserShowAffectations() {
    if (auto show = gDocumentHooks.compte.showAffectations) show(*this);
}

void VUVCompte::DoUserShowFiltres() {
    if (auto show = gDocumentHooks.compte.showFiltres) show(*this);
}

void VUVCompte::DoUserShowWeb() {
    if (auto show = gDocumentHooks.compte.showWeb) show(*this);
}

void VUVCompte::DoUserShowInternet() {
    if (auto show = gDocumentHooks.compte.showInternet) show(*this);
}
