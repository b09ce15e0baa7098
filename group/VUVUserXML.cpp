// The group's XML export: its identity, account-list settings and address, the
// record sets it shares with the accounts and its articles, then every account with
// its own content.
// Nothing reads it back.
#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "core/CPXMLWriter.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "group/VUVUserTitresSet.h"
#include "records/UserCompte.h"
#include "records/VUVArticleDataStructure.h"
#include "records/VUVImmobilisationDataStructure.h"
#include "records/VUVOpAutoDataStructure.h"
#include "records/VUVSharedDataStructures.h"

#include <algorithm>
#include <iterator>

namespace {

void AddValue(CPXMLWriterNode& node, const char* name, const unsigned char* text) {
    CPXMLWriterValue(&node, CPString(name), text, false, false).WriteXML();
}

void AddValue(CPXMLWriterNode& node, const char* name, int32_t number) {
    CPXMLWriterValue(&node, CPString(name), number, false, false).WriteXML();
}

void AddSet(CPXMLWriterNode& node, const char (&type)[5], const CPResourceStructure& table) {
    CPXMLWriterAddResourceSet(node, CPFourCC(type), table, true);
}

} // namespace

void VUVUserPreferences::ExportXML(CPXMLWriterNode& node) {
    VUVUserComptesPrefs comptesPrefs;
    GetPrefs(&comptesPrefs);
    VUVUserAddress address;
    GetUserAddress(&address);
    {
        CPXMLWriterNode groupe(&node, CPString("GROUPE"), true, false);
        groupe.WriteHeader();
        Str255 name = {}, password = {};
        AddValue(groupe, "NOM", GetName(name));
        // Only whether there is one: the password itself never leaves the group.
        AddValue(groupe, "MOTDEPASSE", CPString(GetPassword(password) ? "1" : "0"));
        std::fill(std::begin(password), std::end(password), 0);
        // The code's four characters, as the tagged-text form writes them ("EUR ").
        AddValue(groupe, "COMPTES_DEVISE", CPDataTypeString(comptesPrefs.devise));
        AddValue(groupe, "COMPTES_SORTBY", int32_t(comptesPrefs.sortOrder));
        AddValue(groupe, "ADRESSE_SOCIETE", address.company);
        AddValue(groupe, "ADRESSE_NOM", address.lastName);
        AddValue(groupe, "ADRESSE_PRENOM", address.firstName);
        AddValue(groupe, "ADRESSE_ADRESSE1", address.address1);
        AddValue(groupe, "ADRESSE_ADRESSE2", address.address2);
        AddValue(groupe, "ADRESSE_CP", address.cp);
        AddValue(groupe, "ADRESSE_VILLE", address.town);
        AddValue(groupe, "ADRESSE_PAYS", address.country);
        AddValue(groupe, "ADRESSE_TEL", address.phone);
        AddValue(groupe, "ADRESSE_FAX", address.fax);
        AddValue(groupe, "ADRESSE_EMAIL", address.email);

        AddSet(groupe, "DEVI", VUVDeviseDataStructure(GetDevises()));
        AddSet(groupe, "CATE", VUVCategorieDataStructure(GetCategories()));
        AddSet(groupe, "AFFE", VUVAffectationDataStructure(GetAffectations()));
        AddSet(groupe, "MODE", VUVUserModeDataStructure(GetModes()));
        AddSet(groupe, "TITR", VUVTitreDataStructure(GetTitres(), false));
        AddSet(groupe, "COLO", VUVColorDataStructure(GetColors()));
        AddSet(groupe, "TIER", VUVDicoDataStructure(GetDico()));
        AddSet(groupe, "SEL ",
               VUVSelectionDataStructure(GetOpSelections(), GetCategories(), GetAffectations(), GetModes(),
                                         GetTVAs(), GetTiers(), GetAffaires()));
        AddSet(groupe, "FLTS", VUVFilterSetDataStructure(GetFiltersSets()));
        AddSet(groupe, "FLTR",
               VUVFilterDataStructure(GetFilters(), GetCategories(), GetAffectations(), GetModes(), GetTVAs(),
                                      GetTiers(), GetAffaires(), GetFiltersSets()));
        AddSet(groupe, "IMMO", VUVImmobilisationDataStructure(GetImmobilisations()));
        // An article names its category and VAT rate rather than giving their ids.
        AddSet(groupe, "ARTI", VUVArticleDataStructure(GetArticles(), GetCategories(), GetTVAs()));
    }

    CPXMLWriterNode comptes(&node, CPString("COMPTES"), true, false);
    comptes.WriteHeader();
    VUVUserComptesSet* list = GetComptes();
    for (short position = 1, count = GetNbOfComptes(); position <= count; ++position) {
        VUVUserCompteServices* account = nullptr;
        if (!GetNthCompte(position, &account, true)) account = OpenCompte(position, true, false);
        // Only an account document can write its own content.
        auto* compte = dynamic_cast<VUVCompte*>(account);
        short id = 0;
        if (!compte || !GetNthCompte(position, &id)) continue;
        UserCompte record;
        if (!list->ReadResource(id, &record)) continue;
        Str255 name = {};
        list->GetResourceName(id, name);
        CPXMLWriterNode entry(&comptes, CPString("COMPTE"), true, false);
        entry.WriteHeader();
        AddValue(entry, "ID", int32_t(id));
        AddValue(entry, "NAME", name);
        CPXMLWriterAddData(entry, &id, VUVUserCompteDataStructure(list), true);
        compte->ExportXML(entry);
    }
}
