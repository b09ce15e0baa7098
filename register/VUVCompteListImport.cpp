#include "register/VUVCompteListImport.h"

#include "account/VUV3Compte.h"
#include "account/VUV3CompteReader.h"
#include "account/VUVCompte.h"
#include "account/VUVCompteRoom.h"
#include "app/MacResourceStorage.h"
#include "core/CPCharset.h"
#include "core/CPClipboard.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPImExStructure.h"
#include "core/CPNumbers.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "records/KMBQIFStream.h"
#include "records/Titre.h"
#include "records/VUVOpDataStructure.h"
#include "register/VUVCompteList.h"
#include "register/VUVRegisterHooks.h"
#include "ui/CPDialogs.h"
#include "ui/CPFileDialogs.h"
#include "ui/CPImExDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t kTextType = CPFourCC("TEXT");
constexpr uint32_t kXMDType = CPFourCC("XMDF");
constexpr uint32_t kCompteFileType = CPFourCC("CPT3");
constexpr uint16_t kOptionKey = 0x0800;
constexpr short kBusyCursor = 980;
constexpr double kTolerance = 0.0001;

enum : short { kRegistreActions = 406, kPasteRedo = 4, kPasteUndo = 5, kImportRedo = 6, kImportUndo = 7 };
enum : short { kDropRedo = 10, kDropUndo = 11 };
enum : short {
    kErrorStrings = 258,
    kGenericErrorIndex = 1,
    kBadFieldIndex = 7,
    kProblemsIndex = 19,
    kNotTextIndex = 20,
    kFieldCountIndex = 21,
    kSplitNumberIndex = 22,
    kNoDateIndex = 23,
    kUnknownTypeIndex = 24,
    kQifRoomIndex = 30,
};
enum : short {
    kComptePrompts = 353,
    kConfirmPasteIndex = 28,
    kBankDataIndex = 114,
    kUnknownFileIndex = 115,
    kNotQifIndex = 116,
};
enum : short { kModeStrings = 375, kBuyLabel = 12, kSellLabel = 13, kPasteTitle = 46, kPasteButton = 47 };
enum : short { kNoQuantityLabel = 79, kNoAmountLabel = 78, kImportTitle = 80 };
enum : short { kGroupSettings = 431, kXMDDoneIndex = 50, kXMDFailedIndex = 51 };
enum : short { kLockStrings = 351, kLockedAddIndex = 35 };

// Account types set by a QIF's "!Type:" header.
constexpr VUVTypeOfCompte kTitresCompte = 3, kCaisseCompte = 5, kAvoirCompte = 2;

std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

void ToPascal(const std::string& text, unsigned char* out) {
    const size_t n = std::min<size_t>(text.size(), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text.data(), n);
}

// A bulk change of the account for its life: one broadcast bracket for the register
// and the totals, and for an account file one sync at the end instead of one a record.
class BulkChange {
public:
    explicit BulkChange(VUVCompte& compte) : mLoad(compte) {
        if (auto* file = dynamic_cast<VUV3Compte*>(&compte)) mBulk.emplace(*file);
    }

private:
    std::optional<VUV3StackCompteBulk> mBulk;
    VUVStackCompteLoad mLoad;
};

// Shows the busy cursor for its life.
class BusyCursor {
public:
    BusyCursor() { CPSetCursor(kBusyCursor); }
    ~BusyCursor() { CPSetCursor(0); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A list's text with its placeholders filled.
std::string Message(short list, short index, const std::string& one = {}, const std::string& two = {}) {
    Str255 text, value;
    CPStrCopy(CPString(list, index), text);
    ToPascal(one, value);
    CPStrInsertVar(text, 1, value);
    ToPascal(two, value);
    CPStrInsertVar(text, 2, value);
    return Text(text);
}

// The stores of the sets an import adds records to, each held in one batch: the
// records named on the way reach the disk in one durable write at the end, not one
// write and sync per new name.
class ImportBatches {
public:
    explicit ImportBatches(std::initializer_list<CPResourceSet*> sets) {
        for (CPResourceSet* set : sets) {
            auto* store = set ? dynamic_cast<MacResourceStorage*>(&set->GetStorage()) : nullptr;
            if (!store || std::find(mStores.begin(), mStores.end(), store) != mStores.end()) continue;
            mStores.push_back(store);
            mBatches.push_back(std::make_unique<MacResourceBatch>(*store));
        }
    }
    ~ImportBatches() noexcept(false) {
        // The last begun ends first.
        while (!mBatches.empty()) mBatches.pop_back();
    }
    ImportBatches(const ImportBatches&) = delete;
    ImportBatches& operator=(const ImportBatches&) = delete;

private:
    std::vector<MacResourceStorage*> mStores;
    std::vector<std::unique_ptr<MacResourceBatch>> mBatches;
};

// The records of a set found by name, made with default contents when missing. The
// names already met are kept, so a long import asks the set once per name.
class NamedRecords {
public:
    explicit NamedRecords(CPResourceSet* set) : mSet(set) {}
    // 0 for an empty name or no set.
    short Get(const unsigned char* name, bool create = true) {
        if (!mSet || name[0] == 0) return 0;
        const std::string key = Text(name);
        if (const auto found = mKnown.find(key); found != mKnown.end()) return found->second;
        short id = mSet->ResourceExists(name) ? mSet->GetResourceID(name) : 0;
        if (!id && create) {
            id = mSet->GetUniqueID();
            const uint32_t size = mSet->GetDefaultSize();
            std::vector<unsigned char> data(std::max({size, mSet->GetDefaultBufferSize(), uint32_t(1)}), 0);
            mSet->GetDefaultResource(id, data.data());
            Str255 unique;
            CPStrCopy(name, unique);
            short position = 0;
            mSet->AddResource(id, unique, data.data(), size, &position);
        }
        if (id) mKnown.emplace(key, id);
        return id;
    }

private:
    CPResourceSet* mSet;
    std::unordered_map<std::string, short> mKnown;
};

void CutLabel(const unsigned char* text, Libelle& libelle) {
    CPSetFieldText(libelle, sizeof(Libelle), text);
}

// One record of a tab-separated stream, read field by field; false when none is left.
bool ReadRecord(CPTabCrStream& stream, std::vector<std::string>& fields) {
    fields.clear();
    if (stream.GetMarker() >= stream.GetLength()) return false;
    bool endOfRecord = false, endOfData = false;
    while (!endOfRecord && !endOfData) {
        const int32_t at = stream.GetMarker();
        Str255 field;
        endOfData = stream.ReadField(field, &endOfRecord);
        fields.push_back(Text(field));
        if (stream.GetMarker() == at && !endOfRecord) {
            stream.SetMarker(0, kCPFromEnd);
            break;
        }
    }
    return true;
}

bool IsBlank(const std::vector<std::string>& fields) {
    return fields.size() == 1 && fields[0].empty();
}

// Bytes below the space (line ends and tabs are separators, never in a field) are no text.
bool IsText(const std::vector<std::string>& fields) {
    for (const std::string& f : fields)
        for (unsigned char c : f)
            if (c < 0x20) return false;
    return true;
}

std::vector<int16_t> DefaultColumns(const CPDataStructure& table) {
    std::vector<int16_t> columns(size_t(table.GetNbOfProperties()));
    std::iota(columns.begin(), columns.end(), int16_t(1));
    return columns;
}

// The label of a securities line from its list item: "^1" the quantity, "^2" the security.
void TitreLabel(short index, double quantity, const unsigned char* titre, Libelle& libelle) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    Str255 number;
    MacNumToStr(quantity, number, group ? group->GetTitresQtyDecimals() : 4,
                group ? group->GetThousands() : false);
    CPStrRemoveLeadingDecimals(number);
    Str255 text;
    ToPascal(Message(kModeStrings, index, Text(number), Text(titre)), text);
    CutLabel(text, libelle);
}

// The operations a QIF stream would add: the transactions of account sections, opening
// balances, records without a date and unreadable ones left out. The stream is left at
// its start.
uint32_t QifOperations(CPTabCrStream& stream, QIF_FormatType format, QIF_Encoding encoding, bool monthFirst) {
    stream.SetMarker(0, kCPFromStart);
    KMBQIFStream reader(stream, format, encoding, monthFirst);
    QIF_AccountType current = kQIFUnknownType;
    QIF_DataType type = kQIFNoData;
    uint32_t count = 0;
    while (reader.GetNextDataType(&type)) {
        Str255 value;
        if (type == kQIFHeaderLine) {
            if (reader.GetHeader(value) == kQIFTypeHeader) current = KMBQIFStream::GetAccountType(value);
            continue;
        }
        if (type == kQIFOptionLine) {
            reader.GetOption(value);
            continue;
        }
        if (current == kQIFCat || current == kQIFClass || current == kQIFMemorized || current == kQIFUnknownType) {
            reader.SkipRecord();
            continue;
        }
        QIFTransaction t;
        bool splits = false, opening = false;
        try {
            const bool closed = reader.GetTransaction(current, &t, &splits, &opening);
            QIFSplit split;
            for (bool more = splits; more && reader.GetSplit(&split, &more);) split = QIFSplit();
            if (!closed && t.date == 0 && t.amount == 0 && t.payee[0] == 0 && t.memo[0] == 0) break;
        } catch (const CPException&) {
            reader.SkipRecord();
            continue;
        }
        count += !opening && t.date != 0;
    }
    stream.SetMarker(0, kCPFromStart);
    return count;
}

// The account's kind as a QIF section names it (cash, other assets, investments).
void SetQifAccountType(VUVCompte& compte, QIF_AccountType type) {
    if (type == kQIFCash) {
        compte.SetType(kCaisseCompte);
    } else if (type == kQIFOthA) {
        compte.SetType(kAvoirCompte);
    } else if (type == kQIFInvst) {
        compte.SetType(kTitresCompte);
        compte.SetHasTitres(true);
    }
}

// A header line: a section's type (the account's kind follows it, its name kept for
// the messages) or the account's own record.
void ReadQifHeader(KMBQIFStream& reader, VUVCompte& compte, QIF_AccountType& current, Str255 currentName,
                   QIFAccount& account) {
    Str255 value;
    const short header = reader.GetHeader(value);
    if (header == kQIFTypeHeader) {
        current = KMBQIFStream::GetAccountType(value);
        CPStrCopy(value, currentName);
        SetQifAccountType(compte, current);
    } else if (header == kQIFAccountHeader) {
        reader.GetAccount(&account);
    }
}

// A record that is no transaction of the account's sections: a header line (read), an
// option line, or a record of a list section (categories, classes, memorised
// transactions hold none), passed over. false for a transaction.
bool ReadQifNonTransaction(KMBQIFStream& reader, QIF_DataType type, VUVCompte& compte, QIF_AccountType& current,
                           Str255 currentName, QIFAccount& account) {
    if (type == kQIFHeaderLine) {
        ReadQifHeader(reader, compte, current, currentName, account);
        return true;
    }
    if (type == kQIFOptionLine) {
        Str255 value;
        reader.GetOption(value);
        return true;
    }
    if (current == kQIFCat || current == kQIFClass || current == kQIFMemorized) {
        reader.SkipRecord();
        return true;
    }
    return false;
}

// The splits that follow a transaction, read to the list's end; a split the reader
// refuses is named as a problem and ends the list, its record passed over.
template <class Problem> std::vector<QIFSplit> ReadQifSplits(KMBQIFStream& reader, Problem&& problem) {
    std::vector<QIFSplit> splits;
    bool more = true;
    while (more) {
        QIFSplit split;
        try {
            if (!reader.GetSplit(&split, &more)) break;
        } catch (const CPException& e) {
            problem(e.GetErrorStr());
            reader.SkipRecord();
            break;
        }
        splits.push_back(split);
    }
    return splits;
}

// A QIF transaction's security side: the operation's security, quantity, sign and label,
// and the security's first buying or selling price (every price, with titresCours).
void ApplyQifInvestment(VUVCompte& compte, const QIFTransaction& t, NamedRecords& titres, bool titresCours,
                        Operation& op) {
    const short titreId = titres.Get(t.security);
    Titre titre;
    const bool known = titreId && compte.GetTitres()->ReadResource(titreId, &titre);
    bool changed = false;
    op.titre = titreId;
    op.isATitre = true;
    op.quantity = t.quantity;
    op.noCheque[0] = 0;
    const bool empty = op.libelle[0] == 0;
    switch (t.action) {
    case kQIFBuy:
        if (std::fabs(titre.coursAchat) < kTolerance) {
            titre.coursAchat = t.price;
            changed = true;
        }
        if (empty) TitreLabel(kBuyLabel, t.quantity, t.security, op.libelle);
        break;
    case kQIFSell:
        op.montant = -op.montant;
        if (std::fabs(titre.coursVente) < kTolerance) {
            titre.coursVente = t.price;
            changed = true;
        }
        if (empty) TitreLabel(kSellLabel, t.quantity, t.security, op.libelle);
        break;
    case kQIFDiv:
        op.montant = -op.montant;
        if (empty) TitreLabel(kNoQuantityLabel, t.quantity, t.security, op.libelle);
        break;
    case kQIFMiscInc:
        op.montant = -op.montant;
        break;
    default:
        break;
    }
    if (std::fabs(op.montant) < kTolerance) op.fictive = true;
    if (op.libelle[0] == 0) {
        short index = kSellLabel;
        if (std::fabs(op.quantity) < kTolerance)
            index = kNoQuantityLabel;
        else if (std::fabs(op.montant) < kTolerance && op.quantity > 0)
            index = kNoAmountLabel;
        else if (op.montant > kTolerance)
            index = kBuyLabel;
        TitreLabel(index, op.quantity, t.security, op.libelle);
    }
    if (titresCours && std::fabs(t.quantity) >= kTolerance) {
        titre.coursAchat = titre.coursVente = std::fabs(op.montant / t.quantity);
        changed = true;
    }
    if (known && changed) {
        Str255 name;
        compte.GetTitres()->GetResourceName(titreId, name);
        compte.GetTitres()->WriteResource(titreId, name, titre);
    }
}

// The operation a QIF transaction gives: reconciled on its date, its payee, memo, cheque
// number and category found or made in the account's lists.
Operation QifOperation(VUVCompte& compte, const QIFTransaction& t, NamedRecords& tiers, NamedRecords& categories) {
    Operation op(&compte, false);
    op.date = t.date;
    op.montant = t.amount;
    op.mois = CPMonth(CPGetMonth(t.date));
    op.status = kOpPointe;
    op.datePointe = t.date;
    op.tiers = tiers.Get(t.payee);
    CutLabel(t.memo, op.libelle);
    CPSetFieldText(op.noCheque, sizeof(op.noCheque), t.cheque);
    if (const short categorie = categories.Get(t.category)) op.categorie = categorie;
    return op;
}

// Each column's property in both tables, looked up once (0: not imported).
struct ImportColumn {
    int16_t op = 0, split = 0;
    std::string name;
};
std::vector<ImportColumn> ImportColumns(CPImExStructure* layout, const CPDataStructure& opTable,
                                        const CPDataStructure& splitTable) {
    std::vector<ImportColumn> columns(size_t(std::max<int16_t>(layout->GetNbOfRubriques(), 0)));
    for (int16_t c = 1; c <= int16_t(columns.size()); ++c) {
        Str255 name = {};
        bool used = false;
        layout->GetRubrique(c, name, used);
        ImportColumn& column = columns[size_t(c - 1)];
        column.name = Text(name);
        if (!used || name[0] == 0) continue;
        opTable.FindPropertyIndex(name, column.op);
        splitTable.FindPropertyIndex(name, column.split);
    }
    return columns;
}

// The line's fields into the record (an operation, or a split when split). A field its
// property cannot take is skipped and reported; the record stays.
void FillRecord(const CPDataStructure& table, void* record, const std::vector<std::string>& fields,
                const std::vector<ImportColumn>& columns, bool split, int32_t number, VUVImportProblems& problems) {
    for (size_t i = 0; i < fields.size() && i < columns.size(); ++i) {
        const int16_t index = split ? columns[i].split : columns[i].op;
        if (!index) continue;
        Str255 value;
        ToPascal(fields[i], value);
        CPString text(value);
        try {
            table.SetProperty(record, index, text);
        } catch (const CPException& e) {
            if (e.GetError() == 0) continue;
            Str255 why;
            if (split)
                CPStrCopy(e.GetErrorStr(), why);
            else
                ToPascal(Message(kErrorStrings, kBadFieldIndex, fields[i], columns[i].name), why);
            problems.Add(number, why);
        } catch (short code) {
            if (code == 0) continue;
            problems.Add(number, Message(kErrorStrings, kBadFieldIndex, fields[i], columns[i].name));
        }
    }
}

// A line that is not one of the table's records (not text, or not the expected number
// of fields): reported, and true to refuse it whole.
bool RefusedLine(const std::vector<std::string>& fields, size_t expected, int32_t number,
                 VUVImportProblems& problems) {
    Str255 why;
    if (!IsText(fields)) {
        ToPascal(Message(kErrorStrings, kNotTextIndex), why);
    } else if (fields.size() != expected) {
        ToPascal(Message(kErrorStrings, kFieldCountIndex, std::to_string(fields.size()), std::to_string(expected)),
                 why);
    } else {
        return false;
    }
    problems.Add(number, why);
    return true;
}

} // namespace

// ---- problems

void VUVImportProblems::Add(int32_t record, const unsigned char* text) {
    // A record with several problems counts once.
    if (mCount > 0 && record == mLastRecord) return;
    mLastRecord = record;
    if (mCount++ == 0) {
        mFirstRecord = record;
        mFirstText = Text(text);
    }
}

void VUVImportProblems::Add(int32_t record, const std::string& text) {
    Str255 pascal;
    ToPascal(text, pascal);
    Add(record, pascal);
}

void VUVImportProblems::Show() const {
    if (mCount == 0) return;
    Str255 text;
    ToPascal(Message(kErrorStrings, kProblemsIndex, std::to_string(mCount), std::to_string(mFirstRecord)),
             text);
    Str255 first;
    ToPascal(mFirstText, first);
    CPStrInsertVar(text, 3, first);
    CPAlertDialog(text);
}

// ---- the base

VUVCompteListImportAction::VUVCompteListImportAction(short undoList, short undoIndex, short redoList,
                                                     short redoIndex, VUVCompteList& list)
    : VUVCompteListAction(undoList, undoIndex, redoList, redoIndex, list) {}

bool VUVCompteListImportAction::NewSousOperation(int32_t opId, SousOperation* sousOp, unsigned char* why) {
    Operation live;
    mCompte.GetOperation(opId, &live);
    try {
        *sousOp = SousOperation(live);
    } catch (const CPException&) {
        ToPascal(Message(kErrorStrings, kSplitNumberIndex), why);
        return false;
    }
    return true;
}

bool VUVCompteListImportAction::UndoAction() {
    BulkChange bulk(mCompte);
    return VUVCompteListAction::UndoAction();
}

bool VUVCompteListImportAction::RedoAction() {
    BulkChange bulk(mCompte);
    return VUVCompteListAction::RedoAction();
}

template <class F> bool VUVCompteListImportAction::Guarded(F&& import) {
    bool any = false;
    BulkChange bulk(mCompte);
    try {
        any = import();
    } catch (...) {
        // Whatever was added is taken back before the error goes on to be shown.
        Replay(true);
        mItems.Clear();
        throw;
    }
    mProblems.Show();
    return any;
}

bool VUVCompteListImportAction::ImportTextStream(CPStream* stream, bool firstLineNames) {
    CPTabCrStream fields(*stream, true);
    VUVOpDataStructure table(&mCompte);
    CPImExStructure layout(&table, DefaultColumns(table), firstLineNames);
    return ImportTextStream(&layout, &fields, firstLineNames);
}

bool VUVCompteListImportAction::ImportTextStream(CPImExStructure* layout, CPTabCrStream* stream,
                                                 bool firstLineNames) {
    return Guarded([&] {
        CPStackArrayLoad hold(mList.GetLines());
        BusyCursor busy;
        stream->SetMarker(0, kCPFromStart);
        VUVOpDataStructure opTable(&mCompte);
        VUVSousOpDataStructure splitTable(&mCompte);

        const std::vector<ImportColumn> columns = ImportColumns(layout, opTable, splitTable);
        const auto fill = [&](const CPDataStructure& table, void* record, const std::vector<std::string>& fields,
                              bool split, int32_t number) {
            FillRecord(table, record, fields, columns, split, number, mProblems);
        };
        size_t expected = 0;
        const auto refused = [&](const std::vector<std::string>& fields, int32_t number) {
            return RefusedLine(fields, expected, number, mProblems);
        };

        std::vector<std::string> fields;
        int32_t number = 0;
        bool any = false;
        if (firstLineNames && ReadRecord(*stream, fields)) ++number;
        bool pending = false; // fields holds a record read ahead
        for (;;) {
            if (!pending) {
                if (!ReadRecord(*stream, fields)) break;
                ++number;
            }
            pending = false;
            if (IsBlank(fields)) continue;
            if (expected == 0) expected = fields.size();
            if (refused(fields, number)) continue;

            Operation op(&mCompte, false);
            fill(opTable, &op, fields, false, number);
            const int16_t splits = op.sousOpsNbr;
            op.sousOpsNbr = 0;
            op.montantSousOp = 0;
            op.montantTvaSousOp = 0;
            if (!CanAddOperation(op, false)) {
                Str255 label, why;
                CPGetFieldText(op.libelle, sizeof(op.libelle), label);
                ToPascal(Message(kLockStrings, kLockedAddIndex, Text(label)), why);
                mProblems.Add(number, why);
                // Its splits go with it.
                for (int16_t s = 0; s < splits && ReadRecord(*stream, fields); ++s)
                    ++number;
                continue;
            }
            int32_t opId = 0;
            AddOperation(op, &opId);
            any = true;
            for (int16_t s = 0; s < splits; ++s) {
                if (!ReadRecord(*stream, fields)) break;
                ++number;
                if (refused(fields, number)) continue;
                SousOperation sousOp;
                Str255 why;
                if (!NewSousOperation(opId, &sousOp, why)) {
                    mProblems.Add(number, why);
                    continue;
                }
                fill(splitTable, &sousOp, fields, true, number);
                int32_t sousOpId = 0;
                AddSousOperation(opId, sousOp, &sousOpId, true);
            }
        }
        return any;
    });
}

void VUVCompteListImportAction::CheckQifRoom(CPTabCrStream& stream, QIF_FormatType format, QIF_Encoding encoding,
                                             bool monthFirst) {
    // A transaction takes a few bytes at least: a file too short to hold more than the
    // room is not counted.
    const uint32_t room = VUVOperationsRoom(mCompte);
    if (room >= uint32_t(std::max<int32_t>(stream.GetLength(), 0)) / 2) return;
    const uint32_t count = QifOperations(stream, format, encoding, monthFirst);
    if (count <= room) return;
    Str255 text;
    ToPascal(Message(kErrorStrings, kQifRoomIndex, std::to_string(count), std::to_string(room)), text);
    Str255 limit;
    ToPascal(std::to_string(VUVOperationsLimit()), limit);
    CPStrInsertVar(text, 3, limit);
    throw CPException(static_cast<const unsigned char*>(text));
}

bool VUVCompteListImportAction::ImportQifStream(CPTabCrStream* stream, bool titresCours) {
    return Guarded([&] {
        CPStackArrayLoad hold(mList.GetLines());
        QIF_AccountType reported = kQIFUnknownType;
        QIF_FormatType format = kQIFStandardFormat;
        QIF_Encoding encoding = kQIFWindowsEncoding;
        bool monthFirst = false, investment = false;
        if (!KMBQIFStream::IsQIFStream(*stream, &reported, &format, &encoding, &monthFirst, &investment))
            return false;
        BusyCursor busy;
        CheckQifRoom(*stream, format, encoding, monthFirst);
        KMBQIFStream reader(*stream, format, encoding, monthFirst);
        if (reported == kQIFInvst || investment) SetQifAccountType(mCompte, kQIFInvst);

        const ImportBatches batches{mCompte.GetTiers(), mCompte.GetCategories(), mCompte.GetTitres()};
        NamedRecords tiers(mCompte.GetTiers()), categories(mCompte.GetCategories()),
            titres(mCompte.GetTitres());
        QIFAccount account;
        bool openingRead = false;
        double opening = 0;
        bool any = false;
        QIF_AccountType current = kQIFUnknownType;
        Str255 currentName = {};
        int32_t number = 0; // transactions, from 1
        QIF_DataType type = kQIFNoData;

        auto skipSplits = [&] {
            QIFSplit split;
            bool more = true;
            while (more && reader.GetSplit(&split, &more))
                split = QIFSplit();
        };
        auto problem = [&](const unsigned char* why) { mProblems.Add(number, why); };
        auto problemText = [&](const std::string& text) { mProblems.Add(number, text); };

        while (reader.GetNextDataType(&type)) {
            if (ReadQifNonTransaction(reader, type, mCompte, current, currentName, account)) continue;
            ++number;
            if (current == kQIFUnknownType) {
                problemText(Message(kErrorStrings, kUnknownTypeIndex, Text(currentName)));
                reader.SkipRecord();
                continue;
            }
            QIFTransaction t;
            bool splits = false, openingBalance = false;
            try {
                // A last transaction that no "^" closes is ended by the file's end.
                if (!reader.GetTransaction(current, &t, &splits, &openingBalance) && t.date == 0 &&
                    t.amount == 0 && t.payee[0] == 0 && t.memo[0] == 0)
                    break;
            } catch (const CPException& e) {
                problem(e.GetErrorStr());
                reader.SkipRecord();
                continue;
            }
            if (openingBalance) {
                openingRead = true;
                opening = t.amount;
                if (splits) skipSplits();
                continue;
            }
            if (t.date == 0) {
                problemText(Message(kErrorStrings, kNoDateIndex));
                if (splits) skipSplits();
                continue;
            }

            Operation op = QifOperation(mCompte, t, tiers, categories);
            if (t.investment) ApplyQifInvestment(mCompte, t, titres, titresCours, op);
            if (!CanAddOperation(op, false)) {
                Str255 label;
                CPGetFieldText(op.libelle, sizeof(op.libelle), label);
                problemText(Message(kLockStrings, kLockedAddIndex, Text(label)));
                if (splits) skipSplits();
                continue;
            }
            int32_t opId = 0;
            AddOperation(op, &opId);
            any = true;
            if (!splits) continue;
            for (const QIFSplit& split : ReadQifSplits(reader, problem)) {
                SousOperation sousOp;
                Str255 why;
                if (!NewSousOperation(opId, &sousOp, why)) {
                    problem(why);
                    continue;
                }
                CutLabel(split.memo, sousOp.libelle);
                sousOp.montant = split.amount;
                if (const short categorie = categories.Get(split.category)) sousOp.categorie = categorie;
                int32_t sousOpId = 0;
                AddSousOperation(opId, sousOp, &sousOpId, true);
            }
        }

        KeepQifBalance(account, openingRead, opening);
        return any;
    });
}

void VUVCompteListImportAction::KeepQifBalance(const QIFAccount& account, bool openingRead, double opening) {
    if (account.hasBalance) {
        MontantSet report, totaux;
        mCompte.GetReportValues(&report);
        mCompte.GetTotauxValues(&totaux);
        report.pointe = account.balance - totaux.pointe;
        AddExtraAction(new VUVCompteReportChange(mCompte, report));
    } else if (openingRead) {
        AddExtraAction(new VUVCompteReportChange(mCompte, MontantSet(0, 0, opening)));
    }
}

bool VUVCompteListImportAction::ImportCompteStream(VUVCompteReader* reader) {
    return Guarded([&] {
        CPStackArrayLoad hold(mList.GetLines());
        const uint32_t other = reader->GetDevise();
        const uint32_t own = mCompte.GetCompteDevise();
        const bool convert = other != 0 && other != own;
        VUVUserPreferences* group = VUVGetUserPreferences();
        BusyCursor busy;
        const ImportBatches batches{mCompte.GetCategories(), mCompte.GetAffectations(), mCompte.GetAffaires(),
                                    mCompte.GetTiers(),      mCompte.GetModes(),        mCompte.GetTitres()};
        NamedRecords categories(mCompte.GetCategories()), affectations(mCompte.GetAffectations()),
            affaires(mCompte.GetAffaires()), tiers(mCompte.GetTiers()), modes(mCompte.GetModes()),
            titres(mCompte.GetTitres());
        auto converted = [&](double amount) {
            if (!group) return amount;
            return group->MontantToDevise(own, group->DeviseToMontant(other, amount));
        };

        bool any = false;
        int32_t number = 0;
        Operation op;
        Str255 categorie, affectation, affaire, tiersName, mode, titre;
        int32_t readId = 0;
        for (bool more = reader->GetFirstOperation(&op, categorie, affectation, affaire, tiersName, mode,
                                                   titre, &readId);
             more; more = reader->GetNextOperation(&op, categorie, affectation, affaire, tiersName, mode,
                                                   titre, &readId)) {
            ++number;
            Operation copy = op;
            copy.header.dataID = 0;
            copy.categorie = categories.Get(categorie);
            copy.affectation = affectations.Get(affectation);
            copy.affaire = affaires.Get(affaire);
            copy.tiers = tiers.Get(tiersName);
            copy.mode = modes.Get(mode);
            copy.titre = copy.isATitre ? titres.Get(titre) : 0;
            // Transfers, notes, enclosures and invoices belong to the other account.
            copy.virementId = 0;
            copy.virementKey = 0;
            copy.virementTargetKey = 0;
            copy.note = 0;
            copy.pj = 0;
            copy.facture = 0;
            copy.automatique = 0;
            copy.sousOpsNbr = 0;
            copy.montantSousOp = 0;
            copy.montantTvaSousOp = 0;
            if (convert) {
                copy.deviseOrigine = other;
                copy.montantOrigine = op.montant;
                copy.montant = converted(op.montant);
            }
            if (!CanAddOperation(copy, false)) {
                Str255 label, why;
                CPGetFieldText(copy.libelle, sizeof(copy.libelle), label);
                ToPascal(Message(kLockStrings, kLockedAddIndex, Text(label)), why);
                mProblems.Add(number, why);
                continue;
            }
            int32_t opId = 0;
            AddOperation(copy, &opId);
            any = true;
            SousOperation line;
            int32_t lineId = 0;
            for (bool split =
                     reader->GetFirstSousOperation(op, &line, categorie, affectation, affaire, &lineId);
                 split;
                 split = reader->GetNextSousOperation(op, &line, categorie, affectation, affaire, &lineId)) {
                SousOperation sousOp;
                Str255 why;
                if (!NewSousOperation(opId, &sousOp, why)) {
                    mProblems.Add(number, why);
                    continue;
                }
                // The split's own values, under this operation's number.
                const CompteDataHeader header = sousOp.header;
                const uint16_t owner = sousOp.operation;
                sousOp = line;
                sousOp.header = header;
                sousOp.operation = owner;
                sousOp.categorie = categories.Get(categorie);
                sousOp.affectation = affectations.Get(affectation);
                sousOp.affaire = affaires.Get(affaire);
                sousOp.tiers = copy.tiers;
                sousOp.note = 0;
                sousOp.pj = 0;
                if (convert) {
                    sousOp.deviseOrigine = other;
                    sousOp.montantOrigine = line.montant;
                    sousOp.montant = converted(line.montant);
                }
                int32_t sousOpId = 0;
                AddSousOperation(opId, sousOp, &sousOpId, true);
            }
        }
        return any;
    });
}

// ---- a file

VUVCompteListImportFileAction::VUVCompteListImportFileAction(VUVCompteList& list, const FSSpec& file,
                                                             bool titresCours, bool compteFileOnly)
    : VUVCompteListImportAction(kRegistreActions, kImportUndo, kRegistreActions, kImportRedo, list),
      mFile(file), mTitresCours(titresCours), mCompteFileOnly(compteFileOnly) {}

bool VUVCompteListImportFileAction::IsQifFile(const FSSpec& file) {
    return CPStrEndsWith(file.name, CPString(".qif"), false);
}

bool VUVCompteListImportFileAction::IsXMDFile(const FSSpec& file) {
    CPFileStream stream(file);
    if (stream.GetFileType() == kXMDType) return true;
    return CPStrEndsWith(file.name, CPString(".xmd"), false);
}

bool VUVCompteListImportFileAction::DoAction() {
    if (mCompteFileOnly) return ImportVUV3CompteFile(mFile);
    if (IsXMDFile(mFile)) {
        ImportXMDFile(mFile);
        return false;
    }
    CPFileStream stream(mFile);
    const uint32_t type = stream.GetFileType(true);
    if (type == kCompteFileType) return ImportVUV3CompteFile(mFile);
    // A bank's statement (it seldom carries a type) goes where its lines are matched
    // with the operations; a QIF statement is imported here, whatever its name.
    const char* format = StatementFormat();
    const bool qif = format && std::strcmp(format, "QIF") == 0;
    if (format && !qif) return LoadInBankData(format);
    if (qif || IsQifFile(mFile)) return ImportQifFile(mFile, mTitresCours);
    if (type == kTextType) {
        // A text that reads like another program's export of several accounts is offered
        // for splitting first; declined, it is imported as any text.
        if (gRegisterHooks.accountExport.isExport && gRegisterHooks.accountExport.isExport(mFile) &&
            ConvertAccountExportFile(mFile))
            return false;
        return ImportTextFile(mFile);
    }
    // Never refused without a word: the person chose this file to import it.
    TellAboutFile(kUnknownFileIndex, true);
    return false;
}

const char* VUVCompteListImportFileAction::StatementFormat() const {
    return gRegisterHooks.statementFile.format ? gRegisterHooks.statementFile.format(mFile) : nullptr;
}

bool VUVCompteListImportFileAction::LoadInBankData(const char* format) {
    if (!gRegisterHooks.statementFile.load) {
        TellAboutFile(kUnknownFileIndex, true);
        return false;
    }
    // Nothing of the register's to undo: the bank data keeps its own lines. Where they went
    // is said once they are there; a file refused has been told with its reason.
    if (gRegisterHooks.statementFile.load(mCompte, mFile)) TellAboutFile(kBankDataIndex, false, format);
    return false;
}

void VUVCompteListImportFileAction::TellAboutFile(short index, bool alert, const char* format) {
    Str255 text;
    CPString(kComptePrompts, index).GetString(text);
    short at = 1;
    if (format) {
        Str255 name;
        ToPascal(format, name);
        CPStrInsertVar(text, at++, name);
    }
    CPStrInsertVar(text, at, mFile.name);
    if (alert) CPAlertDialog(text);
    else CPMessageDialog(text);
}

bool VUVCompteListImportFileAction::ConvertAccountExportFile(const FSSpec& file) {
    return gRegisterHooks.accountExport.convert && gRegisterHooks.accountExport.convert(file);
}

bool VUVCompteListImportFileAction::ImportXMDFile(const FSSpec& file) {
    // The account's own import, outside the journal: nothing to undo. A file it
    // cannot read is a failed import, told as such.
    bool done = false;
    try {
        done = mCompte.ImportXMD(file);
    } catch (const CPException&) {
    } catch (short) {
    }
    CPMessageDialog(kGroupSettings, done ? kXMDDoneIndex : kXMDFailedIndex);
    return done;
}

bool VUVCompteListImportFileAction::ImportQifFile(const FSSpec& file, bool titresCours) {
    // Read from memory: the reader goes back and forth field by field.
    CPHandleStream stream;
    CPReadFileIntoStream(file, stream);
    CPTabCrStream fields(stream, true);
    QIF_AccountType type = kQIFUnknownType;
    QIF_FormatType format = kQIFStandardFormat;
    QIF_Encoding encoding = kQIFWindowsEncoding;
    bool monthFirst = false, investment = false;
    if (!KMBQIFStream::IsQIFStream(fields, &type, &format, &encoding, &monthFirst, &investment)) {
        TellAboutFile(kNotQifIndex, true);
        return false;
    }
    fields.SetMarker(0, kCPFromStart);
    return ImportQifStream(&fields, titresCours);
}

bool VUVCompteListImportFileAction::ImportVUV3CompteFile(const FSSpec& file) {
    VUV3CompteReader reader(file);
    return ImportCompteStream(&reader);
}

bool VUVCompteListImportFileAction::ImportTextFile(const FSSpec& file) {
    // The register's exports and the system's text files are UTF-8; older ones, Mac Roman.
    CPHandleStream stream;
    {
        CPHandleStream read;
        CPReadFileIntoStream(file, read);
        const Handle h = read;
        const std::string text =
            CPSystemTextToMac(h ? std::string_view(*h, PlatformGetHandleSize(h)) : std::string_view());
        int32_t count = int32_t(text.size());
        if (count) stream.WriteData(text.data(), &count);
    }
    CPTabCrStream fields(stream, true);
    VUVOpDataStructure table(&mCompte);
    CPImportDialog dialog;
    fields.SetMarker(0, kCPFromStart);
    const int32_t records = fields.GetNbOfRecords(false);
    fields.SetMarker(0, kCPFromStart);
    CPPrepareImportDialog(dialog, fields, table);
    if (!dialog.Process(short(std::min<int32_t>(records, 32767)), fields)) return false;
    CPImExDlgStructure layout(&dialog);
    fields.SetMarker(0, kCPFromStart);
    return ImportTextStream(&layout, &fields, layout.ExportColumnNames());
}

// ---- the clipboard

VUVCompteListPasteAction::VUVCompteListPasteAction(VUVCompteList& list)
    : VUVCompteListImportAction(kRegistreActions, kPasteUndo, kRegistreActions, kPasteRedo, list) {}

bool VUVCompteListPasteAction::DoAction() {
    Handle h = nullptr;
    if (!CPGetScrapData(kTextType, &h) || !h) return false;
    CPHandleStream text(h, true);
    if (!(CPGetKeyModifiers() & kOptionKey)) {
        if (!CPYesOrNotDialog(kComptePrompts, kConfirmPasteIndex)) return false;
        VUVOpDataStructure table(&mCompte);
        CPImExStructure layout(&table, DefaultColumns(table), false);
        return PasteData(&layout);
    }
    CPTabCrStream fields(text, true);
    VUVOpDataStructure table(&mCompte);
    CPImportDialog dialog(CPString(kModeStrings, kPasteTitle));
    fields.SetMarker(0, kCPFromStart);
    const int32_t records = fields.GetNbOfRecords(false);
    fields.SetMarker(0, kCPFromStart);
    CPPrepareImportDialog(dialog, fields, table);
    dialog.ForceFirstLineState(false);
    dialog.SetValidButtonTitle(CPString(kModeStrings, kPasteButton));
    if (!dialog.Process(short(std::min<int32_t>(records, 32767)), fields)) return false;
    CPImExDlgStructure layout(&dialog);
    return PasteData(&layout);
}

bool VUVCompteListPasteAction::PasteData(CPImExStructure* layout) {
    Handle h = nullptr;
    if (!CPGetScrapData(kTextType, &h) || !h) return false;
    CPHandleStream text(h, true);
    CPTabCrStream fields(text, true);
    try {
        return ImportTextStream(layout, &fields, false);
    } catch (const CPException& e) {
        if (e.GetError() != 0) CPErrorDialog(e.GetError(), e.GetErrorStr());
    } catch (short code) {
        if (code != 0) CPErrorDialog(code, kErrorStrings, kGenericErrorIndex);
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (const std::exception&) {
        CPAlertDialog(kErrorStrings, kGenericErrorIndex);
    }
    return false;
}

// ---- dropped text

VUVCompteListDropAction::VUVCompteListDropAction(VUVCompteList& list, CPHandleStream& stream)
    : VUVCompteListImportAction(kRegistreActions, kDropUndo, kRegistreActions, kDropRedo, list),
      mStream(stream) {}

bool VUVCompteListDropAction::DoAction() {
    return ImportTextStream(&mStream, false);
}

// ---- the register's part

namespace {
enum : uint32_t { kCmdPaste = 14, kCmdImport = 500, kCmdExportCompta = 1029 };
} // namespace

bool VUVCompteList::GetImportCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kCmdPaste:
        *enabled = CPScrapAvailable(kTextType);
        *checked = false;
        return true;
    case kCmdImport:
        *enabled = true;
        *checked = false;
        return true;
    case kCmdExportCompta:
        *enabled = gRegisterHooks.exportCompta != nullptr;
        *checked = false;
        return true;
    default:
        return false;
    }
}

bool VUVCompteList::DoImportCommand(uint32_t command) {
    switch (command) {
    case kCmdPaste:
        DoUserPasteOperations();
        return true;
    case kCmdImport:
        DoUserImport();
        return true;
    case kCmdExportCompta:
        if (gRegisterHooks.exportCompta) gRegisterHooks.exportCompta(*this);
        return true;
    default:
        return false;
    }
}

bool VUVCompteList::DoUserPasteOperations() {
    return GetActionHandler().PostToDoAction(new VUVCompteListPasteAction(*this));
}

bool VUVCompteList::DoUserImport() {
    const uint32_t types[] = {kTextType, kXMDType, kCompteFileType};
    FSSpec file;
    // Every file can be chosen (QIF files have no type of their own); the types are those listed.
    if (!CPStandardOpenFile(CPString(kModeStrings, kImportTitle), nullptr, types, -1, false, nullptr, &file))
        return false;
    return DoUserImport(file, false);
}

bool VUVCompteList::DoUserImport(const FSSpec& file, bool titresCours) {
    return GetActionHandler().PostToDoAction(new VUVCompteListImportFileAction(*this, file, titresCours));
}

bool VUVCompteList::DoUserDropFile(const FSSpec& file) {
    return DoUserImport(file, false);
}

bool VUVCompteList::DoUserDropText(CPHandleStream& text) {
    return GetActionHandler().PostToDoAction(new VUVCompteListDropAction(*this, text));
}

bool VUVCompteList::ImportVUV3CompteFile(const FSSpec& file) {
    return GetActionHandler().PostToDoAction(new VUVCompteListImportFileAction(*this, file, false, true));
}
