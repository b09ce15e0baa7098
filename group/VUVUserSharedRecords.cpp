// The six tables a group shares with its accounts (categories, allocations, payment
// modes, VAT rates, third parties, deals): whether an entry is used, what goes before
// one is removed, and renames and merges carried into the open accounts. An
// account's copy of an entry is matched by name.
#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"

#include <vector>

namespace {

// The account document's own operations on third parties and deals. An account
// that is no account document cannot say whether it uses them: its entry is kept.
VUVCompte* AsCompte(VUVCompteServices& account) {
    return dynamic_cast<VUVCompte*>(&account);
}

} // namespace

bool VUVUserPreferences::GroupUses(GroupUse use, short id) {
    if (use == GroupUse::none) return false;
    if (use != GroupUse::articlesCategorie) {
        FactureHeader header;
        int32_t position = 0;
        for (bool more = GetFirstFacture(&header, &position); more; more = GetNextFacture(&header, &position)) {
            if (use != GroupUse::tauxTVA) {
                if (InvoicesUse(use, header, id)) return true;
                continue;
            }
            Facture facture;
            GetFacture(position, &facture);
            for (uint32_t n = 1, count = facture.lignes.GetNumItems(); n <= count; ++n) {
                LigneFacture ligne;
                facture.lignes.GetArrayItem(n, ligne);
                if (ligne.tauxTVA == id) return true;
            }
        }
        if (use != GroupUse::tauxTVA) return false;
    }
    CPResourceSet* articles = GetArticles();
    for (short n = 1, count = articles ? articles->GetResourcesCount() : 0; n <= count; ++n) {
        Article article;
        if (!articles->ReadResource(articles->GetNthResource(n, true), &article, sizeof article)) continue;
        if ((use == GroupUse::tauxTVA ? article.tva : article.categorie) == id) return true;
    }
    return false;
}

bool VUVUserPreferences::InvoicesUse(GroupUse use, const FactureHeader& header, short id) {
    switch (use) {
    case GroupUse::facturesMode: return header.mode == id;
    case GroupUse::facturesClient: return header.client == id;
    case GroupUse::facturesAffaire: return header.affaire == id;
    default: return false;
    }
}

void VUVUserPreferences::ChangeEntry(GroupUse use, short oldId, short newId) {
    if (use == GroupUse::none || oldId == newId) return;
    if (use != GroupUse::articlesCategorie) {
        // The positions first: rewriting an invoice may move its lines in the file.
        std::vector<int32_t> positions;
        FactureHeader header;
        int32_t position = 0;
        for (bool more = GetFirstFacture(&header, &position); more; more = GetNextFacture(&header, &position))
            if (use == GroupUse::tauxTVA || InvoicesUse(use, header, oldId)) positions.push_back(position);
        for (int32_t at : positions) {
            Facture old;
            GetFacture(at, &old);
            Facture facture = old;
            bool changed = false;
            auto change = [&](CPResID& field) {
                if (field != oldId) return;
                field = newId;
                changed = true;
            };
            switch (use) {
            case GroupUse::facturesMode: change(facture.header.mode); break;
            case GroupUse::facturesClient: change(facture.header.client); break;
            case GroupUse::facturesAffaire: change(facture.header.affaire); break;
            default:
                for (uint32_t n = 1, count = facture.lignes.GetNumItems(); n <= count; ++n) {
                    LigneFacture ligne;
                    facture.lignes.GetArrayItem(n, ligne);
                    const bool before = changed;
                    change(ligne.tauxTVA);
                    if (changed != before) facture.lignes.SetArrayItem(n, ligne);
                }
                break;
            }
            if (changed) ModifyFacture(at, old, facture);
        }
    }
    if (use != GroupUse::articlesCategorie && use != GroupUse::tauxTVA) return;
    CPResourceSet* articles = GetArticles();
    for (short n = 1, count = articles ? articles->GetResourcesCount() : 0; n <= count; ++n) {
        const short articleId = articles->GetNthResource(n, true);
        Article article;
        if (!articles->ReadResource(articleId, &article, sizeof article)) continue;
        CPResID& field = use == GroupUse::tauxTVA ? article.tva : article.categorie;
        if (field != oldId) continue;
        field = newId;
        articles->SetResource(articleId, &article, sizeof article);
    }
}

bool VUVUserPreferences::EntryIsUsed(CPResourceSet* own, short id, unsigned char* text, GroupUse use,
                                     AccountSetGetter getSet, AccountIsUsed isUsed) {
    // Categories, allocations and payment modes name the group first.
    if (use == GroupUse::none || use == GroupUse::articlesCategorie || use == GroupUse::facturesMode)
        GetName(text);
    Str255 name;
    if (!own || !own->ResourceExists(id)) return false;
    own->GetResourceName(id, name);
    if (name[0] == 0) return false;
    if (GroupUses(use, id)) return true;
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        VUVUserCompteServices* account = nullptr;
        if (!GetNthCompte(p, &account, false)) continue;
        CPResourceSet* theirs = (account->*getSet)();
        if (!theirs || !theirs->ResourceExists(name)) continue;
        if (isUsed(*account, theirs->GetResourceID(name), text)) {
            account->GetName(text);
            return true;
        }
    }
    return false;
}

void VUVUserPreferences::EntryToBeDeleted(CPResourceSet* own, short id, GroupUse use, AccountSetGetter getSet,
                                          AccountIsUsed isUsed, AccountToBeDeleted remove) {
    Str255 name;
    if (!own || !own->ResourceExists(id)) return;
    own->GetResourceName(id, name);
    if (name[0] == 0) return;
    ChangeEntry(use, id, 0);
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        VUVUserCompteServices* account = nullptr;
        if (!GetNthCompte(p, &account, false)) continue;
        CPResourceSet* theirs = (account->*getSet)();
        if (!theirs || !theirs->ResourceExists(name)) continue;
        const short theirId = theirs->GetResourceID(name);
        Str255 unused;
        if (isUsed(*account, theirId, unused)) continue;
        remove(*account, theirId);
        theirs->RemoveResource(theirId);
    }
}

void VUVUserPreferences::RenameEntry(CPResourceSet* own, short id, const unsigned char* name, GroupUse use,
                                     AccountSetGetter getSet, AccountRename rename) {
    Str255 oldName;
    if (!own || !own->ResourceExists(id)) return;
    own->GetResourceName(id, oldName);
    if (oldName[0] == 0) return;
    short other = 0;
    if (own->ResourceExists(name)) {
        other = own->GetResourceID(name);
        if (other == id) return;
        ChangeEntry(use, id, other);
    } else {
        own->SetResourceName(id, name);
    }
    for (short p = 1, count = GetNbOfComptes(); p <= count; ++p) {
        VUVUserCompteServices* account = nullptr;
        if (!GetNthCompte(p, &account, false)) continue;
        CPResourceSet* theirs = (account->*getSet)();
        if (!theirs || !theirs->ResourceExists(oldName)) continue;
        rename(*account, theirs->GetResourceID(oldName), name);
    }
    if (other != 0) own->RemoveResource(id);
}

namespace {

template <auto Member> bool CompteIsUsed(VUVCompteServices& account, short id, unsigned char* text) {
    VUVCompte* compte = AsCompte(account);
    return !compte || (compte->*Member)(id, text);
}
template <auto Member> void CompteCall(VUVCompteServices& account, short id) {
    if (VUVCompte* compte = AsCompte(account)) (compte->*Member)(id);
}
// An account that is no account document keeps its entry under the old name.
template <auto Member> void CompteRename(VUVCompteServices& account, short id, const unsigned char* name) {
    if (VUVCompte* compte = AsCompte(account)) (compte->*Member)(id, name);
}

} // namespace

bool VUVUserPreferences::CategorieIsUsed(short id, unsigned char* text) {
    return EntryIsUsed(GetCategories(), id, text, GroupUse::articlesCategorie, &VUVCompteServices::GetCategories,
                       &VUVCompteServices::CategorieIsUsed);
}
bool VUVUserPreferences::AffectationIsUsed(short id, unsigned char* text) {
    return EntryIsUsed(GetAffectations(), id, text, GroupUse::none, &VUVCompteServices::GetAffectations,
                       &VUVCompteServices::AffectationIsUsed);
}
bool VUVUserPreferences::ModeIsUsed(short id, unsigned char* text) {
    return EntryIsUsed(GetModes(), id, text, GroupUse::facturesMode, &VUVCompteServices::GetModes,
                       &VUVCompteServices::ModeIsUsed);
}
bool VUVUserPreferences::TauxTVAIsUsed(short id, unsigned char* text) {
    return EntryIsUsed(GetTVAs(), id, text, GroupUse::tauxTVA, &VUVCompteServices::GetTVAs,
                       &VUVCompteServices::TauxTVAIsUsed);
}
bool VUVUserPreferences::TiersIsUsed(short id, unsigned char* text) {
    return EntryIsUsed(GetTiers(), id, text, GroupUse::facturesClient, &VUVCompteServices::GetTiers,
                       CompteIsUsed<&VUVCompte::TiersIsUsed>);
}
bool VUVUserPreferences::AffaireIsUsed(short id, unsigned char* text) {
    return EntryIsUsed(GetAffaires(), id, text, GroupUse::facturesAffaire, &VUVCompteServices::GetAffaires,
                       CompteIsUsed<&VUVCompte::AffaireIsUsed>);
}

void VUVUserPreferences::CategorieToBeDeleted(short id) {
    EntryToBeDeleted(GetCategories(), id, GroupUse::articlesCategorie, &VUVCompteServices::GetCategories,
                     &VUVCompteServices::CategorieIsUsed, &VUVCompteServices::CategorieToBeDeleted);
}
void VUVUserPreferences::AffectationToBeDeleted(short id) {
    EntryToBeDeleted(GetAffectations(), id, GroupUse::none, &VUVCompteServices::GetAffectations,
                     &VUVCompteServices::AffectationIsUsed, &VUVCompteServices::AffectationToBeDeleted);
}
void VUVUserPreferences::ModeToBeDeleted(short id) {
    EntryToBeDeleted(GetModes(), id, GroupUse::facturesMode, &VUVCompteServices::GetModes,
                     &VUVCompteServices::ModeIsUsed, &VUVCompteServices::ModeToBeDeleted);
}
void VUVUserPreferences::TauxTVAToBeDeleted(short id) {
    EntryToBeDeleted(GetTVAs(), id, GroupUse::tauxTVA, &VUVCompteServices::GetTVAs,
                     &VUVCompteServices::TauxTVAIsUsed, &VUVCompteServices::TauxTVAToBeDeleted);
}
void VUVUserPreferences::TiersToBeDeleted(short id) {
    EntryToBeDeleted(GetTiers(), id, GroupUse::facturesClient, &VUVCompteServices::GetTiers,
                     CompteIsUsed<&VUVCompte::TiersIsUsed>, CompteCall<&VUVCompte::TiersToBeDeleted>);
}
void VUVUserPreferences::AffaireToBeDeleted(short id) {
    EntryToBeDeleted(GetAffaires(), id, GroupUse::facturesAffaire, &VUVCompteServices::GetAffaires,
                     CompteIsUsed<&VUVCompte::AffaireIsUsed>, CompteCall<&VUVCompte::AffaireToBeDeleted>);
}

void VUVUserPreferences::RenameCategorie(short id, const unsigned char* name) {
    RenameEntry(GetCategories(), id, name, GroupUse::articlesCategorie, &VUVCompteServices::GetCategories,
                CompteRename<&VUVCompte::RenameCategorie>);
}
void VUVUserPreferences::RenameAffectation(short id, const unsigned char* name) {
    RenameEntry(GetAffectations(), id, name, GroupUse::none, &VUVCompteServices::GetAffectations,
                CompteRename<&VUVCompte::RenameAffectation>);
}
void VUVUserPreferences::RenameMode(short id, const unsigned char* name) {
    RenameEntry(GetModes(), id, name, GroupUse::facturesMode, &VUVCompteServices::GetModes,
                CompteRename<&VUVCompte::RenameMode>);
}
void VUVUserPreferences::RenameTauxTVA(short id, const unsigned char* name) {
    RenameEntry(GetTVAs(), id, name, GroupUse::tauxTVA, &VUVCompteServices::GetTVAs,
                CompteRename<&VUVCompte::RenameTauxTVA>);
}
void VUVUserPreferences::RenameTiers(short id, const unsigned char* name) {
    RenameEntry(GetTiers(), id, name, GroupUse::facturesClient, &VUVCompteServices::GetTiers,
                CompteRename<&VUVCompte::RenameTiers>);
}
void VUVUserPreferences::RenameAffaire(short id, const unsigned char* name) {
    RenameEntry(GetAffaires(), id, name, GroupUse::facturesAffaire, &VUVCompteServices::GetAffaires,
                CompteRename<&VUVCompte::RenameAffaire>);
}
