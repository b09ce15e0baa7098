#include "account/VUVCompteCopyMaker.h"

#include "app/VUVContainer.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "records/Categorie.h"
#include "records/Titre.h"
#include "records/VUVChangeRecords.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

bool CompareItems(const CompteCopyDataItem& a, const CompteCopyDataItem& b) {
    if (a.date != b.date) return a.date < b.date;
    if (a.operation != b.operation) return a.operation < b.operation;
    return a.sousOp < b.sousOp;
}

VUVCompteCopyMaker::VUVCompteCopyMaker(VUVCompte& source, CPProgress* dialog)
    : VUVCopyMaker(dialog), mSource(source) {
    mSourceDevise = source.GetCompteDevise();
    if (mSourceDevise == 0)
        if (VUVUserPreferences* group = VUVGetUserPreferences()) mSourceDevise = group->GetDeviseRef();
}

void VUVCompteCopyMaker::Copy(VUVCompte& target, uint32_t devise, uint32_t) {
    mTarget = &target;
    mDevise = devise;
    CopySteps(
        [this] {
            // Amounts in another currency need the group's rates.
            if (Converting() && (mSourceDevise == 0 || !VUVGetUserPreferences())) throw CPException(kParamErr);
        },
        [this] { SetUpReportValues(); });
}

double VUVCompteCopyMaker::ConvertToDevise(double amount) {
    if (!Converting()) return amount;
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) throw CPException(kParamErr);
    return group->MontantToDevise(mDevise, group->DeviseToMontant(mSourceDevise, amount));
}

void VUVCompteCopyMaker::Advance() {
    // The progress dialog has no busy cursor of its own here: the value is what moves.
}

// ---- header and settings

void VUVCompteCopyMaker::CopyInfos() {
    VUVCompte& to = *mTarget;
    if (mDevise != 0) {
        to.SetCompteDevise(mDevise);
    } else {
        FSSpec link;
        const bool linked = mSource.GetReportLink(&link);
        to.SetReportLink(linked, link);
        to.SetCompteDevise(mSourceDevise);
    }
    to.SetType(mSource.GetType());
    MontantSet report;
    mSource.GetReportValues(&report);
    mReport = MontantSet(ConvertToDevise(report.prevu), ConvertToDevise(report.engage),
                         ConvertToDevise(report.pointe));
    to.SetReportValues(mReport);

    VUVUserAddress address;
    mSource.GetUserAddress(&address);
    to.SetUserAddress(address);
    VUVCompteBanqueInfos banque;
    mSource.GetBanqueInfos(&banque);
    to.SetBanqueInfos(banque);
    RemiseInfos remise;
    mSource.GetRemiseInfos(remise);
    to.SetRemiseInfos(remise);
    VUVCompteDefaultValues defaults;
    mSource.GetDefaultValues(&defaults);
    to.SetDefaultValues(defaults);

    Str255 password = {};
    const bool has = mSource.GetPassword(password);
    to.SetPassword(has, password);
    std::memset(password, 0, sizeof password);

    to.SetHasTVA(mSource.HasTVA());
    to.SetHasTitres(mSource.HasTitres());
    to.SetGenerateOpAuto(mSource.GetGenerateOpAuto());
    VUVComptePointagePrefs pointage;
    mSource.GetPrefs(pointage);
    to.SetPrefs(pointage);
    VUVComptePalmPrefs palm;
    mSource.GetPrefs(palm);
    to.SetPrefs(palm);
    to.SetHasNoPiece(mSource.HasNoPiece());
    VUVExportComptableInfos exportInfos(true);
    mSource.GetPrefs(exportInfos);
    to.SetPrefs(exportInfos);
    VUVImportComptableInfos importInfos;
    mSource.GetPrefs(importInfos);
    to.SetPrefs(importInfos);
}

namespace {
template <class T> void CopyPref(VUVCompte& from, VUVCompte& to) {
    T prefs;
    from.GetPrefs(prefs);
    to.SetPrefs(prefs);
}
} // namespace

void VUVCompteCopyMaker::CopyPrefs() {
    VUVCompte& to = *mTarget;
    // The module windows keep no settings of their own yet: the stored ones are read.
    CopyPref<VUVCompteListPrefs>(mSource, to);
    for (short kind = 0; kind <= 3; ++kind) {
        VUVCompteBilanPrefs prefs;
        mSource.GetPrefs(TypeOfBilan(kind), prefs);
        to.SetPrefs(TypeOfBilan(kind), prefs);
    }
    CopyPref<VUVComptePalmPrefs>(mSource, to);
    CopyPref<VUVComptePointagePrefs>(mSource, to);
    CopyPref<VUVCompteEcheancierPrefs>(mSource, to);
    CopyPref<VUVCompteBilanCroisePrefs>(mSource, to);
    CopyPref<VUVCompteAffectationsPrefs>(mSource, to);
    CopyPref<VUVCompteFiltresPrefs>(mSource, to);
    CopyPref<VUVCompteTresorPrefs>(mSource, to);
    CopyPref<VUVCompteTitresPrefs>(mSource, to);
    CopyPref<VUVCompteInternetPrefs>(mSource, to);
    CopyPref<VUVCompteNotesPrefs>(mSource, to);
    CopyPref<VUVCompteRelevesPrefs>(mSource, to);
    // The accounting export and import settings came with the header's.
    // The register's column layout.
    if (mSource.GetPreferences() && to.GetPreferences())
        mSource.GetPreferences()->CopyResource(10000, *to.GetPreferences());
}

// ---- record sets

void VUVCompteCopyMaker::CopyResources() {
    VUVCompte& from = mSource;
    VUVCompte& to = *mTarget;
    // The settings of windows, pages and columns have no order of their own.
    VUVCopySets(
        {
            {from.GetCategories(), to.GetCategories(), true},
            {from.GetAffectations(), to.GetAffectations(), true},
            {from.GetTargets(), to.GetTargets(), true},
            {from.GetModes(), to.GetModes(), true},
            {from.GetChequiers(), to.GetChequiers(), true},
            {from.GetOpAutomatiques(), to.GetOpAutomatiques(), true},
            {from.GetOpAutoGenerates(), to.GetOpAutoGenerates(), true},
            {from.GetOpAutoSousOps(), to.GetOpAutoSousOps(), true},
            {from.GetOpPredefinies(), to.GetOpPredefinies(), true},
            {from.GetOpPredSousOps(), to.GetOpPredSousOps(), true},
            {from.GetSousOpPredefinies(), to.GetSousOpPredefinies(), true},
            {from.GetLibelles(), to.GetLibelles(), true},
            {from.GetDico(), to.GetDico(), true},
            {from.GetTitres(), to.GetTitres(), true},
            {from.GetFilters(), to.GetFilters(), true},
            {from.GetFiltersSets(), to.GetFiltersSets(), true},
            {from.GetSelections(), to.GetSelections(), true},
            {from.GetListColumns(), to.GetListColumns(), false},
            {from.GetVirementEvts(), to.GetVirementEvts(), false},
            {from.GetSimulations(), to.GetSimulations(), true},
            {&from.GetPlacementEmprunts(), &to.GetPlacementEmprunts(), true},
            {from.GetCompteNotesText(), to.GetCompteNotesText(), false},
            {from.GetTVAs(), to.GetTVAs(), true},
            {from.GetTiers(), to.GetTiers(), true},
            {from.GetAffaires(), to.GetAffaires(), true},
            {from.GetTablePrefs(), to.GetTablePrefs(), false},
            {from.GetWindowPos(), to.GetWindowPos(), false},
            {from.GetPageSetup(), to.GetPageSetup(), false},
        },
        from.GetResourcesIndexes(), to.GetResourcesIndexes(), [this] { Advance(); });
    ConvertResources();
}

namespace {

// "(" + formula + join + ratio; the formula is left as it is when the result would
// not fit.
bool AppendRatio(unsigned char* formula, short joinIndex, const char* ratio) {
    CPString join(kVUVComptePrefsNameStrings, joinIndex);
    const size_t length = 1u + formula[0] + size_t(join.GetLength()) + std::strlen(ratio);
    if (length > 255) return false;
    unsigned char result[256] = {};
    result[0] = uint8_t(length);
    unsigned char* at = result + 1;
    *at++ = '(';
    std::memcpy(at, formula + 1, formula[0]);
    at += formula[0];
    std::memcpy(at, join.Chars(), size_t(join.GetLength()));
    at += join.GetLength();
    std::memcpy(at, ratio, std::strlen(ratio));
    std::memcpy(formula, result, length + 1);
    return true;
}

} // namespace

void VUVCompteCopyMaker::ConvertResources() {
    if (!Converting()) return;
    VUVUserPreferences* group = VUVGetUserPreferences();
    VUVCompte& to = *mTarget;
    // Formulas are multiplied by the number of target units one source unit is worth:
    // rates give reference units per unit, so source over target.
    const double sourceCoeff = group->GetDeviseCoeff(mSourceDevise);
    const double targetCoeff = group->GetDeviseCoeff(mDevise);
    const double ratio = (sourceCoeff == 0.0 || targetCoeff == 0.0) ? 1.0 : sourceCoeff / targetCoeff;
    const std::string ratioText = PlatformFixedText(ratio, 5);

    auto objectif = [this](auto& record) {
        record.objectif = ConvertToDevise(record.objectif);
        return true;
    };
    VUVChangeEachRecord<Categorie>(to.GetCategories(), objectif);
    VUVChangeEachRecord<Affectation>(to.GetAffectations(), objectif);
    VUVChangeEachRecord<UserTiers>(to.GetTiers(), objectif);
    VUVChangeEachRecord<UserAffaire>(to.GetAffaires(), objectif);
    VUVChangeEachRecord<Titre>(to.GetTitres(), [this](Titre& t) {
        t.initialSolde = ConvertToDevise(t.initialSolde);
        t.initialPAMP = ConvertToDevise(t.initialPAMP);
        t.coursAchat = ConvertToDevise(t.coursAchat);
        t.coursVente = ConvertToDevise(t.coursVente);
        return true;
    });
    VUVChangeEachRecord<OperationAuto>(to.GetOpAutomatiques(), [&](OperationAuto& r) {
        return AppendRatio(r.montant, kVUVAutoRatioIndex, ratioText.c_str());
    });
    VUVChangeEachRecord<Simulation>(to.GetSimulations(), [&](Simulation& r) {
        return AppendRatio(r.montant, kVUVAutoRatioIndex, ratioText.c_str());
    });
    VUVChangeEachRecord<OpPredefinie>(to.GetOpPredefinies(), [&](OpPredefinie& r) {
        return !r.askForMontant && AppendRatio(r.montant, kVUVPredRatioIndex, ratioText.c_str());
    });
    VUVChangeEachRecord<SousOpPredefinie>(to.GetSousOpPredefinies(), [&](SousOpPredefinie& r) {
        return !r.askForMontant && AppendRatio(r.montant, kVUVSsOpPredRatioIndex, ratioText.c_str());
    });
}

// ---- operations

bool VUVCompteCopyMaker::GetFirstOperation(Operation* op, int32_t* id) {
    return mSource.GetFirstOperation(*op, *id);
}
bool VUVCompteCopyMaker::GetNextOperation(Operation* op, int32_t* id) {
    return mSource.GetNextOperation(*op, *id);
}
bool VUVCompteCopyMaker::GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    return mSource.GetFirstSousOperation(operationNumber, sousOp, id);
}
bool VUVCompteCopyMaker::GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    return mSource.GetNextSousOperation(operationNumber, sousOp, id);
}
bool VUVCompteCopyMaker::GetFirstSousOperation(Operation& op, SousOperation* sousOp, int32_t* id) {
    return GetFirstSousOperation(op.header.dataID, sousOp, id);
}
bool VUVCompteCopyMaker::GetNextSousOperation(Operation& op, SousOperation* sousOp, int32_t* id) {
    return GetNextSousOperation(op.header.dataID, sousOp, id);
}
void VUVCompteCopyMaker::GetOperation(int32_t id, Operation* op) {
    mSource.GetOperation(id, op);
}
void VUVCompteCopyMaker::GetSousOperation(int32_t id, SousOperation* sousOp) {
    mSource.GetSousOperation(id, sousOp);
}
void VUVCompteCopyMaker::AddOperation(Operation& op, int32_t* id) {
    mTarget->AddOperation(op, id, true);
}
void VUVCompteCopyMaker::AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* id) {
    mTarget->AddSousOperation(operationId, sousOp, id);
}

void VUVCompteCopyMaker::AddDataOperation(uint32_t date, int32_t id) {
    mItems.push_back({date, id, 0});
}
void VUVCompteCopyMaker::AddDataSousOperation(uint32_t date, int32_t id, int32_t sousOpId) {
    mItems.push_back({date, id, sousOpId});
}

void VUVCompteCopyMaker::MakeDataArray() {
    mItems.clear();
    Operation op;
    int32_t id = 0;
    for (bool more = GetFirstOperation(&op, &id); more; more = GetNextOperation(&op, &id)) {
        AddDataOperation(op.date, id);
        if (op.sousOpsNbr > 0) {
            SousOperation line;
            int32_t lineId = 0;
            for (bool next = GetFirstSousOperation(op, &line, &lineId); next;
                 next = GetNextSousOperation(op, &line, &lineId))
                AddDataSousOperation(op.date, id, lineId);
        }
        Advance();
    }
}

VUVCompteCopyMaker::Origine VUVCompteCopyMaker::NewOrigine(DeviseCode code, double amount,
                                                           double before) const {
    // An amount converted back into its own origin currency needs no origin; any
    // other origin stays with its amount.
    if (code != 0) return mDevise != 0 && mDevise == code ? Origine{0, 0.0} : Origine{code, amount};
    if (mSourceDevise != 0 && mDevise != 0 && mSourceDevise != mDevise) return {mSourceDevise, before};
    return {0, 0.0};
}

void VUVCompteCopyMaker::CopyDataArray() {
    VUVStackCompteLoad bulk(*mTarget);
    std::stable_sort(mItems.begin(), mItems.end(), CompareItems);
    // An operation's or a split line's own amounts in the target's currency, its origin kept.
    const auto convert = [this](auto& line) {
        const Origine origine = NewOrigine(line.deviseOrigine, line.montantOrigine, line.montant);
        line.deviseOrigine = origine.code;
        line.montantOrigine = origine.amount;
        line.montant = ConvertToDevise(line.montant);
        line.montantTva = ConvertToDevise(line.montantTva);
    };
    int32_t newOperation = 0;
    for (const CompteCopyDataItem& item : mItems) {
        if (item.sousOp == 0) {
            Operation op;
            GetOperation(item.operation, &op);
            convert(op);
            op.montantSousOp = ConvertToDevise(op.montantSousOp);
            op.montantTvaSousOp = ConvertToDevise(op.montantTvaSousOp);
            // The target counts the split lines as they are added.
            op.sousOpsNbr = 0;
            op.montantSousOp = 0;
            op.montantTvaSousOp = 0;
            AddOperation(op, &newOperation);
        } else {
            SousOperation line;
            GetSousOperation(item.sousOp, &line);
            convert(line);
            int32_t lineId = 0;
            AddSousOperation(newOperation, line, &lineId);
        }
        Advance();
    }
}

void VUVCompteCopyMaker::SetUpReportValues() {
    // Adding a security with an initial balance moved the copy's reconciled opening
    // value: it goes back.
    MontantSet report;
    mTarget->GetReportValues(&report);
    if (VUVCompteTitresSet* titres = mTarget->GetTitres()) {
        const short count = titres->GetResourcesCount();
        for (short n = 1; n <= count && n > 0; ++n) {
            const short id = titres->GetNthResource(n, false);
            Titre titre;
            if (id != 0 && titres->ReadResource(id, &titre)) report.pointe -= titre.initialSolde;
        }
    }
    mTarget->SetReportValues(report);
}

// ---- the account's entry points

void VUVCompte::CopyToFile(const FSSpec&, CPProgress*, uint32_t, uint32_t) {
    // Only a file-backed account can make a new file of its kind.
    throw CPException(kParamErr);
}

void VUVCompte::CopyToCompte(VUVCompte& target, CPProgress* dialog, uint32_t devise, uint32_t historyDate) {
    VUVCompteCopyMaker maker(*this, dialog);
    maker.Copy(target, devise, historyDate);
}

void VUVCompte::CopyFromCompte(const VUVCopyCompteOptions& options) {
    if (!gContainer) return;
    VUVUserCompteServices* found = nullptr;
    if (gContainer->GetCompte(options.source, &found)) {
        if (auto* source = dynamic_cast<VUVCompte*>(found)) CopyFromCompte(*source, options);
        return;
    }
    found = nullptr;
    try {
        if (!gContainer->OpenCompte(options.source, &found, false, false) || !found) return;
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // A source that cannot be opened gives nothing to copy.
        return;
    }
    auto* source = dynamic_cast<VUVCompte*>(found);
    if (!source) return;
    try {
        CopyFromCompte(*source, options);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        delete source;
        throw;
    }
    delete source;
}

namespace {

// Adds every record of the source whose id this account lacks, under the same id and
// name, after clear() has dropped what points into tables not taken.
template <class T, class F> void MergeRecords(CPResourceSet* from, CPResourceSet* to, F clear) {
    if (!from || !to) return;
    const short count = from->GetResourcesCount();
    for (short n = 1; n <= count && n > 0; ++n) {
        const short id = from->GetNthResource(n, false);
        if (id == 0 || to->ResourceExists(id)) continue;
        T record;
        if (!from->ReadResource(id, &record, sizeof(T))) continue;
        clear(record);
        Str255 name = {};
        from->GetResourceName(id, name);
        to->AddResource(id, name, &record, sizeof(T), nullptr);
    }
}

// The same for records whose size varies: copied as they are.
void MergeRaw(CPResourceSet* from, CPResourceSet* to) {
    if (!from || !to) return;
    const short count = from->GetResourcesCount();
    for (short n = 1; n <= count && n > 0; ++n) {
        const short id = from->GetNthResource(n, false);
        if (id != 0 && !to->ResourceExists(id)) from->CopyResource(id, *to);
    }
}

} // namespace

void VUVCompte::CopyFromCompte(VUVCompte& source, const VUVCopyCompteOptions& o) {
    SetHasTitres(source.HasTitres());
    if (o.copyPrefs) {
        VUVCompteBanqueInfos banque;
        source.GetBanqueInfos(&banque);
        SetBanqueInfos(banque);
        VUVUserAddress address;
        source.GetUserAddress(&address);
        SetUserAddress(address);
        VUVComptePointagePrefs pointage;
        source.GetPrefs(pointage);
        SetPrefs(pointage);
        VUVCompteInternetPrefs internet;
        source.GetPrefs(internet);
        SetPrefs(internet);
    }
    auto clearRefs = [&o](auto& r) {
        if (!o.copyCategories) r.categorie = 0;
        if (!o.copyAffectations) r.affectation = 0;
        if (!o.copyModes) r.mode = 0;
    };
    if (o.copyCategories) MergeRaw(source.GetCategories(), GetCategories());
    if (o.copyAffectations) MergeRaw(source.GetAffectations(), GetAffectations());
    if (o.copyChequiers) MergeRaw(source.GetChequiers(), GetChequiers());
    if (o.copyModes)
        MergeRecords<Mode>(source.GetModes(), GetModes(), [&o](Mode& m) {
            if (!o.copyChequiers) m.chequierID = 0;
        });
    if (o.copySousOpPredefinies)
        MergeRecords<SousOpPredefinie>(source.GetSousOpPredefinies(), GetSousOpPredefinies(),
                                       [&o](SousOpPredefinie& r) {
                                           if (!o.copyCategories) r.categorie = 0;
                                           if (!o.copyAffectations) r.affectation = 0;
                                       });
    if (o.copyOpAutomatiques) {
        MergeRecords<OperationAuto>(source.GetOpAutomatiques(), GetOpAutomatiques(), clearRefs);
        if (o.copySousOpPredefinies && source.GetOpAutoSousOps() && GetOpAutoSousOps())
            source.GetOpAutoSousOps()->CopyResources(*GetOpAutoSousOps());
    }
    if (o.copyOpPredefinies) {
        MergeRecords<OpPredefinie>(source.GetOpPredefinies(), GetOpPredefinies(), clearRefs);
        if (o.copySousOpPredefinies && source.GetOpPredSousOps() && GetOpPredSousOps())
            source.GetOpPredSousOps()->CopyResources(*GetOpPredSousOps());
    }
    if (o.copyLibelles) MergeRecords<LibelleTelematique>(source.GetLibelles(), GetLibelles(), clearRefs);
    // Saved selections and filters name categories, allocations and modes inside their
    // criteria; until those lists can be edited here they come only with all three.
    const bool allTables = o.copyCategories && o.copyAffectations && o.copyModes;
    if (o.copySelections && allTables) MergeRaw(source.GetSelections(), GetSelections());
    if (o.copyFilters && allTables) {
        MergeRaw(source.GetFilters(), GetFilters());
        if (source.GetFiltersSets() && GetFiltersSets())
            source.GetFiltersSets()->CopyResources(*GetFiltersSets());
    }
    if (o.copyReport) {
        MontantSet totals;
        source.GetTotauxValues(&totals);
        SetReportValues(totals);
    }
}
