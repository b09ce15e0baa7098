// The group's invoices as the rest of the program sees them: the change broadcasts
// after the file layer has written, lookups by header id, the invoices' small notes,
// and the undoable invoice edits.
#include "group/VUVUserFactures.h"
#include "group/VUVFacturesReader.h"

#include "account/VUVSmallNoteHandler.h"
#include "app/VUVContainer.h"
#include "core/CPException.h"
#include "core/CPFileAlias.h"
#include "core/CPFiles.h"
#include "core/CPHandle.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "graphics/CPDocMaker.h"
#include "graphics/CPPrintable.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteDisplaySets.h"

#include <cstring>
#include <fstream>
#include <string>

// ---- storage: the file layer fills these in

// A group without invoice storage writes nothing: it says so rather than tell its
// listeners of an invoice that does not exist.
void VUVUserPreferences::AddFacture(Facture&, int32_t*, bool) {
    throw CPException(kUnimpErr);
}

void VUVUserPreferences::ModifyFacture(int32_t key, Facture& facture) {
    Facture stored;
    GetFacture(key, &stored);
    ModifyFacture(key, stored, facture);
}

void VUVUserPreferences::ModifyFacture(int32_t, const Facture&, Facture&) {
    throw CPException(kUnimpErr);
}

void VUVUserPreferences::DeleteFacture(int32_t key) {
    Facture facture;
    GetFacture(key, &facture);
    FactureDeleted(key, facture);
}

void VUVUserPreferences::FactureAdded(int32_t key, const Facture& facture) {
    VUVFactureMessage message{key, nullptr, &facture};
    BroadcastUser(kVUVUserFactureAdded, &message);
}
void VUVUserPreferences::FactureModified(int32_t key, const Facture& old, const Facture& facture) {
    VUVFactureMessage message{key, &old, &facture};
    BroadcastUser(kVUVUserFactureModified, &message);
}
void VUVUserPreferences::FactureDeleted(int32_t key, const Facture& facture) {
    VUVFactureMessage message{key, nullptr, &facture};
    BroadcastUser(kVUVUserFactureDeleted, &message);
}

bool VUVUserPreferences::FindFacture(DataID id, int32_t* key) {
    FactureHeader header;
    int32_t at = 0;
    for (bool more = GetFirstFacture(&header, &at); more; more = GetNextFacture(&header, &at)) {
        if (header.header.dataID == id) {
            *key = at;
            return true;
        }
    }
    return false;
}

void VUVUserPreferences::GetFacture(int32_t, FactureHeader*) {
    throw CPException(kUnimpErr);
}
void VUVUserPreferences::GetFacture(int32_t, Facture*) {
    throw CPException(kUnimpErr);
}
bool VUVUserPreferences::GetFirstFacture(FactureHeader*, int32_t*) {
    throw CPException(kUnimpErr);
}
bool VUVUserPreferences::GetNextFacture(FactureHeader*, int32_t*) {
    throw CPException(kUnimpErr);
}
bool VUVUserPreferences::GetPreviousFacture(FactureHeader*, int32_t*) {
    throw CPException(kUnimpErr);
}
bool VUVUserPreferences::GetNthFacture(uint32_t, FactureHeader*, int32_t*) {
    throw CPException(kUnimpErr);
}

void VUVForEachFacture(VUVUserPreferences& group, const VUVFactureVisit& visit) {
    if (auto* reader = dynamic_cast<VUVFacturesReader*>(&group)) return reader->ForEachFacture(visit);
    FactureHeader header;
    int32_t key = 0;
    for (bool more = group.GetFirstFacture(&header, &key); more; more = group.GetNextFacture(&header, &key)) {
        Facture facture;
        group.GetFacture(key, &facture);
        visit(key, facture);
    }
}

// ---- notes

bool VUVUserPreferences::HasFactureNote(int32_t key) {
    FactureHeader header;
    GetFacture(key, &header);
    return header.note != 0;
}

namespace {

// The option key chooses to make a document again.
constexpr uint16_t kOptionKey = 0x0800;

enum : short {
    kFacturesStrings = 606,
    kReplaceDevisIndex = 31,
    kReplaceBLIndex = 32,
    kReplaceFactureIndex = 33,
};
enum : short { kModelDevis = 16, kModelBL = 17, kModelFacture = 18 };

} // namespace

void VUVUserPreferences::KillFactureNote(int32_t key) {
    FactureHeader header;
    GetFacture(key, &header);
    if (header.note == 0) return;
    VUVRemoveSmallNote(GetSmallNotesText(), GetSmallNotesStyle(), GetSmallNotesInfos(), header.note);
    if (gContainer) gContainer->KillSmallNote(GetSmallNoteHandler(), kVUVFactureNote, uint32_t(key), 0);
}

bool VUVUserPreferences::GetFactureNote(int32_t key, CPText& text, VUVSmallNoteInfos& infos) {
    FactureHeader header;
    GetFacture(key, &header);
    text.Clear();
    if (header.note == 0) return false;
    GetSmallNotesText()->ReadResource(header.note, text.text);
    GetSmallNotesStyle()->ReadResource(header.note, text.style);
    GetSmallNotesInfos()->ReadResource(header.note, &infos, sizeof infos);
    return true;
}

void VUVUserPreferences::SetFactureNote(int32_t key, CPText& text, VUVSmallNoteInfos& infos) {
    Facture facture;
    GetFacture(key, &facture);
    const short before = facture.header.note;
    short noteId = before;
    if (CPGetHandleSize(text.text) != 0) {
        if (noteId == 0) noteId = GetSmallNotesText()->GetUniqueID();
        Str255 fullName, shortName;
        CPStrCopy(facture.header.libelle, fullName, sizeof(Libelle) - 1);
        CPStrCopy(facture.header.libelle, shortName, 16);
        GetSmallNotesText()->WriteResource(noteId, shortName, text.text);
        if (CPGetHandleSize(text.style) != 0) GetSmallNotesStyle()->WriteResource(noteId, fullName, text.style);
        GetSmallNotesInfos()->WriteResource(noteId, shortName, &infos, sizeof infos);
    } else if (noteId != 0) {
        VUVRemoveSmallNote(GetSmallNotesText(), GetSmallNotesStyle(), GetSmallNotesInfos(), noteId);
        noteId = 0;
    }
    if (noteId == before) return;
    facture.header.note = noteId;
    ModifyFacture(key, facture);
}

void VUVUserPreferences::ClearFactureNote(int32_t key) {
    Facture facture;
    GetFacture(key, &facture);
    if (facture.header.note == 0) return;
    KillFactureNote(key);
    facture.header.note = 0;
    ModifyFacture(key, facture);
}

void VUVUserPreferences::EditFactureNote(int32_t key) {
    FactureHeader header;
    GetFacture(key, &header);
    CPText text;
    VUVSmallNoteInfos infos;
    GetFactureNote(key, text, infos);
    Str255 title;
    CPStrCopy(header.libelle, title, sizeof(Libelle) - 1);
    if (!gContainer || !gContainer->NewSmallNote(GetSmallNoteHandler(), kVUVFactureNote, uint32_t(key), 0,
                                                 header.note, title, text.text, &infos, nullptr))
        CPBeep();
}

// ---- enclosures

bool VUVUserPreferences::HasFactureEnclosure(int32_t key) {
    FactureHeader header;
    GetFacture(key, &header);
    return header.pj != 0;
}

void VUVUserPreferences::SetFactureEnclosure(int32_t key, const FSSpec& file) {
    Facture facture;
    GetFacture(key, &facture);
    FSSpec document;
    GetAliasRelativeFileSpec(&document);
    if (facture.header.pj != 0) {
        CPUpdateAliasResource(GetAliasHandler(), facture.header.pj, &document, file);
        return;
    }
    short aliasId = 0;
    if (!CPMakeAliasResource(&document, file, GetAliasHandler(), &aliasId)) return;
    facture.header.pj = aliasId;
    ModifyFacture(key, facture);
}

bool VUVUserPreferences::GetFactureEnclosure(int32_t key, FSSpec* file) {
    FactureHeader header;
    GetFacture(key, &header);
    if (header.pj == 0) return false;
    FSSpec document;
    GetAliasRelativeFileSpec(&document);
    return CPResolveAliasResource(GetAliasHandler(), header.pj, false, nullptr, nullptr, 0, &document, file);
}

void VUVUserPreferences::ClearFactureEnclosure(int32_t key) {
    Facture facture;
    GetFacture(key, &facture);
    if (facture.header.pj != 0) CPDeleteAliasResource(GetAliasHandler(), facture.header.pj);
    facture.header.pj = 0;
    ModifyFacture(key, facture);
}

// ---- documents of an invoice

bool VUVUserPreferences::HasFactureDocument(FolderGetter getFolder, const unsigned char* name, FSSpec* file) {
    FSSpec folder;
    if (!name || name[0] == 0 || !(this->*getFolder)(&folder)) return false;
    FSSpec found;
    if (!FindDocument(folder, name, &found)) return false;
    if (file) *file = found;
    return true;
}

bool VUVUserPreferences::HasFacture(const unsigned char* name, FSSpec* file) {
    return HasFactureDocument(&VUVUserPreferences::GetFacturesFolder, name, file);
}
bool VUVUserPreferences::HasBonDeLivraison(const unsigned char* name, FSSpec* file) {
    return HasFactureDocument(&VUVUserPreferences::GetBLFolder, name, file);
}
bool VUVUserPreferences::HasDevis(const unsigned char* name, FSSpec* file) {
    return HasFactureDocument(&VUVUserPreferences::GetDevisFolder, name, file);
}

namespace {

// A model that is text: typed so, or untyped with no NUL among its first bytes (Word
// and Excel XML models are text too; only a page format makes them layout scripts).
bool IsLayoutScript(const FSSpec& model) {
    PlatformFInfo info;
    if (PlatformGetFInfo(model, &info) != kNoErr) return false;
    if (info.fdType == CPFourCC("TEXT")) return true;
    if (info.fdType != 0) return false;
    std::ifstream in(PlatformSpecPath(model), std::ios::binary);
    char head[4096];
    in.read(head, sizeof head);
    const std::streamsize n = in.gcount();
    return n > 0 && std::memchr(head, 0, size_t(n)) == nullptr;
}

} // namespace

bool VUVUserPreferences::OpenFactureDocument(FolderGetter getFolder, short modelKind, short questionIndex,
                                             const unsigned char* name, bool toFront, bool create,
                                             CPPrintFormat* format, const Facture* facture) {
    FSSpec folder;
    if (!name || name[0] == 0 || !(this->*getFolder)(&folder)) return false;
    FSSpec existing;
    bool exists = FindDocument(folder, name, &existing);
    if (exists && (CPGetKeyModifiers() & kOptionKey) != 0) {
        PlatformMessage question;
        question.listId = kFacturesStrings;
        question.index = questionIndex;
        const CPString asked(kFacturesStrings, questionIndex);
        std::string text(asked.Chars(), size_t(asked.GetLength()));
        const size_t at = text.find("^1");
        if (at != std::string::npos) text.replace(at, 2, std::string(reinterpret_cast<const char*>(name + 1), name[0]));
        question.text = text;
        if (PlatformUI().YesNo(question)) {
            if (CPIsPackage(existing) || CPIsFolder(existing)) CPDeleteFolder(existing);
            else CPDeleteFile(existing);
            exists = false;
        }
    }
    // Front or not, the file manager brings what it opens forward.
    (void)toFront;
    if (exists) return CPOpenFile(existing, false);
    if (!create || !facture) return false;
    FSSpec model;
    if (!gContainer || !gContainer->ChooseModelFile(modelKind, &model)) return false;
    const bool package = CPIsPackage(model) || CPIsFolder(model);
    if (!package && !CPIsFile(model)) return false;
    FSSpec document;
    CPGetSubDirectory(folder, name, &document);
    Facture filler = *facture;
    if (format && !package && IsLayoutScript(model)) {
        // The script's pictures and documents are looked for beside it.
        FSSpec modelFolder;
        if (!format->PageSetup() || PlatformGetParent(model, &modelFolder) != kNoErr) return false;
        try {
            CPSimpleScriptRef script(model);
            CPDocMaker maker(this, CPFileContainer(modelFolder), &script, *format, &filler);
            if (!maker.MakeDoc(document)) return false;
        } catch (const CPException& e) {
            const unsigned char* why = e.GetErrorStr();
            PlatformLog("layout script refused: " + PlatformMacRomanToUTF8(std::string_view(
                                                        reinterpret_cast<const char*>(why + 1), why[0])));
            return false;
        }
        return CPOpenFile(document, false);
    }
    if (!filler.MakeDoc(model, &document)) return false;
    if (!package) {
        PlatformFInfo modelInfo, info;
        if (PlatformGetFInfo(model, &modelInfo) == 0 && PlatformGetFInfo(document, &info) == 0) {
            info.fdType = modelInfo.fdType;
            PlatformSetFInfo(document, info);
        }
    }
    return CPOpenFile(document, false);
}

bool VUVUserPreferences::OpenFacture(const unsigned char* name, bool toFront, bool create, CPPrintFormat* format,
                                     const Facture* facture) {
    return OpenFactureDocument(&VUVUserPreferences::GetFacturesFolder, kModelFacture, kReplaceFactureIndex, name,
                               toFront, create, format, facture);
}
bool VUVUserPreferences::OpenBonDeLivraison(const unsigned char* name, bool toFront, bool create,
                                            CPPrintFormat* format, const Facture* facture) {
    return OpenFactureDocument(&VUVUserPreferences::GetBLFolder, kModelBL, kReplaceBLIndex, name, toFront, create,
                               format, facture);
}
bool VUVUserPreferences::OpenDevis(const unsigned char* name, bool toFront, bool create, CPPrintFormat* format,
                                   const Facture* facture) {
    return OpenFactureDocument(&VUVUserPreferences::GetDevisFolder, kModelDevis, kReplaceDevisIndex, name, toFront,
                               create, format, facture);
}

bool VUVUserPreferences::HasFactureModels(EtatFacture kind) {
    // 1 a quote, 2 a delivery note, any other an invoice.
    const short model = kind == 1 ? kModelDevis : kind == 2 ? kModelBL : kModelFacture;
    return gContainer && gContainer->HasModelFiles(model);
}

// ---- undoable edits

VUVUserAction::VUVUserAction(VUVUserPreferences& group, short undoListId, short undoIndex, short redoListId,
                             short redoIndex)
    : CPAction(undoListId, undoIndex, redoListId, redoIndex), mGroup(group) {}

void VUVUserAction::AddFacture(Facture& facture, int32_t* key) {
    VUVUserActionItem item;
    item.kind = VUVUserActionItem::kAdded;
    item.snapshot = facture;
    mGroup.AddFacture(item.snapshot, key, false);
    facture.header = item.snapshot.header; // the caller sees the id it was given
    if (*key == 0) return;
    item.key = *key;
    mItems.push_back(std::move(item));
}

void VUVUserAction::ModifyFacture(int32_t key, Facture& facture) {
    VUVUserActionItem item;
    item.kind = VUVUserActionItem::kModified;
    item.key = key;
    mGroup.GetFacture(key, &item.snapshot);
    mGroup.ModifyFacture(key, facture);
    mItems.push_back(std::move(item));
}

void VUVUserAction::DeleteFacture(int32_t key) {
    VUVUserActionItem item;
    item.kind = VUVUserActionItem::kDeleted;
    item.key = key;
    mGroup.GetFacture(key, &item.snapshot);
    mGroup.DeleteFacture(key);
    mItems.push_back(std::move(item));
}

void VUVUserAction::Replay(VUVUserActionItem& item, bool undo) {
    switch (item.kind) {
    case VUVUserActionItem::kModified: {
        Facture stored;
        mGroup.GetFacture(item.key, &stored);
        mGroup.ModifyFacture(item.key, item.snapshot);
        item.snapshot = stored;
        break;
    }
    case VUVUserActionItem::kDeleted:
    case VUVUserActionItem::kAdded: {
        const bool readd = (item.kind == VUVUserActionItem::kDeleted) == undo;
        if (readd) {
            // The same header id: operations (their facture field), other journals and
            // the synchronisation events name the invoice by it.
            Facture copy = item.snapshot;
            mGroup.AddFacture(copy, &item.key, true);
        } else {
            mGroup.DeleteFacture(item.key);
        }
        break;
    }
    default:
        break;
    }
}

bool VUVUserAction::UndoAction() {
    VUVStackUserPrefsLoad load(mGroup);
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it) Replay(*it, true);
    return true;
}

bool VUVUserAction::RedoAction() {
    VUVStackUserPrefsLoad load(mGroup);
    for (auto& item : mItems) Replay(item, false);
    return true;
}

void VUVUserDataAction::AddData(const VUVUserActionData* data) {
    if (data) mData.push_back(*data);
}

int16_t VUVUserDataAction::GetDataNbr() const {
    return int16_t(mData.size());
}

UserDataType VUVUserDataAction::GetNthData(int16_t n, VUVUserActionData* data) const {
    if (n < 1 || size_t(n) > mData.size()) return 0;
    if (data) *data = mData[size_t(n - 1)];
    return mData[size_t(n - 1)].type;
}
