// The statement readers of the interchange formats, as the module loads them: each
// reads the whole file into plain lines; the module takes them only once the file was
// read to its end.
#include "import/VUVCompteTel.h"

#include "core/CPFieldStream.h"
#include "import/KMBCFONBStream.h"
#include "import/KMBOFXStream.h"
#include "records/KMBQIFStream.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

void CopyCut(const unsigned char* from, unsigned char* to, uint8_t max) {
    const uint8_t n = std::min<uint8_t>(from[0], max);
    std::memcpy(to + 1, from + 1, n);
    to[0] = n;
}

// name, then a space and memo when both are there, the whole cut to a label's length.
void Label(const unsigned char* name, const unsigned char* memo, unsigned char* out) {
    CopyCut(name, out, uint8_t(kVUVDataLibelleMax));
    if (!name[0] || !memo[0]) return;
    if (out[0] < kVUVDataLibelleMax) out[++out[0]] = ' ';
    for (int i = 1; i <= memo[0] && out[0] < kVUVDataLibelleMax; ++i) out[++out[0]] = memo[i];
}

// What an OFX file that gave no line holds: its statements, else its message sets.
VUVStatementHolds OFXHolds(const KMBOFXStream& reader, const VUVStatementContent& content) {
    const auto carte = [](const VUVStatementAccount& a) { return a.carte; };
    if (std::any_of(content.accounts.begin(), content.accounts.end(), std::not_fn(carte)))
        return VUVStatementHolds::kEmptyBank;
    if (!content.accounts.empty()) return VUVStatementHolds::kEmptyCard;
    const std::vector<std::string> sets = reader.GetMessageSets();
    const auto named = [&](const char* prefix) {
        return std::any_of(sets.begin(), sets.end(), [&](const std::string& s) { return s.starts_with(prefix); });
    };
    if (named("INVSTMTMSGSRSV") || reader.HasTag("<INVSTMTRS>")) return VUVStatementHolds::kInvestment;
    if (named("SIGNONMSGSRSV") && sets.size() == 1) return VUVStatementHolds::kSignOnOnly;
    return VUVStatementHolds::kNoStatement;
}

} // namespace

void VUVCompteTel::LoadOFXData(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                               uint32_t* line) {
    streams.tabCr.SetMarker(0, kCPFromStart);
    KMBOFXStream reader(&streams.tabCr);
    content.lines.reserve(content.lines.size() + reader.CountTransactions());
    try {
        OFXHeader header;
        if (!reader.GetHeader(header)) return;
        OFX_SegmentType segment = kOFXNoSegment;
        while (reader.GetSegment(&segment)) {
            OFXAccount account;
            while (reader.GetAccount(segment, &account)) {
                VUVStatementAccount statement;
                statement.carte = segment == kOFXCreditCardSegment;
                CopyCut(account.acctId, statement.numero, 255);
                content.accounts.push_back(statement);
                const auto index = uint32_t(content.accounts.size());
                OFXEcriture e;
                while (reader.GetEcriture(&e)) {
                    VUVStatementLine l;
                    l.account = index;
                    l.date = e.date;
                    l.montant = e.montant;
                    Label(e.name, e.memo, l.libelle);
                    if (statement.carte) {
                        l.kind = VUVStatementLine::kCarte;
                        CopyCut(account.acctId, l.numero, 20);
                    } else {
                        CopyCut(e.checkNum, l.numero, 20);
                    }
                    content.lines.push_back(l);
                }
                if (!statement.carte) {
                    double solde = 0;
                    VUVStatementAccount& kept = content.accounts.back();
                    kept.hasSolde = reader.GetSolde(&solde);
                    kept.solde = solde;
                }
                reader.GoToNextAccount(segment);
            }
        }
    } catch (...) {
        if (line) *line = reader.GetLastLine();
        throw;
    }
    if (line) *line = 0;
    if (content.lines.empty()) content.holds = OFXHolds(reader, content);
}

void VUVCompteTel::LoadQIFData(VUVStatementStreams& streams, const VUVStatementProbe& probe,
                               VUVStatementContent& content, uint32_t* line) {
    streams.tabCr.SetMarker(0, kCPFromStart);
    KMBQIFStream reader(streams.tabCr, probe.format, probe.encoding, probe.monthFirst);
    QIF_AccountType current = probe.accountType;
    QIF_DataType type = kQIFNoData;
    // Account blocks fill one record: a field a later block leaves out keeps its value.
    QIFAccount account;
    uint32_t block = 0;
    try {
        while (reader.GetNextDataType(&type)) {
            if (type == kQIFHeaderLine) {
                Str255 value;
                const short header = reader.GetHeader(value);
                if (header == kQIFTypeHeader) {
                    current = KMBQIFStream::GetAccountType(value);
                } else if (header == kQIFAccountHeader) {
                    account.hasBalance = false;
                    if (reader.GetAccount(&account)) {
                        VUVStatementAccount statement;
                        CopyCut(account.name, statement.numero, 255);
                        statement.hasSolde = account.hasBalance;
                        statement.soldeDate = account.balanceDate;
                        statement.solde = account.balance;
                        content.accounts.push_back(statement);
                        block = uint32_t(content.accounts.size());
                    }
                }
                continue;
            }
            if (type == kQIFOptionLine) {
                Str255 value;
                reader.GetOption(value);
                continue;
            }
            // Lists hold no transaction.
            if (current == kQIFCat || current == kQIFClass || current == kQIFMemorized) {
                reader.SkipRecord();
                continue;
            }
            QIFTransaction t;
            bool splits = false, opening = false;
            const bool closed = reader.GetTransaction(current, &t, &splits, &opening);
            // The splits are read whatever becomes of the transaction.
            if (splits) {
                QIFSplit split;
                bool more = true;
                while (more && reader.GetSplit(&split, &more)) split = QIFSplit();
            }
            if (!closed && t.date == 0 && t.amount == 0 && t.payee[0] == 0 && t.memo[0] == 0) break;
            if (opening || t.date == 0) continue;
            VUVStatementLine l;
            l.account = block;
            l.date = t.date;
            l.montant = t.amount;
            CopyCut(t.payee[0] ? t.payee : t.memo, l.libelle, 255);
            if (t.payee[0]) CopyCut(t.memo, l.memo, 255);
            CopyCut(t.cheque, l.numero, 255);
            content.lines.push_back(l);
        }
    } catch (...) {
        // The line read last is the one that could not be read.
        if (line) *line = VUVStatementLineBefore(streams.tabCr, streams.tabCr.GetMarker());
        throw;
    }
    if (line) *line = 0;
}

void VUVCompteTel::LoadCFONBData(VUVStatementStreams& streams, const VUVStatementProbe&, VUVStatementContent& content,
                                 uint32_t* line) {
    KMBCFONBStream reader(streams.csv);
    try {
        CFONBHeader header;
        // A statement without a new balance loads nothing.
        if (!reader.GetHeader(&header)) return;
        CopyCut(header.numeroCompte, content.numeroCompte, 255);
        content.hasSolde = true;
        content.solde = header.solde;
        CFONBEcriture e;
        while (reader.GetEcriture(&e)) {
            VUVStatementLine l;
            l.date = e.date;
            l.montant = e.montant;
            CopyCut(e.libelle, l.libelle, uint8_t(kVUVDataLibelleMax));
            CopyCut(e.numero, l.numero, 7);
            content.lines.push_back(l);
        }
    } catch (...) {
        if (line) *line = reader.GetLine();
        throw;
    }
    if (line) *line = 0;
}
