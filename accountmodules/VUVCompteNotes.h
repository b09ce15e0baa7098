// The notes of one account: named free texts kept in the account file, one shown at a
// time in a text view, chosen in a pop-up above it. Notes are made, renamed, deleted and
// printed from the module's commands; the note last shown opens first next time.
#pragma once

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "mainwindow/VUVCompteModule.h"
#include "records/VUVCompteListPrefs.h"
#include "ui/CPSimplePanes.h"

#include <memory>
#include <string>
#include <vector>

class CPPopUpButton;
class VUVCompteNotes;

// The commands of the notes: the pop-up's choice, the date and the time inserted, and
// the note made, deleted or renamed.
enum : uint32_t {
    kVUVNotesOpenCommand = 3505,
    kVUVNotesInsertDateCommand = 3506,
    kVUVNotesInsertTimeCommand = 3507,
    kVUVNotesNewCommand = 3508,
    kVUVNotesDeleteCommand = 3509,
    kVUVNotesRenameCommand = 3510,
    kVUVNotesShowCommand = 1108,
    kVUVNotesMenuID = 9075,
};

// The text view of the notes; the module handles its commands.
class VUVNotesView : public CPTextView {
public:
    VUVNotesView(VUVCompte& compte, VUVCompteNotes& module, CPWindow* window, CPPane* parent, uint32_t id, long left,
                 long top, long width, long height, long resizing);
    ~VUVNotesView() override;

private:
    VUVCompteNotes& mModule;
};

class VUVCompteNotes : public VUVCompteModule {
public:
    // registered: the account's notes (the note shown handed back at the end).
    VUVCompteNotes(VUVCompte& compte, bool registered);
    ~VUVCompteNotes() override;

    // The module, then its window (its own without one) with the pop-up and the text.
    virtual void ICompteNotes(CPWindow* window);
    // A new empty note under that name; its id.
    virtual short NewNote(const unsigned char* name);
    // The note shown first: the last one shown, else the first, else a new "Note".
    virtual void LoadNote();
    virtual void LoadNote(short id);
    // The text shown written to the note loaded; false when the account could not
    // write it.
    virtual bool SaveNote();
    // SaveNote, the user told when it failed (the text then stays shown).
    bool KeepNote();
    // SaveNote as the text goes away, the user told when what was typed is lost.
    void SaveNoteOnLeaving();
    // The module's own window closes once the text shown is written.
    bool CloseAsked() override;
    // The notes were added, renamed or removed: the pop-up lists them again.
    virtual void NotesChanged();
    virtual void DoCmdInsertDate();
    virtual void DoCmdInsertTime();
    virtual void DoCmdNewNote();
    virtual void DoCmdDeleteNote();
    virtual void DoCmdRenameNote();
    // position from 1 in the notes' order; others do nothing.
    virtual void DoCmdOpenNote(short position);

    short GetCurrentID() const { return mCurrentID; }
    const unsigned char* GetCurrentName() const { return mName; }
    short GetNbOfNotes();
    // The id of the note at that position from 1; 0 outside.
    short GetNthNote(short position);
    VUVNotesView* GetNotesView() const { return mView; }
    void SetNotesView(VUVNotesView* view) { mView = view; }
    // The note selector the module fills and reads: its own window's, null without one.
    virtual CPPopUpButton* GetNotesPopUpMenu() { return mPopup.get(); }

    uint32_t GetModuleType() override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    short GetModuleMenuID() override { return kVUVNotesMenuID; }
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;

private:
    // Asks a name until it is new and not empty; false when cancelled. current: the
    // name offered.
    bool AskName(short prompt, unsigned char* name);
    bool NameExists(const unsigned char* name);
    // The position of the note among the notes; 0 when it is not there.
    short GetNotePosition(short id);
    void ShowText();
    // The text is named for screen readers after the note it shows.
    void NameText();
    // The lines of the note as printed, wrapped to the width.
    std::vector<std::string> PrintedLines(CPGraphicEnv* env, short width);

    bool mRegistered;
    VUVNotesView* mView = nullptr;
    VUVCompteNotesPrefs mPrefs;
    CPText mText;
    unsigned char mName[256] = {0};
    short mCurrentID = 0;
    std::unique_ptr<CPPopUpButton> mPopup;
    std::unique_ptr<VUVNotesView> mOwnView;
    short mPrintLinesPerPage = 0;
};

// Opens the account's notes in their own window, or brings them to front.
void VUVShowCompteNotes(VUVCompte& compte);
