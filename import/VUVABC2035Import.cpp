#include "import/VUVABC2035Import.h"

#include "account/VUV3Compte.h"
#include "account/VUVCompte.h"
#include "app/MacResourceStorage.h"
#include "app/VUVContainer.h"
#include "core/CPDates.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "group/VUVCompteFileNames.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "import/VUVABC2035Strings.h"
#include "records/Categorie.h"
#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "records/UserCompte.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVCompteTiersSets.h"
#include "records/VUVExportComptableInfos.h"
#include "records/VUVOperationAutoSets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

const unsigned char kVirementInterne[] = "\x10Virement interne";

std::string Key(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

bool Same(const unsigned char* a, const unsigned char* b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

bool IsZero(double amount) {
    return std::fabs(amount) < 0.0001;
}

// A name made of the text with its first three characters replaced by the letter
// ("A" purchases, "V" sales); three characters or fewer give the letter alone.
void TVAName(unsigned char letter, const unsigned char* text, unsigned char* out) {
    out[0] = 1;
    out[1] = letter;
    if (text[0] > 3) {
        std::memcpy(out + 2, text + 4, size_t(text[0] - 3));
        out[0] = uint8_t(text[0] - 2);
    }
}

// The VAT part of an amount that includes it.
double TVAOf(double montant, double taux) {
    return montant - CPArrondi(montant * 100.0 / (100.0 + taux), 2);
}

void NoCompte(const unsigned char* numero, unsigned char* out) {
    CPStrCopy(numero, out, 14);
}

void Alert(short index, const unsigned char* text) {
    CPAsk().Alert(CPListMessage(kABC2035Strings, index, text));
}

// Records added to a set under a fresh id, their names kept for lookups (the first of a
// name wins, as a lookup by name finds it).
class Table {
public:
    explicit Table(CPResourceSet& set) : mSet(set) {}
    template <class T> short Add(const unsigned char* name, const T& record) {
        const short id = mSet.GetUniqueID();
        Str255 stored;
        CPStrCopy(name, stored);
        mSet.AddResource(id, stored, &record, sizeof record, nullptr);
        mIds.emplace(Key(name), id);
        return id;
    }
    short Find(const unsigned char* name) const {
        const auto found = mIds.find(Key(name));
        return found == mIds.end() ? 0 : found->second;
    }

private:
    CPResourceSet& mSet;
    std::unordered_map<std::string, short> mIds;
};

// What an account's pass looks things up in.
struct CompteTables {
    std::optional<Table> categories, tiers, tvas;
    std::unordered_map<short, double> taux; // of each VAT rate made
    short virementInterne = 0;
};

// The four allocation lines of an entry, sorted out once.
struct Classes {
    bool tva[4] = {};
    bool plain[4] = {};
    int tvaCount = 0;
    int plainCount = 0;
};

class ComptePass {
public:
    ComptePass(VUVCompte& compte, CompteTables& tables, const VUVABC2035Lists& lists, int16_t position,
               bool bordereaux)
        : mCompte(compte), mTables(tables), mLists(lists), mPosition(position), mBordereaux(bordereaux) {}

    void Run() {
        const bool prive = mPosition == mLists.prive;
        for (const ABCOperation& e : mLists.operations) {
            const Classes classes = Classify(e);
            if (e.indexCompte == mPosition || e.indexCompteVirement == mPosition)
                Take(e, classes);
            else if (prive)
                Prive(e, classes);
        }
    }

private:
    Classes Classify(const ABCOperation& e) const {
        Classes c;
        for (int i = 0; i < 4; ++i) {
            const ABCVentilation& v = e.ventilations[i];
            if (v.affectation[0] == 0 || IsZero(v.montantAffecte)) continue;
            Str255 a, b;
            TVAName('A', v.affectation, a);
            TVAName('V', v.affectation, b);
            if (v.affectation[0] >= 4 && (mTables.tvas->Find(a) != 0 || mTables.tvas->Find(b) != 0)) {
                c.tva[i] = true;
                ++c.tvaCount;
            } else {
                c.plain[i] = true;
                ++c.plainCount;
            }
        }
        return c;
    }

    static bool SplitsFrom(const Classes& c) {
        return c.plain[0] && (c.plain[1] || c.plain[2] || c.plain[3]);
    }

    // A category, else a third party; false when neither has that name.
    bool Reference(const unsigned char* text, CPResID* categorie, CPResID* tiers) const {
        if (const short id = mTables.categories->Find(text)) {
            *categorie = id;
            *tiers = 0;
            return true;
        }
        if (const short id = mTables.tiers->Find(text)) {
            *tiers = id;
            *categorie = 0;
            return true;
        }
        return false;
    }

    Operation Made(const ABCOperation& e, bool pointe) const {
        Operation op;
        op.date = e.date;
        op.mois = CPGetMonth(e.date);
        if (pointe) {
            op.status = kOpPointe;
            op.datePointe = e.date;
        } else {
            op.status = kOpEngage;
        }
        CPStrCopy(e.libelle, op.libelle, short(sizeof op.libelle - 1));
        return op;
    }

    void Take(const ABCOperation& e, const Classes& c) {
        if (e.estBordereau) {
            mBordereauPointe = e.estPointe;
            if (!mBordereaux) return;
        } else if (e.estLigneBordereau && mBordereaux && mBordereau != 0) {
            BordereauLine(e, c);
            return;
        }
        // A line with no bordereau of this account to join is an operation of its own.
        Operation op = Made(e, e.estPointe || (e.estLigneBordereau && mBordereauPointe));
        CPStrCopy(e.piece, op.noCheque, short(sizeof op.noCheque - 1));
        const bool own = e.indexCompte == mPosition;
        op.montant = own ? e.montantTotal : -e.montantTotal;
        const unsigned char letter = (own ? e.estDepense : op.montant < 0) ? 'A' : 'V';
        if (c.tvaCount == 1) {
            for (int i = 0; i < 4; ++i) {
                if (!c.tva[i]) continue;
                Str255 name;
                TVAName(letter, e.ventilations[i].affectation, name);
                if (const short id = mTables.tvas->Find(name)) {
                    op.tva = id;
                    op.montantTva = TVAOf(op.montant, mTables.taux[id]);
                } else {
                    Alert(kABCTVAInconnueIndex, e.ventilations[i].affectation);
                }
            }
        }
        if (c.plainCount == 1) {
            for (int i = 0; i < 4; ++i)
                if (c.plain[i] && !Reference(e.ventilations[i].affectation, &op.categorie, &op.tiers))
                    Alert(kABCAffectationInconnueIndex, e.ventilations[i].affectation);
        } else if (e.estVirement && mTables.virementInterne != 0) {
            op.tiers = mTables.virementInterne;
            op.categorie = 0;
        }
        int32_t id = 0;
        mCompte.AddOperation(op, &id, false);
        if (e.estBordereau) {
            mBordereau = id;
            return;
        }
        mBordereau = 0;
        if (!SplitsFrom(c)) return;
        for (int i = 0; i < 4; ++i) {
            if (!c.plain[i]) continue;
            const ABCVentilation& v = e.ventilations[i];
            SousOperation line = NewLine(op, v.montantAffecte, v.affectation);
            if (!Reference(v.affectation, &line.categorie, &line.tiers)) {
                Str255 name;
                TVAName(letter, v.affectation, name);
                if (const short tva = mTables.tvas->Find(name)) {
                    line.tva = tva;
                    line.montantTva = TVAOf(line.montant, mTables.taux[tva]);
                } else {
                    Alert(kABCAffectationInconnueIndex, v.affectation);
                }
            }
            if (!IsZero(line.montantTva)) {
                Operation stored;
                mCompte.GetOperation(id, &stored);
                stored.montantTva += line.montantTva;
                mCompte.ModifyOperation(id, stored);
            }
            int32_t lineId = 0;
            mCompte.AddSousOperation(id, line, &lineId);
        }
    }

    // A split of the operation: the amount and label given, nothing else carried over.
    static SousOperation NewLine(const Operation& op, double montant, const unsigned char* libelle) {
        SousOperation line;
        line.mois = op.mois;
        line.montant = montant;
        CPStrCopy(libelle, line.libelle, short(sizeof line.libelle - 1));
        return line;
    }

    void BordereauLine(const ABCOperation& e, const Classes& c) {
        Operation op;
        mCompte.GetOperation(mBordereau, &op);
        Str255 libelle = {};
        if (e.piece[0] != 0) {
            CPStrCopy(e.piece, libelle);
            CPStrConcat(libelle, CPString(" - "));
        }
        CPStrConcat(libelle, e.libelle);
        for (int i = 0; i < 4; ++i) {
            if (!c.plain[i]) continue;
            const ABCVentilation& v = e.ventilations[i];
            SousOperation line = NewLine(op, v.montantAffecte, libelle);
            if (!Reference(v.affectation, &line.categorie, &line.tiers))
                Alert(kABCAffectationInconnueIndex, v.affectation);
            int32_t lineId = 0;
            mCompte.AddSousOperation(mBordereau, line, &lineId);
        }
    }

    // The private account takes the allocations to "Privé" of the other accounts' entries.
    void Prive(const ABCOperation& e, const Classes& c) {
        if (c.plainCount == 1) {
            for (int i = 0; i < 4; ++i) {
                if (!c.plain[i] || !Same(e.ventilations[i].affectation, kABCPrive)) continue;
                Operation op = Made(e, e.estPointe);
                CPStrCopy(e.piece, op.noCheque, short(sizeof op.noCheque - 1));
                op.montant = e.montantTotal;
                int32_t id = 0;
                mCompte.AddOperation(op, &id, false);
            }
            return;
        }
        if (!SplitsFrom(c)) return;
        for (int i = 0; i < 4; ++i) {
            if (!c.plain[i] || !Same(e.ventilations[i].affectation, kABCPrive)) continue;
            Operation op = Made(e, e.estPointe);
            op.montant = e.ventilations[i].montantAffecte;
            int32_t id = 0;
            mCompte.AddOperation(op, &id, false);
        }
    }

    VUVCompte& mCompte;
    CompteTables& mTables;
    const VUVABC2035Lists& mLists;
    const int16_t mPosition;
    const bool mBordereaux;
    int32_t mBordereau = 0; // the operation of the current bordereau, 0 for none
    bool mBordereauPointe = false;
};

Categorie MakeCategorie(const ABCCategorie& c) {
    Categorie record;
    record.type = c.estDepense ? 1 : 2;
    NoCompte(c.numeroComptable, record.noCompte);
    return record;
}

UserTiers MakeTiers(const ABCTiers& t) {
    UserTiers record;
    record.type = Same(t.nom, kABCPrive) ? 5 : 2;
    NoCompte(t.numeroComptable, record.noCompte);
    return record;
}

TauxTVA MakeTVA(const ABCTVA& t) {
    TauxTVA record;
    NoCompte(t.numeroComptable, record.noCompte);
    return record;
}

// The two rates of each VAT account, purchases then sales.
void AddTVAs(Table& table, const VUVABC2035Lists& lists, std::unordered_map<short, double>* taux) {
    for (const ABCTVA& t : lists.tvas) {
        if (t.nom[0] == 0) continue;
        const TauxTVA record = MakeTVA(t);
        for (const unsigned char letter : {'A', 'V'}) {
            Str255 name;
            TVAName(letter, t.nom, name);
            const short id = table.Add(name, record);
            if (taux) (*taux)[id] = record.taux;
        }
    }
}

// A batch of record changes of a store, written together at its end.
std::unique_ptr<MacResourceBatch> Batch(CPResourceStorage* storage) {
    auto* mac = dynamic_cast<MacResourceStorage*>(storage);
    return mac ? std::make_unique<MacResourceBatch>(*mac) : nullptr;
}

void AddGroupTables(VUVUserPreferences& group, const VUVABC2035Lists& lists) {
    const auto batch = Batch(&group.GetResourceStorage());
    CPResourceSet& categories = *group.GetCategories();
    CPResourceSet& families = *group.GetCatFamilies();
    Table familyNames(families);
    for (const ABCCategorie& c : lists.categories) {
        if (c.nom[0] == 0) continue;
        const short id = categories.GetUniqueID();
        Str255 name;
        CPStrCopy(c.nom, name);
        const Categorie record = MakeCategorie(c);
        categories.AddResource(id, name, &record, sizeof record, nullptr);
        // Families are looked up by name, those of the group included.
        short family = 0;
        if (families.ResourceExists(c.famille)) {
            family = families.GetResourceID(c.famille);
        } else {
            const UserCatFamily empty;
            family = familyNames.Add(c.famille, empty);
        }
        // Into its family, after the family's earlier categories. A family made just now
        // lies after the category in the list, so the move counts from where each is.
        if (family != 0) families.SetSupResourceID(id, family);
    }
    Table tiers(*group.GetTiers());
    for (const ABCTiers& t : lists.tiers)
        if (t.nom[0] != 0) tiers.Add(t.nom, MakeTiers(t));
    tiers.Add(kVirementInterne, UserTiers());
    Table tvas(*group.GetTVAs());
    AddTVAs(tvas, lists, nullptr);
    Table immos(*group.GetImmobilisations());
    for (const ABCImmo& i : lists.immos) {
        if (i.nom[0] == 0) continue;
        Immobilisation record;
        record.dateAchat = i.dateAcquisition;
        record.montantAchat = i.valeurAcquisition;
        record.type = i.estLineaire ? 1 : 2;
        // Months of a linear schedule at that yearly rate.
        const double months = i.tauxAnnuel > 0 ? 1200.0 / i.tauxAnnuel : 1;
        record.duree = months >= double(INT32_MAX) ? INT32_MAX : int32_t(months);
        record.pourcentagePro = i.partProfessionnelle;
        immos.Add(i.nom, record);
    }
}

// The account's own tables; the private account takes only the VAT rates and the
// internal transfer's third party.
void AddCompteTables(VUVCompte& compte, const VUVABC2035Lists& lists, int16_t n, CompteTables& tables) {
    const bool prive = n == lists.prive;
    tables.categories.emplace(*compte.GetCategories());
    tables.tiers.emplace(*compte.GetTiers());
    tables.tvas.emplace(*compte.GetTVAs());
    if (!prive) {
        for (const ABCCategorie& c : lists.categories)
            if (c.nom[0] != 0) tables.categories->Add(c.nom, MakeCategorie(c));
        for (const ABCTiers& t : lists.tiers)
            if (t.nom[0] != 0) tables.tiers->Add(t.nom, MakeTiers(t));
    }
    AddTVAs(*tables.tvas, lists, &tables.taux);
    tables.virementInterne = tables.tiers->Add(kVirementInterne, UserTiers());
    if (prive) return;
    VUVCompteOpAutosSet& autos = *compte.GetOpAutomatiques();
    for (const ABCAutomatique& a : lists.automatiques) {
        if (a.indexCompte != n || a.libelle[0] == 0) continue;
        const short id = autos.GetUniqueID();
        OperationAuto record(id);
        record.next = a.prochaineDate;
        record.nextDay = uint16_t(CPGetDayOfMonth(a.prochaineDate));
        record.periode = int16_t(a.periode);
        record.periodeUnit = a.enMois ? kTimeMonths : kTimeDays;
        if (a.dateFin != 0) {
            record.hasDateLimit = 1;
            record.dateLimit = a.dateFin;
        }
        CPStrCopy(a.libelle, record.libelle);
        CPStrCopy(a.texteMontant, record.montant);
        record.debCred = a.estDepense ? kMontantDebit : kMontantCredit;
        if (const short c = tables.categories->Find(a.affectation))
            record.categorie = c;
        else if (const short t = tables.tiers->Find(a.affectation))
            record.tiers = t;
        Str255 name;
        CPStrCopy(a.libelle, name);
        autos.AddResource(id, name, record, nullptr);
    }
}

void FillCompte(VUVCompte& compte, const VUVABC2035Lists& lists, int16_t n, bool bordereaux) {
    const ABCCompte& c = lists.comptes[size_t(n - 1)];
    compte.SetReportValues(MontantSet(0, 0, c.soldeOuverture));
    VUVCompteBanqueInfos banque;
    compte.GetBanqueInfos(&banque);
    CPStrCopy(c.nomBanque, banque.banque, 50);
    CPStrCopy(c.codeBanque, banque.etablissement, 5);
    CPStrCopy(c.codeGuichet, banque.guichet, 5);
    CPStrCopy(c.numeroCompteBancaire, banque.numeroCompte, 11);
    CPStrCopy(c.cleRib, banque.cleRIB, 2);
    compte.SetBanqueInfos(banque);
    VUVExportComptableInfos compta(true);
    compte.GetPrefs(compta);
    compta.compteBanque = CPComptaCompte(c.numeroComptable, c.nom);
    compte.SetPrefs(compta);

    CompteTables tables;
    {
        const auto batch = Batch(compte.GetResourceStorage());
        AddCompteTables(compte, lists, n, tables);
    }
    // The operations reach the disk together at the end of the pass.
    std::optional<VUV3StackCompteBulk> bulk;
    if (auto* v3 = dynamic_cast<VUV3Compte*>(&compte)) bulk.emplace(*v3);
    ComptePass(compte, tables, lists, n, bordereaux).Run();
}

std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out.empty() ? Key(CPString(kABC2035Strings, kABCNoCompteIndex)) : out;
}

} // namespace

void VUVImportABC2035Lists(VUVUserPreferences& group, const VUVABC2035Lists& lists, bool bordereaux,
                           std::vector<std::string>& made) {
    VUVUserComptesSet* comptes = group.GetComptes();
    FSSpec groupFile, folder;
    group.GetFileSpec(&groupFile);
    if (!comptes || !gContainer || !CPGetDirectory(groupFile, &folder)) throw CPException(short(kFnfErr));
    AddGroupTables(group, lists);
    for (size_t i = 0; i < lists.comptes.size(); ++i) {
        const int16_t n = int16_t(i + 1);
        // The file takes the account's name, made safe for the folder; a name already
        // taken there or in the group's list gets " 2", " 3"…
        std::string wanted = Key(lists.comptes[i].nom).substr(0, kCompteNameLimit);
        if (wanted.empty()) {
            Str255 fallback;
            comptes->GetNewResourceName(fallback);
            wanted = Key(fallback);
        }
        FSSpec file;
        std::string name;
        if (!FreshCompteFile(folder, CompteFileName(wanted), *comptes, &file, &name))
            throw CPException(short(kDupFNErr));
        VUVUserCompteServices* account = nullptr;
        if (!gContainer->CreateCompteFile(file, &account) || !account) continue; // told by the container
        std::unique_ptr<VUVCompte> compte(dynamic_cast<VUVCompte*>(account));
        if (!compte) throw CPException(short(kParamErr));
        const short id = comptes->GetUniqueID();
        UserCompte record;
        Str255 recordName;
        CPStrCopy(CPString(name.c_str()), recordName);
        comptes->AddResource(id, recordName, record, nullptr);
        short position = 0;
        if (group.GetCompteIndex(id, &position)) {
            group.SetNthCompte(position, file);
            if (n == lists.prive) group.CheckModule(position, kModuleTVA, false);
        }
        made.push_back(name);
        FillCompte(*compte, lists, n, bordereaux);
        compte.reset(); // closes the file
    }
}

bool VUVProImportABC2035File(const FSSpec& file) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) return false;
    VUVABC2035Lists lists;
    {
        // The whole file in memory first: the field stream then walks bytes, not the file.
        CPHandleStream stream;
        CPReadFileIntoStream(file, stream);
        CPTabCrStream fields(stream, true);
        try {
            VUVReadABC2035(fields, lists);
        } catch (const CPException& e) {
            // Nothing is made from a file that does not read to its end.
            CPAlertDialog(e.GetErrorStr());
            return false;
        }
    }
    const bool bordereaux = CPYesOrNotDialog(kABC2035Strings, kABCBordereauxQuestionIndex);
    std::vector<std::string> made;
    Str255 why = {};
    try {
        VUVImportABC2035Lists(*group, lists, bordereaux, made);
        return false;
    } catch (const CPException& e) {
        CPStrCopy(e.GetErrorStr(), why);
    } catch (short code) {
        CPStrCopy(CPString(kCPErrorStrings, 1), why);
        (void)code;
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
        CPStrCopy(CPString(kCPErrorStrings, 1), why);
    }
    // What was made stays: the person is told where the import stopped.
    CPString text(kABC2035Strings, kABCStoppedIndex);
    CPStrInsertVar(text, 1, why);
    CPStrInsertVar(text, 2, CPString(Listed(made).c_str()));
    CPAlertDialog(text);
    return false;
}
