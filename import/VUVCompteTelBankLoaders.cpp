// The statement readers of the banks' own layouts, as the module loads them: each
// reads the whole file into plain lines, which the module takes only once the file
// was read to its end. A line that cannot be read stops the load, naming its line.
#include "import/VUVCompteTel.h"

#include "core/CPFieldStream.h"
#include "group/VUVUserPreferences.h"
#include "import/KMBCAStream.h"
#include "import/KMBCCPStream.h"
#include "import/KMBCIMStream.h"
#include "import/KMBCSV1Stream.h"
#include "import/KMBINGStream.h"
#include "import/KMBSGProStream.h"
#include "import/KMBUBSStream.h"

namespace {

// Runs a reader; when it throws, line names the line of the stream it stopped in.
template <class Read> void Guarded(CPStream& stream, uint32_t* line, Read read) {
    try {
        read();
    } catch (...) {
        if (line) *line = VUVStatementLineBefore(stream, stream.GetMarker());
        throw;
    }
    if (line) *line = 0;
}

VUVStatementLine Line(uint32_t date, double montant, const unsigned char* libelle) {
    VUVStatementLine l;
    l.date = date;
    l.montant = montant;
    KMBCopyCut(libelle, l.libelle, kVUVDataLibelleMax);
    // A line break or TAB inside a quoted field is a space of the wording.
    for (int i = 1; i <= l.libelle[0]; ++i)
        if (l.libelle[i] == '\r' || l.libelle[i] == '\n' || l.libelle[i] == '\t') l.libelle[i] = ' ';
    return l;
}

VUVStatementLine CarteLine(uint32_t date, double montant, const unsigned char* libelle, const unsigned char* carte) {
    VUVStatementLine l = Line(date, montant, libelle);
    l.kind = VUVStatementLine::kCarte;
    KMBCopyCut(carte, l.numero, kVUVDataNumeroMax);
    return l;
}

// The balance of the file's last line, none when it has no line.
void LastLineSolde(VUVStatementContent& content, bool any, double solde) {
    content.hasSolde = any;
    content.solde = solde;
}

} // namespace

void VUVCompteTel::LoadSGProData(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                                 uint32_t* line) {
    KMBSGProStream reader(&streams.csv);
    Guarded(streams.bytes, line, [&] {
        SGProHeader h;
        if (!reader.GetHeader(&h)) return;
        CPStrCopy(h.compte, content.numeroCompte);
        SGProEcriture e;
        while (reader.GetEcriture(&e)) content.lines.push_back(Line(e.date, e.montant, e.libelle));
        content.hasSolde = true;
        content.solde = h.solde;
    });
}

void VUVCompteTel::LoadUBSData(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                               uint32_t* line) {
    KMBUBSStream reader(&streams.csv);
    Guarded(streams.bytes, line, [&] {
        UBSHeader h;
        if (!reader.GetHeader(&h)) return;
        UBSEcriture e;
        bool any = false;
        double solde = 0;
        while (reader.GetEcriture(&e)) {
            content.lines.push_back(Line(e.date, e.montant, e.libelle));
            any = true;
            solde = e.solde;
        }
        LastLineSolde(content, any, solde);
    });
}

void VUVCompteTel::LoadUBS2Data(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                                uint32_t* line) {
    KMBUBS2Stream reader(&streams.csv);
    Guarded(streams.bytes, line, [&] {
        UBS2Header h;
        if (!reader.GetHeader(&h)) return;
        UBS2Ecriture e;
        bool any = false;
        double solde = 0;
        while (reader.GetEcriture(h, &e)) {
            if (h.carte) {
                content.lines.push_back(CarteLine(e.date, e.montant, e.libelle, e.numeroCarte));
                continue;
            }
            content.lines.push_back(Line(e.date, e.montant, e.libelle));
            any = true;
            solde = e.solde;
        }
        LastLineSolde(content, any, solde);
    });
}

void VUVCompteTel::LoadCCPData(VUVStatementStreams& streams, const VUVStatementProbe& probe,
                               VUVStatementContent& content, uint32_t* line) {
    const bool csv = probe.format == 2;
    if (csv) streams.csv.SetSepChar(';');
    KMBCCPStream reader(csv ? static_cast<CPFormattedStream*>(&streams.csv) : &streams.tabCr, csv);
    Guarded(streams.bytes, line, [&] {
        CCPHeader h;
        if (!reader.GetHeader(&h)) return;
        CPStrCopy(h.numero, content.numeroCompte);
        CCPEcriture e;
        const unsigned char none[1] = {0};
        while (reader.GetEcriture(h, &e))
            content.lines.push_back(h.carte ? CarteLine(e.date, -e.montant, e.libelle, none)
                                            : Line(e.date, e.montant, e.libelle));
        content.hasSolde = !h.carte;
        content.solde = h.solde;
    });
}

void VUVCompteTel::LoadCIMData(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                               uint32_t* line) {
    KMBCIMStream reader(&streams.tabCr);
    VUVUserPreferences* group = VUVGetUserPreferences();
    const unsigned char empty[1] = {0};
    const unsigned char* mine = streams.numeroCompte ? streams.numeroCompte : empty;
    const bool known = !VUVSameNumeroCompte(mine, empty);
    Guarded(streams.bytes, line, [&] {
        CIMHeader header;
        if (!reader.GetHeader(&header)) return;
        CIMAccount a;
        bool end = false;
        while (reader.GetAccount(&a, &end)) {
            const bool other = known && !VUVSameNumeroCompte(a.numero, mine);
            if (other || a.kind == CIMAccount::kNone) {
                // Another account's statement, passed over whole (said when all are).
                if (other && a.kind != CIMAccount::kNone && a.kind != CIMAccount::kEncours) {
                    VUVStatementAccount s;
                    CPStrCopy(a.numero, s.numero);
                    content.accounts.push_back(s);
                }
                if (!end && !reader.GoToNextAccount()) break;
                continue;
            }
            VUVStatementAccount statement;
            CPStrCopy(a.numero, statement.numero);
            statement.carte = a.kind == CIMAccount::kEncours;
            content.accounts.push_back(statement);
            const auto index = uint32_t(content.accounts.size());
            double solde = a.solde;
            CIMEcriture e;
            while (!end && reader.GetEcriture(&e, &end)) {
                double montant = e.montant;
                uint32_t devise = a.devise;
                // An entry of a currency the group knows, in an account kept in another
                // currency than the block's: its own amount, converted.
                if (e.devise && group && group->GetDeviseIndex(e.devise) && streams.compteDevise != a.devise) {
                    montant = e.montantDevise;
                    devise = e.devise;
                }
                montant = VUVStatementToCompte(devise, montant, streams.compteDevise);
                solde += montant;
                VUVStatementLine l = statement.carte ? CarteLine(e.date, montant, e.libelle, a.carte)
                                                     : Line(e.date, montant, e.libelle);
                l.account = index;
                content.lines.push_back(l);
            }
            if (!statement.carte) {
                content.accounts[index - 1].hasSolde = true;
                content.accounts[index - 1].solde = solde;
            }
        }
    });
}

void VUVCompteTel::LoadCAData(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                              uint32_t* line) {
    KMBCAStream reader(&streams.tabCr);
    Guarded(streams.bytes, line, [&] {
        CAHeader h;
        if (!reader.GetHeader(&h)) return;
        CPStrCopy(h.numero, content.numeroCompte);
        CAEcriture e;
        while (reader.GetEcriture(&e))
            content.lines.push_back(
                Line(e.date, VUVStatementToCompte(e.devise, e.montant, streams.compteDevise), e.libelle));
        content.hasSolde = true;
        content.solde = h.solde;
    });
}

void VUVCompteTel::LoadCSV1Data(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                                uint32_t* line) {
    KMBCSV1Stream reader(&streams.csv);
    Guarded(streams.bytes, line, [&] {
        CSV1Header h;
        if (!reader.GetHeader(&h)) return;
        CSV1Ecriture e;
        while (reader.GetEcriture(h, &e)) {
            VUVStatementLine l = Line(e.date, e.montant, e.libelle);
            l.hasSolde = true;
            l.solde = e.solde;
            content.lines.push_back(l);
        }
    });
}

void VUVCompteTel::LoadCSV2Data(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                                uint32_t* line) {
    KMBCSV2Stream reader(&streams.csv);
    Guarded(streams.bytes, line, [&] {
        CSV2Header h;
        if (!reader.GetHeader(&h)) return;
        CSV2Ecriture e;
        while (reader.GetEcriture(h, &e)) content.lines.push_back(Line(e.date, e.montant, e.libelle));
        content.hasSolde = true;
        content.solde = h.solde;
        content.soldeAtNewest = true;
    });
}

void VUVCompteTel::LoadArgentaData(VUVStatementStreams& streams, const VUVStatementProbe&,
                                   VUVStatementContent& content, uint32_t* line) {
    VUVArgentaStream reader(&streams.csv);
    Guarded(streams.bytes, line, [&] {
        ArgentaHeader h;
        if (!reader.GetHeader(&h)) return;
        ArgentaEcriture e;
        while (reader.GetEcriture(h, &e)) content.lines.push_back(Line(e.date, e.montant, e.libelle));
    });
}

void VUVCompteTel::LoadCBCData(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                               uint32_t* line) {
    KMBCBCStream reader(&streams.csv);
    Guarded(streams.bytes, line, [&] {
        KMBCBCHeader h;
        if (!reader.GetHeader(&h)) return;
        KMBCBCEcriture e;
        while (reader.GetEcriture(h, &e)) {
            VUVStatementLine l = Line(e.date, e.montant, e.libelle);
            l.hasSolde = true;
            l.solde = e.solde;
            content.lines.push_back(l);
        }
    });
}

void VUVCompteTel::LoadINGData(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                               uint32_t* line) {
    KMBINGStream reader(&streams.csv);
    Guarded(reader.Copy(), line, [&] {
        INGHeader h;
        if (!reader.GetHeader(&h)) return;
        INGEcriture e;
        while (reader.GetEcriture(&e)) content.lines.push_back(Line(e.date, e.montant, e.libelle));
    });
}

void VUVCompteTel::LoadCBSLData(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                                uint32_t* line) {
    KMBCBSLStream reader(&streams.tabCr);
    Guarded(streams.bytes, line, [&] {
        CBSLHeader h;
        if (!reader.GetHeader(&h)) return;
        CBSLEcriture e;
        while (reader.GetEcriture(&e)) content.lines.push_back(Line(e.date, e.montant, e.libelle));
    });
}
