// The group's own references to its shared tables: invoices, invoice lines and
// articles follow when an entry is merged or deleted; articles and address-book links
// are renamed, tested for use and cleared before deletion; budget posts keep their
// monthly extras; tables given by an account are merged into the group's by name.
#include "core/CPException.h"
#include "core/CPResourceSet_T.h"
#include "group/VUVBudgetExtras.h"
#include "group/VUVUserExternIDs.h"
#include "group/VUVUserPreferences.h"
#include "records/Identifiers.h"
#include "records/UserCompte.h"

#include <vector>

namespace {

bool Holds(CPResourceSet* set, short id) {
    return set && id != 0 && set->ResourceExists(id);
}

// Rewrites, in index order, each record of the set whose field holds oldId.
template <class T, class F> void ReplaceInRecords(CPResourceSet* set, F T::*field, short oldId, short newId) {
    if (!set) return;
    for (short n = 1, count = set->GetResourcesCount(); n <= count; ++n) {
        const short id = set->GetNthResource(n, true);
        T record;
        if (!set->ReadResource(id, &record, sizeof record)) continue;
        if (record.*field != oldId) continue;
        record.*field = F(newId);
        set->SetResource(id, &record, sizeof record);
    }
}

int32_t sComparePosteExtraItems(const void* key, const PosteExtraItem& item, uint32_t, void*) {
    const auto* k = static_cast<const PosteExtraItem*>(key);
    if (k->year != item.year) return int32_t(uint16_t(k->year)) - int32_t(uint16_t(item.year));
    return int32_t(uint16_t(k->month)) - int32_t(uint16_t(item.month));
}

using PostesExtraSet = CPResourceSetArray_T<PosteExtra, PosteExtraItem>;

} // namespace

// ---- invoices and lines

void VUVUserPreferences::ReplaceInFactures(CPResID FactureHeader::*field, short oldId, short newId) {
    FactureHeader header;
    int32_t key = 0;
    // Keys are collected first: rewriting an invoice may move its blocks.
    std::vector<int32_t> keys;
    for (bool more = GetFirstFacture(&header, &key); more; more = GetNextFacture(&header, &key)) {
        if (header.*field == oldId) keys.push_back(key);
    }
    for (int32_t k : keys) {
        Facture facture;
        GetFacture(k, &facture);
        facture.header.*field = newId;
        ModifyFacture(k, facture);
    }
}

void VUVUserPreferences::ReplaceInLignes(CPResID LigneFacture::*field, short oldId, short newId) {
    FactureHeader header;
    int32_t key = 0;
    std::vector<int32_t> keys;
    for (bool more = GetFirstFacture(&header, &key); more; more = GetNextFacture(&header, &key)) keys.push_back(key);
    for (int32_t k : keys) {
        Facture facture;
        GetFacture(k, &facture);
        bool changed = false;
        for (uint32_t n = 1, count = facture.lignes.GetNumItems(); n <= count; ++n) {
            LigneFacture ligne;
            facture.lignes.GetArrayItem(n, ligne);
            if (ligne.*field != oldId) continue;
            ligne.*field = newId;
            facture.lignes.SetArrayItem(n, ligne);
            changed = true;
        }
        if (changed) ModifyFacture(k, facture);
    }
}

void VUVUserPreferences::ChangeTiers(short oldId, short newId) {
    ReplaceInFactures(&FactureHeader::client, oldId, newId);
}
void VUVUserPreferences::ChangeAffaire(short oldId, short newId) {
    ReplaceInFactures(&FactureHeader::affaire, oldId, newId);
}
void VUVUserPreferences::ChangeMode(short oldId, short newId) {
    ReplaceInFactures(&FactureHeader::mode, oldId, newId);
}
// Invoices follow a merged or deleted allocation as they follow their third party,
// deal and mode: otherwise they would keep an id that names nothing, or a later entry.
void VUVUserPreferences::ChangeAffectation(short oldId, short newId) {
    ReplaceInFactures(&FactureHeader::affectation, oldId, newId);
}
void VUVUserPreferences::ChangeTauxTVA(short oldId, short newId) {
    ReplaceInLignes(&LigneFacture::tauxTVA, oldId, newId);
    ReplaceInRecords(GetArticles(), &Article::tva, oldId, newId);
}
void VUVUserPreferences::ChangeCategorie(short oldId, short newId) {
    ReplaceInRecords(GetArticles(), &Article::categorie, oldId, newId);
}
void VUVUserPreferences::ChangeArticle(short oldId, short newId) {
    ReplaceInLignes(&LigneFacture::article, oldId, newId);
}

// ---- articles and address-book links

void VUVUserPreferences::RenameArticle(short id, const unsigned char* name) {
    CPResourceSet* articles = GetArticles();
    if (!Holds(articles, id)) return;
    if (!articles->ResourceExists(name)) {
        articles->SetResourceName(id, name);
        return;
    }
    const short existing = articles->GetResourceID(name);
    if (existing == id) return;
    ChangeArticle(id, existing);
    articles->RemoveResource(id);
}

bool VUVUserPreferences::ArticleIsUsed(short id, const unsigned char*) {
    FactureHeader header;
    int32_t key = 0;
    for (bool more = GetFirstFacture(&header, &key); more; more = GetNextFacture(&header, &key)) {
        Facture facture;
        GetFacture(key, &facture);
        for (uint32_t n = 1, count = facture.lignes.GetNumItems(); n <= count; ++n) {
            LigneFacture ligne;
            facture.lignes.GetArrayItem(n, ligne);
            if (ligne.article == id) return true;
        }
    }
    return false;
}

void VUVUserPreferences::ArticleToBeDeleted(short id) {
    if (Holds(GetArticles(), id)) ChangeArticle(id, 0);
}

bool VUVUserPreferences::ExternLinkIsUsed(short id, const unsigned char*) {
    CPResourceSet* tiers = GetTiers();
    for (short n = 1, count = tiers ? tiers->GetResourcesCount() : 0; n <= count; ++n) {
        UserTiers record;
        if (!tiers->ReadResource(tiers->GetNthResource(n, true), &record, sizeof record)) continue;
        if (record.externLinkID == id || record.directoryID == id) return true;
    }
    return false;
}

void VUVUserPreferences::ExternLinkToBeDeleted(short id) {
    CPResourceSet* tiers = GetTiers();
    CPResourceSet* externIDs = GetExternIDs();
    const unsigned char empty[1] = {0};
    for (short n = 1, count = tiers ? tiers->GetResourcesCount() : 0; n <= count; ++n) {
        const short tiersId = tiers->GetNthResource(n, true);
        UserTiers record;
        if (!tiers->ReadResource(tiersId, &record, sizeof record)) continue;
        if (record.externLinkID == id) {
            record.externLinkID = 0;
            // Ids in a book the third party no longer names mean nothing.
            if (externIDs) {
                VUVUserExternIDs ids(*externIDs);
                record.SetPersonExternID(ids, empty);
                record.SetCompanyExternID(ids, empty);
            }
            tiers->SetResource(tiersId, &record, sizeof record);
        }
        if (record.directoryID == id) {
            record.directoryID = 0;
            tiers->SetResource(tiersId, &record, sizeof record);
        }
    }
}

// ---- monthly extras of budget posts

bool VUVUserPreferences::GetBudgetExtra(short posteId, CPMonth month, CPYear year, PosteExtraItem* item) {
    auto* extras = dynamic_cast<PostesExtraSet*>(GetPostesExtra());
    if (!extras || !Holds(extras, posteId)) return false;
    PosteExtra header;
    CPArray_T<PosteExtraItem> list;
    if (!extras->ReadResource(posteId, &header, list)) return false;
    const PosteExtraItem key(month, year);
    uint32_t index = 0;
    bool exact = false;
    if (!list.FindSortedItem(&key, nullptr, sComparePosteExtraItems, &index, &exact) || !exact) return false;
    list.GetArrayItem(index, *item);
    return true;
}

void VUVUserPreferences::SetBudgetExtra(short posteId, CPMonth month, CPYear year, const PosteExtraItem& item) {
    PosteExtraItem stored = item;
    stored.month = month;
    stored.year = year;
    VUVSetBudgetExtras(*this, posteId, {stored});
}

void VUVSetBudgetExtras(VUVUserPreferences& group, short posteId, const std::vector<PosteExtraItem>& items) {
    if (items.empty()) return;
    auto* extras = dynamic_cast<PostesExtraSet*>(group.GetPostesExtra());
    if (!extras) throw CPException(kParamErr);
    if (!extras->ResourceExists(posteId)) {
        Str255 name = {0};
        if (CPResourceSet* postes = group.GetPostes(); Holds(postes, posteId)) postes->GetResourceName(posteId, name);
        extras->AddResource(posteId, name, PosteExtra(), CPArray_T<PosteExtraItem>(), nullptr);
    }
    PosteExtra header;
    CPArray_T<PosteExtraItem> list;
    extras->GetResource(posteId, &header, list);
    for (const PosteExtraItem& stored : items) {
        uint32_t index = 0;
        bool exact = false;
        // Not found past the last item: it goes at the end.
        if (!list.FindSortedItem(&stored, nullptr, sComparePosteExtraItems, &index, &exact)) list.AddItem(stored);
        else if (exact) list.SetArrayItem(index, stored);
        else list.InsertItem(index, stored);
    }
    extras->SetResource(posteId, header, list);
}

// ---- tables given by an account

void VUVUserPreferences::CheckResource(uint32_t, void*, uint32_t) {}

void VUVUserPreferences::CheckResources(uint32_t, CPResourceSet* set) {
    if (!set) return;
    std::vector<short> unnamed;
    for (short n = 1, count = set->GetResourcesCount(); n <= count; ++n) {
        const short id = set->GetNthResource(n, true);
        Str255 name;
        set->GetResourceName(id, name);
        if (name[0] == 0) unnamed.push_back(id);
    }
    for (short id : unnamed) set->RemoveResource(id);
}

void VUVUserPreferences::CheckResources(uint32_t type, CPResourceSet* groupSet, CPResourceSet* otherSet,
                                        void* buffer, uint32_t size) {
    if (!groupSet || !otherSet) return;
    std::vector<short> unnamed;
    for (short n = 1, count = otherSet->GetResourcesCount(); n <= count; ++n) {
        const short id = otherSet->GetNthResource(n, true);
        Str255 name;
        otherSet->GetResourceName(id, name);
        if (name[0] == 0) {
            unnamed.push_back(id);
            continue;
        }
        if (groupSet->ResourceExists(name)) continue;
        if (!otherSet->ReadResource(id, buffer, size)) continue;
        CheckResource(type, buffer, size);
        groupSet->AddResource(groupSet->GetUniqueID(), name, buffer, size, nullptr);
    }
    for (short id : unnamed) otherSet->RemoveResource(id);
}
