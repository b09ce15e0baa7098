// Notes and enclosures of operations and split lines. The record holds only an id;
// a note is three records of that id (text, style, placement), an enclosure a file
// alias stored relative to the account's file.
#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "core/CPFileAlias.h"
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "records/VUVCompteDisplaySets.h"

#include <algorithm>
#include <cstring>

namespace {

// The note of an operation or of one of its split lines, read and rewritten alike.
struct NoteOwner {
    VUVCompte& compte;
    int32_t opId, sousOpId;
    Operation op;
    SousOperation sousOp;

    NoteOwner(VUVCompte& c, int32_t o, int32_t s) : compte(c), opId(o), sousOpId(s) {
        if (sousOpId != 0)
            compte.GetSousOperation(sousOpId, &sousOp);
        else
            compte.GetOperation(opId, &op);
    }
    CPResID& Note() { return sousOpId != 0 ? sousOp.note : op.note; }
    CPResID& Enclosure() { return sousOpId != 0 ? sousOp.pj : op.pj; }
    const unsigned char* Label() const { return sousOpId != 0 ? sousOp.libelle : op.libelle; }
    uint32_t Kind() const { return sousOpId != 0 ? kVUVSousOperationNote : kVUVOperationNote; }
    void Store() {
        if (sousOpId != 0)
            compte.ModifySousOperation(opId, sousOp, sousOpId);
        else
            compte.ModifyOperation(opId, op);
    }
};

Operation OperationOf(VUVCompte& compte, int32_t id) {
    Operation op;
    compte.GetOperation(id, &op);
    return op;
}

SousOperation SousOperationOf(VUVCompte& compte, int32_t id) {
    SousOperation sousOp;
    compte.GetSousOperation(id, &sousOp);
    return sousOp;
}

bool IsEmpty(Handle h) {
    return CPGetHandleSize(h) == 0;
}

CPResourceStorage& AliasStorage(VUVCompte& compte) {
    return compte.GetAliasHandler()->GetStorage();
}

// The three records of a note, named after the label of what it annotates.
void WriteNoteRecords(VUVCompte& compte, short noteId, const unsigned char* label, const CPText& text,
                      const VUVSmallNoteInfos& infos) {
    Str255 fullName, shortName;
    CPStrCopy(label, fullName);
    CPStrCopy(label, shortName, 16);
    compte.GetSmallNotesText()->WriteResource(noteId, shortName, text.text);
    if (!IsEmpty(text.style)) compte.GetSmallNotesStyle()->WriteResource(noteId, fullName, text.style);
    VUVSmallNoteInfos placement = infos;
    compte.GetSmallNotesInfos()->WriteResource(noteId, shortName, placement);
}

} // namespace

void VUVRemoveSmallNote(CPResourceSet* text, CPResourceSet* style, CPResourceSet* infos, short id) {
    for (CPResourceSet* set : {text, style, infos})
        if (set && set->ResourceExists(id)) set->RemoveResource(id);
}

bool VUVCompte::HasNote(int32_t opId) { return HasNote(OperationOf(*this, opId)); }
bool VUVCompte::HasNote(int32_t, int32_t sousOpId) { return HasNote(SousOperationOf(*this, sousOpId)); }
bool VUVCompte::HasEnclosure(int32_t opId) { return HasEnclosure(OperationOf(*this, opId)); }
bool VUVCompte::HasEnclosure(int32_t, int32_t sousOpId) {
    return HasEnclosure(SousOperationOf(*this, sousOpId));
}

// ---- notes

bool VUVCompte::GetNote(uint32_t, int32_t opId, int32_t sousOpId, CPText& text, VUVSmallNoteInfos& infos) {
    NoteOwner owner(*this, opId, sousOpId);
    const short noteId = owner.Note();
    if (noteId == 0) return false;
    text.Clear();
    GetSmallNotesText()->ReadResource(noteId, text.text);
    GetSmallNotesStyle()->ReadResource(noteId, text.style);
    GetSmallNotesInfos()->ReadResource(noteId, &infos);
    return true;
}

void VUVCompte::SetNote(uint32_t, int32_t opId, int32_t sousOpId, CPText& text, VUVSmallNoteInfos& infos) {
    NoteOwner owner(*this, opId, sousOpId);
    const short before = owner.Note();
    short noteId = before;
    if (!IsEmpty(text.text)) {
        if (noteId == 0) noteId = GetSmallNotesText()->GetUniqueID();
        WriteNoteRecords(*this, noteId, owner.Label(), text, infos);
    } else if (noteId != 0) {
        VUVRemoveSmallNote(GetSmallNotesText(), GetSmallNotesStyle(), GetSmallNotesInfos(), noteId);
        noteId = 0;
    }
    if (noteId == before) return;
    owner.Note() = noteId;
    owner.Store();
}

void VUVCompte::ClearNote(uint32_t, int32_t opId, int32_t sousOpId) {
    NoteOwner owner(*this, opId, sousOpId);
    if (owner.Note() == 0) return;
    KillNote(owner.Note(), owner.Kind(), opId, sousOpId);
    owner.Note() = 0;
    owner.Store();
}

void VUVCompte::KillNote(short noteId, uint32_t kind, int32_t opId, int32_t sousOpId) {
    if (noteId == 0) return;
    VUVRemoveSmallNote(GetSmallNotesText(), GetSmallNotesStyle(), GetSmallNotesInfos(), noteId);
    if (gContainer)
        gContainer->KillSmallNote(static_cast<VUVSmallNoteHandler*>(this), kind, uint32_t(opId),
                                  uint32_t(sousOpId));
}

void VUVCompte::EditNote(int32_t opId) {
    EditNote(opId, 0);
}

void VUVCompte::EditNote(int32_t opId, int32_t sousOpId) {
    NoteOwner owner(*this, opId, sousOpId);
    CPText text;
    VUVSmallNoteInfos infos;
    GetNote(owner.Kind(), opId, sousOpId, text, infos);
    Str255 title;
    CPStrCopy(owner.Label(), title);
    if (!gContainer ||
        !gContainer->NewSmallNote(static_cast<VUVSmallNoteHandler*>(this), owner.Kind(), uint32_t(opId),
                                  uint32_t(sousOpId), owner.Note(), title, text.text, &infos, nullptr))
        CPBeep();
}

// ---- enclosures

void VUVCompte::SetEnclosure(int32_t opId, const FSSpec& file) {
    SetEnclosure(opId, 0, file);
}

void VUVCompte::SetEnclosure(int32_t opId, int32_t sousOpId, const FSSpec& file) {
    NoteOwner owner(*this, opId, sousOpId);
    FSSpec document;
    GetAliasRelativeFileSpec(&document);
    if (owner.Enclosure() != 0) {
        CPUpdateAliasResource(AliasStorage(*this), owner.Enclosure(), &document, file);
        return;
    }
    short aliasId = 0;
    if (!CPMakeAliasResource(&document, file, AliasStorage(*this), &aliasId)) return;
    owner.Enclosure() = aliasId;
    owner.Store();
}

bool VUVCompte::GetEnclosure(int32_t opId, FSSpec* file, bool ask, const unsigned char* prompt,
                             const uint32_t* types, short typeCount) {
    return GetEnclosure(opId, 0, file, ask, prompt, types, typeCount);
}

bool VUVCompte::GetEnclosure(int32_t opId, int32_t sousOpId, FSSpec* file, bool ask,
                             const unsigned char* prompt, const uint32_t* types, short typeCount) {
    NoteOwner owner(*this, opId, sousOpId);
    if (owner.Enclosure() == 0) return false;
    FSSpec document;
    GetAliasRelativeFileSpec(&document);
    return CPResolveAliasResource(AliasStorage(*this), owner.Enclosure(), ask, prompt, types, typeCount,
                                  &document, file);
}

void VUVCompte::ClearEnclosure(int32_t opId) {
    ClearEnclosure(opId, 0);
}

void VUVCompte::ClearEnclosure(int32_t opId, int32_t sousOpId) {
    NoteOwner owner(*this, opId, sousOpId);
    if (owner.Enclosure() == 0) return;
    KillEnclosure(owner.Enclosure(), opId);
    owner.Enclosure() = 0;
    owner.Store();
}

void VUVCompte::KillEnclosure(short aliasId, int32_t) {
    if (aliasId != 0) CPDeleteAliasResource(AliasStorage(*this), aliasId);
}

// ---- attachments kept while their line is deleted

void VUVCompte::KeepAttachments(int32_t opId, int32_t sousOpId, VUVCompteAttachments& kept) {
    const uint32_t kind = sousOpId != 0 ? kVUVSousOperationNote : kVUVOperationNote;
    // What was typed in an open window is stored first, so it comes back too.
    kept.windowOpen =
        gContainer && gContainer->StoreSmallNote(this, kind, uint32_t(opId), uint32_t(sousOpId));
    NoteOwner owner(*this, opId, sousOpId);
    kept.noteId = 0;
    if (GetNote(kind, opId, sousOpId, kept.note, kept.infos)) kept.noteId = owner.Note();
    kept.aliasId = 0;
    if (CPCopyAliasResource(AliasStorage(*this), owner.Enclosure(), &kept.enclosure)) kept.aliasId = owner.Enclosure();
}

void VUVCompte::PutBackAttachments(const VUVCompteAttachments& kept, const unsigned char* label, CPResID& note,
                                   CPResID& pj) {
    note = 0;
    if (kept.noteId != 0 && !IsEmpty(kept.note.text)) {
        CPResourceSet* texts = GetSmallNotesText();
        note = texts->ResourceExists(kept.noteId) ? texts->GetUniqueID() : kept.noteId;
        WriteNoteRecords(*this, note, label, kept.note, kept.infos);
    }
    pj = kept.aliasId != 0 ? CPPutBackAliasResource(AliasStorage(*this), kept.aliasId, kept.enclosure) : short(0);
}

// ---- notes pages of the account

void VUVCompte::GetNote(short, unsigned char* name, CPText& text) {
    name[0] = 0;
    text.Clear();
}

bool VUVCompte::SetNote(short, const unsigned char*, const CPText&) {
    return false;
}
