// The conversion of an account's operations into accounting entries: which operations
// and splits, which journal, which default account, in which order; the account's
// converters fill each entry. Problems become lines of the export report.
#include "accounting/VUVExportComptable.h"

#include "account/VUVCompte.h"
#include "core/CPFieldStream.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "records/CPComptaEcriture.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "records/VUVExportComptableInfos.h"
#include "register/VUVCompteList.h"
#include "ui/CPDialDialog.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr short kExportStrings = 646;
constexpr short kProgressAchatVente = 26;
constexpr short kProgressBanque = 27;
constexpr double kNull = 0.0001;

bool IsNull(double amount) {
    return std::fabs(amount) < kNull;
}

// A message of the report in the program's Mac Roman, as the names beside it.
struct PText {
    unsigned char b[256] = {};
    explicit PText(const char* utf8) {
        std::string mac;
        PlatformUTF8ToMacRoman(utf8, mac);
        const size_t n = std::min<size_t>(mac.size(), 255);
        b[0] = uint8_t(n);
        std::memcpy(b + 1, mac.data(), n);
    }
    operator const unsigned char*() const { return b; }
};

// The records an operation or split refers to; a zero id or a missing record is absent.
struct Refs {
    bool hasCategorie = false, hasTiers = false, hasTaux = false;
    Categorie categorie;
    UserTiers tiers;
    TauxTVA taux;
};

class Conversion {
public:
    Conversion(VUVCompte& compte, VUVCompteList* list, VUVExportComptableInfos& infos, CPTabCrStream& report)
        : mCompte(compte), mList(list), mInfos(infos), mReport(report) {
        mCompte.GetName(mName);
    }

    bool Ok() const { return mOk; }

    // Every selected operation in turn; byPointage tests the reconciliation date.
    void ForEachOperation(short progressIndex, bool byPointage, const std::function<void(Operation&)>& f) {
        const bool selection = mInfos.exportSelection && mList;
        Operation op;
        int32_t id = 0;
        int32_t count = 0;
        if (selection) {
            uint32_t line = 0;
            for (bool more = mList->GetFirstOperation(&op, &id, &line); more;
                 more = mList->GetNextOperation(&op, &id, &line))
                ++count;
        } else {
            count = mCompte.GetNbOfOperations();
        }
        CPDialDialog dial(kExportStrings, progressIndex, 0, 2);
        int32_t k = 0;
        auto step = [&] {
            ++k;
            if (count > 0) dial.SetValue(short(100 * (k - 1) / count));
            f(op);
        };
        if (selection) {
            uint32_t line = 0;
            for (bool more = mList->GetFirstOperation(&op, &id, &line); more;
                 more = mList->GetNextOperation(&op, &id, &line))
                step();
        } else {
            for (bool more = mCompte.GetFirstOperation(op, id); more; more = mCompte.GetNextOperation(op, id)) {
                const uint32_t date = byPointage ? uint32_t(op.GetDatePointe()) : uint32_t(op.date);
                if (date < mInfos.exportFrom || date > mInfos.exportUpto) continue;
                step();
            }
        }
        dial.SetValue(100);
    }

    template <class F> void ForEachSousOperation(const Operation& op, F f) {
        SousOperation sousOp;
        int32_t id = 0;
        for (bool more = mCompte.GetFirstSousOperation(op, &sousOp, &id); more;
             more = mCompte.GetNextSousOperation(op, &sousOp, &id))
            f(sousOp);
    }

    Refs Read(short categorie, short tiers, short tva) {
        Refs r;
        r.hasCategorie = categorie != 0 && mCompte.GetCategories()->ReadResource(categorie, &r.categorie);
        r.hasTiers = tiers != 0 && mCompte.GetTiers()->ReadResource(tiers, &r.tiers);
        r.hasTaux = tva != 0 && mCompte.GetTVAs()->ReadResource(tva, &r.taux);
        return r;
    }

    // A split's references, what they lack reported.
    Refs ReadSplit(const SousOperation& s) {
        const Refs r = Read(s.categorie, s.tiers, s.tva);
        ReportMissing(r, s.categorie, s.tiers, s.tva);
        return r;
    }

    void ReportMissing(const Refs& r, short categorie, short tiers, short tva, bool withTaux = true) {
        if (r.hasCategorie && r.categorie.noCompte[0] == 0)
            Missing("Catégorie sans no de compte", [&](unsigned char* n) {
                mCompte.GetCategories()->GetResourceName(categorie, n);
            });
        if (r.hasTiers && r.tiers.noCompte[0] == 0)
            Missing("Tiers sans no de compte", [&](unsigned char* n) { mCompte.GetTiers()->GetResourceName(tiers, n); });
        if (withTaux && r.hasTaux && r.taux.noCompte[0] == 0)
            Missing("Taux de TVA sans no de compte",
                    [&](unsigned char* n) { mCompte.GetTVAs()->GetResourceName(tva, n); });
    }

    void ReportOperation(const char* message, const unsigned char* journal, const Operation& op) {
        unsigned char text[256];
        Begin(message);
        mReport.WriteField(journal, false);
        mReport.WriteField(CPDateToStr(uint32_t(op.date), text), false);
        mReport.WriteField(op.libelle, false);
        mReport.WriteField(MacNumToStr(op.montant, text, 2, false), true);
    }

    void ReportAlone(const unsigned char* message) {
        mReport.WriteField(mName, false);
        mReport.WriteField(message, true);
        mOk = false;
    }

    VUVCompte& mCompte;
    VUVCompteList* mList;
    VUVExportComptableInfos& mInfos;

private:
    void Begin(const char* message) {
        mReport.WriteField(mName, false);
        mReport.WriteField(PText(message), false);
        mOk = false;
    }

    template <class Name> void Missing(const char* message, Name name) {
        unsigned char text[256] = {};
        name(text);
        Begin(message);
        mReport.WriteField(text, true);
    }

    CPTabCrStream& mReport;
    unsigned char mName[256] = {};
    bool mOk = true;
};

// Supplier side: by the third party's kind, else the category's, else the sign.
bool SupplierSide(const Refs& r, double amount) {
    if (r.hasTiers) {
        if (r.tiers.type == 2 || r.tiers.type == 3) return true;
        if (r.tiers.type == 1) return false;
        return amount < 0;
    }
    if (r.hasCategorie) {
        if (r.categorie.type == 1) return true;
        if (r.categorie.type == 2) return false;
    }
    return amount < 0;
}

bool ExpenseSide(const Refs& r) {
    return r.hasCategorie && r.categorie.type == 1;
}

bool Exportable(const Refs& r) {
    return r.hasCategorie && !r.categorie.dontExportAchatVente && (r.categorie.type == 1 || r.categorie.type == 2);
}

// The journal of a split's entries: in format 2 its operation's, else its category's
// (sales or purchases; miscellaneous without a category).
const unsigned char* SplitJournal(const VUVExportComptableInfos& infos, const Refs& r, const unsigned char* journal) {
    if (infos.formatEcritures == 2) return journal;
    return !r.hasCategorie ? infos.journalOD : r.categorie.type == 2 ? infos.journalVente : infos.journalAchat;
}

bool SplitsDiffer(Conversion& c, const Operation& op, bool tiersOnly) {
    bool differ = false;
    c.ForEachSousOperation(op, [&](const SousOperation& s) {
        if (s.tiers != op.tiers || (!tiersOnly && (s.categorie != op.categorie || s.tva != op.tva))) differ = true;
    });
    return differ;
}

struct Totals {
    double debit = 0, credit = 0;
    void Add(const CPComptaEcriture& e) {
        debit += e.debit;
        credit += e.credit;
    }
    bool Balanced() const { return std::fabs(debit - credit) <= kNull; }
};

void AchatVentePass(Conversion& c, const VUVEcritureSink& out) {
    VUVExportComptableInfos& infos = c.mInfos;
    VUVCompte& compte = c.mCompte;
    // One entry for the whole pass: each converter sets every field it gives (an entry
    // made afresh for each operation asked the clock each time), and the receiver copies.
    CPComptaEcriture e;
    c.ForEachOperation(kProgressAchatVente, false, [&](Operation& op) {
        const bool differ = SplitsDiffer(c, op, false);
        const unsigned char* journal = infos.journalOD;
        Totals totals;
        auto append = [&](CPComptaEcriture& e, bool counted) {
            out(e);
            if (counted) totals.Add(e);
        };
        if (!op.fictive) {
            const Refs r = c.Read(op.categorie, op.tiers, op.tva);
            const bool tiersWanted = !(r.hasCategorie && r.categorie.dontExportTiers && op.sousOpsNbr == 0 &&
                                       infos.exportAchatVente && infos.exportBanque);
            c.ReportMissing(r, op.categorie, op.tiers, op.tva);
            if (Exportable(r)) {
                journal = r.categorie.type == 2 ? infos.journalVente : infos.journalAchat;
                const bool supplier = SupplierSide(r, op.montant);
                const bool expense = ExpenseSide(r);
                if (tiersWanted &&
                    compte.ConvertToEcritureTiers(op, false, e, journal,
                                                  supplier ? infos.compteFournisseur : infos.compteClient, differ))
                    append(e, true);
                if (r.hasTaux && r.taux.affectation == 5) {
                    if (compte.ConvertToEcritureTvaAcquiCEE(op, e, journal, differ)) {
                        append(e, false);
                        e.SwitchDebCred();
                        append(e, false);
                    }
                } else if (r.hasTaux) {
                    if (compte.ConvertToEcritureTva(
                            op, e, journal, expense ? infos.compteTvaDeductible : infos.compteTvaRecuperee, differ))
                        append(e, true);
                }
                if (compte.ConvertToEcritureChargeProduit(op, e, journal,
                                                          expense ? infos.compteCharges : infos.compteProduits, differ))
                    append(e, true);
            }
        }
        if (differ) {
            c.ForEachSousOperation(op, [&](SousOperation& s) {
                const Refs r = c.ReadSplit(s);
                const unsigned char* sJournal = SplitJournal(infos, r, journal);
                const bool supplier = SupplierSide(r, s.montant);
                const CPComptaCompte& tiersDefaut = supplier ? infos.compteFournisseur : infos.compteClient;
                if (Exportable(r)) {
                    const bool expense = ExpenseSide(r);
                    if (compte.ConvertToEcritureTiers(op, s, false, e, sJournal, tiersDefaut)) append(e, true);
                    if (r.hasTaux && r.taux.affectation == 5) {
                        if (compte.ConvertToEcritureTvaAcquiCEE(op, s, e, sJournal)) {
                            append(e, false);
                            e.SwitchDebCred();
                            append(e, false);
                        }
                    } else if (r.hasTaux && compte.ConvertToEcritureTva(
                                   op, s, e, sJournal, expense ? infos.compteTvaDeductible : infos.compteTvaRecuperee)) {
                        append(e, true);
                    }
                    if (compte.ConvertToEcritureChargeProduit(op, s, e, sJournal,
                                                              expense ? infos.compteCharges : infos.compteProduits))
                        append(e, true);
                }
                // A fictive operation moving amounts from its splits' third parties to its own.
                if (!infos.exportBanque && op.fictive && op.tiers != 0 && op.categorie == 0 && s.tiers != 0) {
                    if (compte.ConvertToEcritureTiers(op, s, true, e, sJournal, tiersDefaut)) append(e, true);
                    SousOperation moved = s;
                    moved.tiers = op.tiers;
                    if (compte.ConvertToEcritureTiers(op, moved, true, e, sJournal, tiersDefaut)) {
                        e.SwitchDebCred();
                        append(e, true);
                    }
                }
            });
        }
        if (!totals.Balanced()) c.ReportOperation("Ecritures non équilibrées", journal, op);
    });
}

void BanquePass(Conversion& c, const VUVEcritureSink& out) {
    VUVExportComptableInfos& infos = c.mInfos;
    VUVCompte& compte = c.mCompte;
    if (!compte.DatesPointageAjustees()) {
        c.ReportAlone(PText("Les dates de pointage du compte ne sont pas ajustées."));
    } else if (!compte.PointageFaitEnDateDu(infos.exportUpto)) {
        unsigned char message[256], date[256];
        CPStrCopy(PText("Le pointage n'est pas à jour au ^1."), message);
        CPStrInsertVar(message, 1, CPDateToStr(infos.exportUpto, date));
        c.ReportAlone(message);
    }
    const unsigned char* journal = infos.journalANBanque;
    CPComptaEcriture e; // one for the pass, as above
    c.ForEachOperation(kProgressBanque, true, [&](Operation& op) {
        const bool differ = SplitsDiffer(c, op, true);
        const Refs r = c.Read(op.categorie, op.tiers, op.tva);
        const bool tiersWanted = !(r.hasCategorie && r.categorie.dontExportTiers && op.sousOpsNbr == 0 &&
                                   infos.exportAchatVente && infos.exportBanque);
        c.ReportMissing(r, op.categorie, op.tiers, op.tva);
        const bool supplier = SupplierSide(r, op.montant);
        Totals totals;
        if (!op.fictive && op.status == kOpPointe && !IsNull(op.montant)) {
            auto bank = [&] {
                if (compte.ConvertToEcritureBanque(op, e, journal, infos.compteBanque)) {
                    out(e);
                    totals.Add(e);
                }
            };
            if (infos.formatEcritures == 11) bank();
            if (tiersWanted) {
                if (compte.ConvertToEcritureTiers(op, true, e, journal,
                                                  supplier ? infos.compteFournisseur : infos.compteClient, differ)) {
                    out(e);
                    totals.Add(e);
                }
                if (differ) {
                    c.ForEachSousOperation(op, [&](SousOperation& s) {
                        const Refs sr = c.Read(s.categorie, s.tiers, 0);
                        c.ReportMissing(sr, s.categorie, s.tiers, 0, false);
                        const bool sSupplier = SupplierSide(sr, s.montant);
                        if (compte.ConvertToEcritureTiers(op, s, true, e, journal,
                                                          sSupplier ? infos.compteFournisseur : infos.compteClient)) {
                            out(e);
                            totals.Add(e);
                        }
                    });
                }
            }
            if (infos.formatEcritures != 11) bank();
            if (!totals.Balanced()) c.ReportOperation("Ecritures non équilibrées", journal, op);
        }
        if ((op.montant > kNull && totals.credit < op.montant - kNull) ||
            (op.montant < -kNull && totals.debit < -op.montant - kNull))
            c.ReportOperation("Opération que partiellement exportée", journal, op);
    });
}

} // namespace

bool VUVExportComptableEcritures(VUVCompte& compte, VUVCompteList* list, VUVExportComptableInfos& infos,
                                 const VUVEcritureSink& ecritures, CPTabCrStream& report) {
    Conversion c(compte, list, infos, report);
    if (infos.exportAchatVente) AchatVentePass(c, ecritures);
    if (infos.exportBanque) BanquePass(c, ecritures);
    return c.Ok();
}

bool VUVExportComptableEcritures(VUVCompte& compte, VUVCompteList* list, VUVExportComptableInfos& infos,
                                 CPArray_T<CPComptaEcriture>& ecritures, CPTabCrStream& report) {
    return VUVExportComptableEcritures(
        compte, list, infos, [&](const CPComptaEcriture& e) { ecritures.AddItem(e); }, report);
}

bool VUVExportComptableDepensesRecettes(VUVCompte& compte, VUVCompteList* list, VUVExportComptableInfos& infos,
                                        CPArray_T<CPComptaDepenseRecette>& lignes, CPTabCrStream& report) {
    return VUVExportComptableDepensesRecettes(
        compte, list, infos, [&](const CPComptaDepenseRecette& l) { lignes.AddItem(l); }, report);
}

bool VUVExportComptableDepensesRecettes(VUVCompte& compte, VUVCompteList* list, VUVExportComptableInfos& infos,
                                        const VUVDepenseRecetteSink& lignes, CPTabCrStream& report) {
    if (!infos.exportAchatVente) return true;
    Conversion c(compte, list, infos, report);
    // One line for the whole book: each converter sets every field of it.
    CPComptaDepenseRecette ligne;
    c.ForEachOperation(kProgressAchatVente, false, [&](Operation& op) {
        const bool differ = SplitsDiffer(c, op, false);
        const unsigned char* journal = infos.journalOD;
        if (!op.fictive) {
            const Refs r = c.Read(op.categorie, op.tiers, op.tva);
            c.ReportMissing(r, op.categorie, op.tiers, op.tva);
            if (Exportable(r)) {
                journal = r.categorie.type == 2 ? infos.journalVente : infos.journalAchat;
                if (compte.ConvertToDepenseRecette(
                        op, ligne, journal, ExpenseSide(r) ? infos.compteCharges : infos.compteProduits,
                        SupplierSide(r, op.montant) ? infos.compteFournisseur : infos.compteClient,
                        infos.compteBanque, differ))
                    lignes(ligne);
            }
        }
        if (!differ) return;
        c.ForEachSousOperation(op, [&](SousOperation& s) {
            const Refs r = c.ReadSplit(s);
            const unsigned char* sJournal = SplitJournal(infos, r, journal);
            if (!Exportable(r)) return;
            if (compte.ConvertToDepenseRecette(op, s, ligne, sJournal,
                                               ExpenseSide(r) ? infos.compteCharges : infos.compteProduits,
                                               SupplierSide(r, s.montant) ? infos.compteFournisseur
                                                                          : infos.compteClient,
                                               infos.compteBanque))
                lignes(ligne);
        });
    });
    return c.Ok();
}

bool VUVExportComptableDepensesRecettes(VUVCompte& compte, VUVCompteList* list, VUVExportComptableInfos& infos,
                                        CPArray_T<CPComptaDepRecEcriture>& lignes, CPTabCrStream& report) {
    CPArray_T<CPComptaDepenseRecette> book;
    if (!VUVExportComptableDepensesRecettes(compte, list, infos, book, report)) return false;
    lignes.Clear();
    // One record each, read and made once (each made afresh would ask the clock).
    CPComptaDepenseRecette d;
    CPComptaDepRecEcriture e;
    for (uint32_t i = 1; i <= book.GetNumItems(); ++i) {
        book.GetArrayItem(i, d);
        for (int part = 0; part < 3; ++part) {
            e.mouvement = d.mouvement;
            e.date = d.date;
            std::memcpy(e.libelle, d.libelle, sizeof e.libelle);
            std::memcpy(e.journal, d.journal, sizeof e.journal);
            std::memcpy(e.nomTva, d.nomTva, sizeof e.nomTva);
            e.pourcentagePro = d.pourcentagePro;
            std::memcpy(e.mode, d.mode, sizeof e.mode);
            std::memcpy(e.noPiece, d.noPiece, sizeof e.noPiece);
            e.pointe = d.pointe;
            // The bank's line carries the amounts; the other two none.
            e.compte = part == 0 ? d.compteBanque : part == 1 ? d.compteTiers : d.compte;
            e.montant = part == 0 ? d.montant : 0;
            e.montantTva = part == 0 ? d.montantTva : 0;
            e.tauxTva = part == 0 ? d.tauxTva : 0;
            lignes.AddItem(e);
        }
    }
    return true;
}
