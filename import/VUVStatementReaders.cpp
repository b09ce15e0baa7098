#include "import/VUVStatementReaders.h"
#include "import/VUVPackedTexts.h"

#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "import/KMBCAStream.h"
#include "import/KMBCCPStream.h"
#include "import/KMBCFONBStream.h"
#include "import/KMBCIMStream.h"
#include "import/KMBCSV1Stream.h"
#include "import/KMBDialectFields.h"
#include "import/KMBINGStream.h"
#include "import/KMBSGProStream.h"
#include "import/KMBUBSStream.h"
#include "import/KMBOFXStream.h"
#include "import/VUVCompteTel.h"
#include "group/VUVUserPreferences.h"
#include "records/KMBQIFStream.h"

#include <algorithm>
#include <cstring>
#include <string>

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

bool RecogniseOFX(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBOFXStream::IsOFXStream(streams.tabCr);
}

bool RecogniseCFONB(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBCFONBStream::IsCFONBStream(streams.file, streams.csv);
}

bool RecogniseSGPro(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBSGProStream::IsSGProStream(streams.file, streams.csv);
}

bool RecogniseUBS(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBUBSStream::IsUBSStream(streams.file, streams.csv);
}

bool RecogniseUBS2(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBUBS2Stream::IsUBS2Stream(streams.file, streams.csv);
}

bool RecogniseCCPTab(VUVStatementStreams& streams, VUVStatementProbe& probe) {
    probe.format = 1;
    return KMBCCPStream::IsCCPStream(streams.tabCr);
}

bool RecogniseCCPCSV(VUVStatementStreams& streams, VUVStatementProbe& probe) {
    probe.format = 2;
    return KMBCCPStream::IsCCPStream(streams.csv);
}

bool RecogniseCIM(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBCIMStream::IsCIMStream(streams.tabCr);
}

bool RecogniseCA(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBCAStream::IsCAStream(streams.tabCr);
}

bool RecogniseCSV1(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBCSV1Stream::IsCSV1Stream(streams.csv);
}

bool RecogniseCSV2(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBCSV2Stream::IsCSV2Stream(streams.csv);
}

bool RecogniseArgenta(VUVStatementStreams& streams, VUVStatementProbe&) {
    return VUVArgentaStream::IsArgentaStream(streams.csv);
}

bool RecogniseCBC(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBCBCStream::IsCBCStream(streams.csv);
}

bool RecogniseING(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBINGStream::IsINGStream(streams.csv);
}

bool RecogniseCBSL(VUVStatementStreams& streams, VUVStatementProbe&) {
    return KMBCBSLStream::IsCBSLStream(streams.tabCr);
}

std::vector<VUVStatementFormat>& Formats() {
    static std::vector<VUVStatementFormat> formats = {
        VUVStatementFormat{1, "SGPro", &RecogniseSGPro, &VUVCompteTel::LoadSGProData},
        VUVStatementFormat{2, "UBS", &RecogniseUBS, &VUVCompteTel::LoadUBSData},
        VUVStatementFormat{3, "UBS2", &RecogniseUBS2, &VUVCompteTel::LoadUBS2Data},
        VUVStatementFormat{4, "CFONB", &RecogniseCFONB, &VUVCompteTel::LoadCFONBData},
        VUVStatementFormat{5, "QIF", &RecogniseQIF, &VUVCompteTel::LoadQIFData},
        VUVStatementFormat{6, "OFX", &RecogniseOFX, &VUVCompteTel::LoadOFXData},
        VUVStatementFormat{7, "CCP", &RecogniseCCPTab, &VUVCompteTel::LoadCCPData},
        VUVStatementFormat{8, "CCP", &RecogniseCCPCSV, &VUVCompteTel::LoadCCPData},
        VUVStatementFormat{9, "CIM", &RecogniseCIM, &VUVCompteTel::LoadCIMData},
        VUVStatementFormat{10, "CA", &RecogniseCA, &VUVCompteTel::LoadCAData},
        VUVStatementFormat{11, "CSV1", &RecogniseCSV1, &VUVCompteTel::LoadCSV1Data},
        VUVStatementFormat{12, "CSV2", &RecogniseCSV2, &VUVCompteTel::LoadCSV2Data},
        VUVStatementFormat{13, "Argenta", &RecogniseArgenta, &VUVCompteTel::LoadArgentaData},
        VUVStatementFormat{14, "CBC", &RecogniseCBC, &VUVCompteTel::LoadCBCData},
        VUVStatementFormat{15, "ING", &RecogniseING, &VUVCompteTel::LoadINGData},
        VUVStatementFormat{16, "CBSL", &RecogniseCBSL, &VUVCompteTel::LoadCBSLData},
    };
    return formats;
}


// The numbers of a line, as they are packed before its texts.
struct PackedLine {
    uint8_t kind;
    bool hasSolde;
    uint32_t date;
    uint32_t devise;
    uint32_t account;
    double montant;
    double solde;
};

} // namespace

void VUVStatementLines::push_back(const VUVStatementLine& line) {
    mStarts.push_back(mBytes.size());
    const PackedLine packed{line.kind, line.hasSolde, line.date, line.devise, line.account, line.montant, line.solde};
    mBytes.append(reinterpret_cast<const char*>(&packed), sizeof packed);
    VUVPackTexts(mBytes, {line.libelle, line.numero, line.memo});
}

void VUVStatementLines::Get(size_t index, VUVStatementLine& line) const {
    const char* at = mBytes.data() + mStarts[index];
    PackedLine packed;
    std::memcpy(&packed, at, sizeof packed);
    at += sizeof packed;
    line.kind = packed.kind;
    line.hasSolde = packed.hasSolde;
    line.date = packed.date;
    line.devise = packed.devise;
    line.account = packed.account;
    line.montant = packed.montant;
    line.solde = packed.solde;
    VUVUnpackTexts(at, {line.libelle, line.numero, line.memo});
}

VUVStatementLine VUVStatementLines::operator[](size_t index) const {
    VUVStatementLine line;
    Get(index, line);
    return line;
}

void VUVStatementLines::EraseIf(const std::function<bool(const VUVStatementLine&)>& drop) {
    // In place: each kept line's bytes move back over those of the lines dropped before
    // it, so that keeping every line copies nothing.
    VUVStatementLine line;
    size_t lines = 0, bytes = 0;
    for (size_t k = 0; k < size(); ++k) {
        Get(k, line);
        if (drop(line)) continue;
        const size_t from = mStarts[k];
        const size_t length = (k + 1 < size() ? mStarts[k + 1] : mBytes.size()) - from;
        if (from != bytes) std::memmove(mBytes.data() + bytes, mBytes.data() + from, length);
        mStarts[lines++] = bytes;
        bytes += length;
    }
    mStarts.resize(lines);
    mBytes.resize(bytes);
}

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

std::string VUVSignificantNumero(const unsigned char* s) {
    std::string out;
    for (int i = 1; i <= s[0]; ++i) {
        const unsigned char c = s[i];
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            out += char(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    const size_t zeros = out.find_first_not_of('0');
    return zeros == std::string::npos ? std::string() : out.substr(zeros);
}

uint32_t VUVStatementLineBefore(CPStream& stream, int32_t marker) {
    const int32_t saved = stream.GetMarker();
    int32_t end = std::min(marker, stream.GetLength());
    auto at = [&](int32_t i) {
        unsigned char c = 0;
        int32_t n = 1;
        stream.SetMarker(i, kCPFromStart);
        stream.ReadData(&c, &n);
        return n == 1 ? c : 0;
    };
    if (end > 0 && at(end - 1) == '\n') --end;
    if (end > 0 && at(end - 1) == '\r') --end;
    stream.SetMarker(saved, kCPFromStart);
    return KMBLineEndsBefore(stream, end) + 1;
}

bool VUVSameNumeroCompte(const unsigned char* a, const unsigned char* b) {
    return VUVSignificantNumero(a) == VUVSignificantNumero(b);
}

bool VUVKeepStatementsOf(VUVStatementContent& content, const unsigned char* mine) {
    if (content.accounts.empty()) return true;
    const bool any = !VUVSignificantNumero(mine).empty();
    std::vector<bool> kept(content.accounts.size() + 1, true);
    bool bank = false, bankKept = false;
    content.hasSolde = false;
    for (size_t i = 0; i < content.accounts.size(); ++i) {
        const VUVStatementAccount& a = content.accounts[i];
        if (a.carte) continue;
        bank = true;
        kept[i + 1] = !any || !a.numero[0] || VUVSameNumeroCompte(a.numero, mine);
        if (!kept[i + 1]) continue;
        bankKept = true;
        content.hasSolde = a.hasSolde;
        content.solde = a.solde;
        content.soldeDate = a.soldeDate;
    }
    content.lines.EraseIf([&](const VUVStatementLine& l) { return l.account && !kept[l.account]; });
    return !bank || bankKept || !content.lines.empty();
}

double VUVStatementToCompte(uint32_t devise, double montant, uint32_t compteDevise) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!devise || !group || devise == compteDevise || !group->GetDeviseIndex(devise)) return montant;
    return group->MontantToDevise(compteDevise, group->DeviseToMontant(devise, montant));
}

bool VUVReadStatementFile(const FSSpec& file, bool monthFirst, VUVStatementContent& content, bool* recognised,
                          uint32_t* line, uint32_t compteDevise, const unsigned char* numeroCompte) {
    // The readers go back and forth field by field: they read the file from memory.
    CPHandleStream bytes;
    CPReadFileIntoStream(file, bytes);
    content = VUVStatementContent();
    CPTabCrStream tabCr(bytes, true);
    CPCSVStream csv(bytes, ';', true);
    VUVStatementStreams streams{file, bytes, tabCr, csv, monthFirst, compteDevise, numeroCompte};
    *recognised = false;
    for (const VUVStatementFormat& format : VUVStatementFormats()) {
        VUVStatementProbe probe;
        probe.monthFirst = monthFirst;
        bytes.SetMarker(0, kCPFromStart);
        if (!format.recognise(streams, probe)) continue;
        bytes.SetMarker(0, kCPFromStart);
        *recognised = true;
        content.format = format.name;
        format.read(streams, probe, content, line);
        return true;
    }
    // Read as QIF with the usual settings.
    VUVStatementProbe probe;
    probe.monthFirst = monthFirst;
    bytes.SetMarker(0, kCPFromStart);
    content.format = "QIF";
    VUVCompteTel::LoadQIFData(streams, probe, content, line);
    return false;
}

const char* VUVRecogniseStatementFile(const FSSpec& file) {
    try {
        CPHandleStream bytes;
        CPReadFileIntoStream(file, bytes);
        CPTabCrStream tabCr(bytes, true);
        CPCSVStream csv(bytes, ';', true);
        VUVStatementStreams streams{file, bytes, tabCr, csv};
        for (const VUVStatementFormat& format : VUVStatementFormats()) {
            VUVStatementProbe probe;
            bytes.SetMarker(0, kCPFromStart);
            if (format.recognise(streams, probe)) return format.name;
        }
    } catch (const CPException&) {
        // A file that cannot be read is in no format.
    } catch (short) {
    }
    return nullptr;
}
