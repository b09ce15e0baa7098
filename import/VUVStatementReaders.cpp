#include "import/VUVStatementReaders.h"

#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "records/KMBQIFStream.h"

#include <algorithm>
#include <cstring>

namespace {

bool RecogniseQIF(VUVStatementStreams& streams, VUVStatementProbe& probe) {
    QIF_AccountType type = kQIFUnknownType;
    QIF_FormatType format = kQIFStandardFormat;
    QIF_Encoding encoding = kQIFWindowsEncoding;
    bool monthFirst = streams.monthFirst, investment = false;
    if (!KMBQIFStream::IsQIFStream(streams.tabCr, &type, &format, &encoding, &monthFirst, &investment))
        return false;
    probe.accountType = type == kQIFUnknownType ? uint8_t(kQIFBank) : type;
    probe.format = format;
    probe.encoding = encoding;
    probe.monthFirst = monthFirst;
    return true;
}

std::vector<VUVStatementFormat>& Formats() {
    static std::vector<VUVStatementFormat> formats = {
        VUVStatementFormat{5, "QIF", &RecogniseQIF, &VUVReadQIFStatement},
    };
    return formats;
}

void Copy(const unsigned char* from, unsigned char* to) {
    std::memcpy(to, from, size_t(from[0]) + 1);
}

} // namespace

void VUVRegisterStatementFormat(const VUVStatementFormat& format) {
    auto& formats = Formats();
    auto at = std::find_if(formats.begin(), formats.end(),
                           [&](const VUVStatementFormat& f) { return f.order >= format.order; });
    if (at != formats.end() && at->order == format.order)
        *at = format;
    else
        formats.insert(at, format);
}

const std::vector<VUVStatementFormat>& VUVStatementFormats() {
    return Formats();
}

void VUVReadQIFStatement(VUVStatementStreams& streams, const VUVStatementProbe& probe,
                         VUVStatementContent& content, uint32_t* line) {
    streams.tabCr.SetMarker(0, kCPFromStart);
    KMBQIFStream reader(streams.tabCr, probe.format, probe.encoding, probe.monthFirst);
    QIF_AccountType current = probe.accountType;
    QIF_DataType type = kQIFNoData;
    uint32_t number = 0;
    while (reader.GetNextDataType(&type)) {
        if (type == kQIFHeaderLine) {
            Str255 value;
            const short header = reader.GetHeader(value);
            if (header == kQIFTypeHeader) {
                current = KMBQIFStream::GetAccountType(value);
            } else if (header == kQIFAccountHeader) {
                QIFAccount account;
                if (reader.GetAccount(&account) && account.hasBalance) {
                    content.hasSolde = true;
                    content.soldeDate = account.balanceDate;
                    content.solde = account.balance;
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
        ++number;
        if (line) *line = number;
        QIFTransaction t;
        bool splits = false, opening = false;
        const bool closed = reader.GetTransaction(current, &t, &splits, &opening);
        if (splits) {
            QIFSplit split;
            bool more = true;
            while (more && reader.GetSplit(&split, &more))
                split = QIFSplit();
        }
        if (!closed && t.date == 0 && t.amount == 0 && t.payee[0] == 0 && t.memo[0] == 0) break;
        if (opening || t.date == 0) continue;
        VUVStatementLine l;
        l.date = t.date;
        l.montant = t.amount;
        Copy(t.payee[0] ? t.payee : t.memo, l.libelle);
        if (t.payee[0]) Copy(t.memo, l.memo);
        Copy(t.cheque, l.numero);
        content.lines.push_back(l);
    }
    if (line) *line = 0;
}

bool VUVReadStatementFile(const FSSpec& file, bool monthFirst, VUVStatementContent& content, bool* recognised,
                          uint32_t* line) {
    CPFileStream bytes(file);
    bytes.Open(kCPReadAccess);
    CPTabCrStream tabCr(bytes, true);
    CPCSVStream csv(bytes, ';', true);
    VUVStatementStreams streams{file, bytes, tabCr, csv, monthFirst};
    content = VUVStatementContent();
    *recognised = false;
    for (const VUVStatementFormat& format : VUVStatementFormats()) {
        VUVStatementProbe probe;
        probe.monthFirst = monthFirst;
        bytes.SetMarker(0, kCPFromStart);
        if (!format.recognise(streams, probe)) continue;
        bytes.SetMarker(0, kCPFromStart);
        *recognised = true;
        format.read(streams, probe, content, line);
        bytes.Close();
        return true;
    }
    // Read as QIF with the usual settings.
    VUVStatementProbe probe;
    probe.monthFirst = monthFirst;
    bytes.SetMarker(0, kCPFromStart);
    VUVReadQIFStatement(streams, probe, content, line);
    bytes.Close();
    return false;
}
