#include "records/VUVCompteReferenceSets.h"

#include "core/CPFileAlias.h"
#include "core/CPQuestions.h"
#include "platform/Collation.h"
#include "records/MontantSet.h"
#include "records/VUVCompteSettingsSets.h"
#include "records/VUVEntryEditors.h"
#include "records/VUVRecordHooks.h"

namespace {

// What the group says at each call; the defaults while no group is open.
short GroupDecimals() {
    VUVUserServices* group = VUVGetUserServices();
    return group ? group->GetDecimals() : 2;
}
bool GroupThousands() {
    VUVUserServices* group = VUVGetUserServices();
    return group ? group->GetThousands() : false;
}
PlatformPoint GroupDialogPos() {
    VUVUserServices* group = VUVGetUserServices();
    return group ? *group->GetEnumerationPos() : PlatformPoint{};
}

enum : short { kCompteAlertStrings = 351, kTargetIsSelfIndex = 23 };
enum : short { kComptePromptStrings = 353, kChooseTargetIndex = 29 };
constexpr uint32_t kCompteFileType = CPFourCC("CPT3");

} // namespace

// ---- categories

VUVCompteCategoriesSet::VUVCompteCategoriesSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteReferenceSet_T<Categorie>(compte, storage, CPFourCC("CATE"), 1001, 2, 3,
                                         &VUVCompteServices::CategorieIsUsed,
                                         &VUVCompteServices::CategorieToBeDeleted, kVUVCompteCategorieAdded) {
}

bool VUVCompteCategoriesSet::EditResource(unsigned char* name, Categorie* record) {
    return VUVEditEntry(&VUVEntryEditors::categorie, name, *record, false, nullptr, nullptr, false, nullptr,
                        nullptr, false, GroupDecimals(), GroupThousands(), GroupDialogPos());
}

int32_t VUVCompteCategoriesSet::CompareResources(const unsigned char* name1, const Categorie& record1,
                                                 const unsigned char* name2, const Categorie& record2) {
    auto rank = [](TypeOfCategorie type) -> int16_t {
        switch (type) {
        case 2:
            return 1; // income
        case 1:
            return 2; // expense
        case 3:
            return 3; // savings
        case 0:
            return 4;
        default:
            return 0;
        }
    };
    const int16_t rank1 = rank(record1.type), rank2 = rank(record2.type);
    if (rank1 != rank2) return int16_t(rank1 - rank2);
    return PlatformCompareText(name1, name2);
}

// ---- allocations, modes, VAT rates, cheque books

VUVCompteAffectationsSet::VUVCompteAffectationsSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteReferenceSet_T<Affectation>(
          compte, storage, CPFourCC("AFFE"), 1023, 60, 61, &VUVCompteServices::AffectationIsUsed,
          &VUVCompteServices::AffectationToBeDeleted, kVUVCompteAffectationAdded) {}

bool VUVCompteAffectationsSet::EditResource(unsigned char* name, Affectation* record) {
    return VUVEditEntry(&VUVEntryEditors::affectation, name, *record, GroupDecimals(), GroupThousands(),
                        GroupDialogPos());
}

VUVCompteModesSet::VUVCompteModesSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteReferenceSet_T<Mode>(compte, storage, CPFourCC("MODE"), 1002, 5, 6,
                                    &VUVCompteServices::ModeIsUsed, &VUVCompteServices::ModeToBeDeleted,
                                    kVUVCompteModeAdded) {}

bool VUVCompteModesSet::EditResource(unsigned char* name, Mode* record) {
    return VUVEditEntry(&VUVEntryEditors::mode, &mCompte, name, *record, GroupDecimals(), GroupThousands(),
                        GroupDialogPos());
}

VUVCompteTauxTVASet::VUVCompteTauxTVASet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteReferenceSet_T<TauxTVA>(
          compte, storage, CPFourCC("TVA "), 1004, kVUVTVASetNameIndex, kVUVTVANewNameIndex, &VUVCompteServices::TauxTVAIsUsed,
          &VUVCompteServices::TauxTVAToBeDeleted, kVUVCompteTauxTVAAdded, kVUVTVATableStrings) {}

bool VUVCompteTauxTVASet::EditResource(unsigned char* name, TauxTVA* record) {
    return VUVEditEntry(&VUVEntryEditors::tauxTVA, name, *record, false, GroupDecimals(), GroupThousands(),
                        GroupDialogPos());
}

VUVCompteChequiersSet::VUVCompteChequiersSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteReferenceSet_T<Chequier>(compte, storage, CPFourCC("CHQS"), 1011, 7, 8,
                                        &VUVCompteServices::ChequierIsUsed,
                                        &VUVCompteServices::ChequierToBeDeleted) {}

bool VUVCompteChequiersSet::EditResource(unsigned char* name, Chequier* record) {
    return VUVEditEntry(&VUVEntryEditors::chequier, name, *record);
}

// ---- transfer targets

VUVCompteTargetsSet::VUVCompteTargetsSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteReferenceSet_T<CompteTarget>(compte, storage, CPFourCC("DEST"), 1014, 46, 47,
                                            &VUVCompteServices::TargetIsUsed,
                                            &VUVCompteServices::TargetToBeDeleted) {}

void VUVCompteTargetsSet::RemoveResource(short id, short position) {
    CompteTarget record;
    GetResource(id, &record);
    if (record.aliasID != 0 && CPAliasResourceIsPresent(GetStorage(), record.aliasID))
        CPDeleteAliasResource(GetStorage(), record.aliasID);
    VUVCompteReferenceSet_T<CompteTarget>::RemoveResource(id, position);
}

bool VUVCompteTargetsSet::EditResource(unsigned char* name, CompteTarget* record) {
    FSSpec own;
    mCompte.GetCompteIdentifier(own);
    const uint32_t types[] = {kCompteFileType};
    for (;;) {
        CPString prompt{short(kComptePromptStrings), short(kChooseTargetIndex)};
        FSSpec chosen;
        if (record->aliasID != 0 && CPAliasResourceIsPresent(GetStorage(), record->aliasID)) {
            FSSpec start;
            if (!CPResolveAliasResource(GetStorage(), record->aliasID, false, prompt, types, 1, &own, &start))
                start = own;
            if (!CPStandardChooseFile(prompt, &start, types, 1, false, nullptr, &chosen)) return false;
            CPUpdateAliasResource(GetStorage(), record->aliasID, &own, chosen);
        } else {
            if (!CPStandardChooseFile(prompt, &own, types, 1, false, nullptr, &chosen)) return false;
            short aliasId = 0;
            if (!CPMakeAliasResource(&own, chosen, GetStorage(), &aliasId)) return false;
            record->aliasID = aliasId;
        }
        if (mCompte.IsTheSameCompte(chosen)) {
            CPAlertDialog(kCompteAlertStrings, kTargetIsSelfIndex);
            continue;
        }
        std::memcpy(name, chosen.name, size_t(chosen.name[0]) + 1);
        return true;
    }
}

// ---- securities

VUVCompteTitresSet::VUVCompteTitresSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteReferenceSet_T<Titre>(compte, storage, CPFourCC("TITR"), 1006, 20, 21,
                                     &VUVCompteServices::TitreIsUsed, &VUVCompteServices::TitreToBeDeleted) {}

void VUVCompteTitresSet::AddToReconciled(double amount) {
    MontantSet values;
    mCompte.GetReportValues(values);
    values.pointe += amount;
    mCompte.SetReportValues(values);
}

void VUVCompteTitresSet::AddResource(short id, unsigned char* name, const Titre& record, short* position) {
    VUVCompteReferenceSet_T<Titre>::AddResource(id, name, record, position);
    if (record.initialSolde != 0) AddToReconciled(record.initialSolde);
}

void VUVCompteTitresSet::SetResource(short id, const Titre& record) {
    Titre stored;
    GetResource(id, &stored);
    CPResourceSet_T<Titre>::SetResource(id, record);
    const double before = stored.initialSolde, after = record.initialSolde;
    if (before != after) AddToReconciled(after - before);
}

void VUVCompteTitresSet::RemoveResource(short id, short position) {
    Titre record;
    GetResource(id, &record);
    VUVCompteReferenceSet_T<Titre>::RemoveResource(id, position);
    if (record.initialSolde != 0) AddToReconciled(-record.initialSolde);
}

bool VUVCompteTitresSet::EditResource(unsigned char* name, Titre* record) {
    return VUVEditEntry(&VUVEntryEditors::titre, &mCompte, name, *record, false);
}

// ---- bank-label rules and names dictionary

VUVCompteLibellesSet::VUVCompteLibellesSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteSortableSet_T<LibelleTelematique>(compte, storage, CPFourCC("LIBM"), 1010, 24, 25) {}

bool VUVCompteLibellesSet::EditResource(unsigned char* name, LibelleTelematique* record) {
    return VUVEditEntry(&VUVEntryEditors::telLibelle, &mCompte, name, *record);
}

VUVCompteDicoSet::VUVCompteDicoSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteSortableSet_T<CPNullStruct>(compte, storage, CPFourCC("TIER"), 1013, 57, 58) {}

bool VUVCompteDicoSet::EditResource(unsigned char* name, CPNullStruct*) {
    return CPAskDialog(kVUVCompteTableStrings, kVUVDicoNamePromptIndex, name);
}
