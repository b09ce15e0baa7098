// The preference dialog: a list of named panes on the left and, beside it, the items of
// the pane chosen there. Each pane's items come from an item list of their own, laid
// over the dialog while the pane is shown and taken off when another is chosen; OK
// saves every pane whose settings changed. The entry list is also used on its own, to
// offer string-list entries sorted by name and find an entry back from its number.
#pragma once

#include "core/CPArray.h"
#include "core/CPString.h"
#include "platform/PlatformTypes.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogGroupItem.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogTextItem.h"

#include <functional>

class CPPrefsPane;
class CPPrefsDialog;

// Runs work; a failure it throws (an error of the program, a bare code, a library's
// exception) beeps and answers false, so that one pane's failure leaves the others be.
bool CPPrefsBeepOnFailure(const std::function<void()>& work);

// Items of the dialog's own resource; a pane's items follow them.
enum : short {
    kCPPrefsOK = 1,
    kCPPrefsCancel = 2,
    kCPPrefsDefaults = 3,
    kCPPrefsRevert = 4,
    kCPPrefsComment = 5,
    kCPPrefsPaneList = 6,
    kCPPrefsSeparator = 7,
};

// The preference dialog the program's own resources describe.
constexpr short kCPPrefsDialogId = 950;

// One entry: a pane (not owned) or, in other uses, a string-list entry by its number.
struct CPPrefsItem {
    CPPrefsItem() = default;
    CPPrefsItem(short entryId, const unsigned char* entryName);
    CPPrefsItem(short entryId, CPPrefsPane* entryPane);

    // The French order of the two names.
    static int32_t sCompareItems(const void* key, const CPPrefsItem& item, uint32_t index, void* data);

    short id = 0;
    CPPrefsPane* pane = nullptr;
    Str255 name = {};
};

// Entries counted from 1; never stored.
class CPPrefsItemArray : public CPArray_T<CPPrefsItem> {
public:
    // 0 outside 1..count.
    short PaneIndexToID(short index) const;
    // The first entry of that id, or 0.
    short PaneIDtoIndex(short id) const;
    void SortByName();
};

class CPPrefsPane {
public:
    // Name and comment from string lists; the name's index is the pane's preference id.
    CPPrefsPane(CPPrefsDialog* dialog, short nameList, short nameIndex, short paneId, short iconId,
                short commentList, short commentIndex);
    CPPrefsPane(CPPrefsDialog* dialog, short prefId, const unsigned char* name, short paneId, short iconId,
                const unsigned char* comment);
    virtual ~CPPrefsPane();
    CPPrefsPane(const CPPrefsPane&) = delete;
    CPPrefsPane& operator=(const CPPrefsPane&) = delete;

    virtual bool HasDefaultSettings() { return false; }
    virtual bool CanRevertSettings() { return false; }
    virtual void SetDirty(bool dirty) { mDirty = dirty; }
    virtual bool IsDirty() { return mDirty; }
    virtual void SaveSettings() {}
    // Runs the pane while it is shown (its first item is firstItem + 1); answers the
    // hit that ended it. The base waits for a hit the dialog's own handling ends on.
    virtual short Process(short firstItem, void* request);

    short GetPrefID() const { return mPrefID; }
    short GetPaneID() const { return mPaneID; }
    short GetIconID() const { return mIconID; }
    const unsigned char* GetName() const { return mName; }
    const unsigned char* GetComment() const { return mComment; }
    void SetInited(bool inited) { mInited = inited; }
    bool IsInited() const { return mInited; }
    CPPrefsDialog* GetDialog() const { return mDialog; }
    // The dialog went first.
    void ForgetDialog() { mDialog = nullptr; }

protected:
    CPPrefsDialog* mDialog;
    short mPrefID;
    short mPaneID;
    short mIconID;
    unsigned char mName[32] = {};
    Str255 mComment = {};
    bool mDirty = false;
    bool mInited = false;
};

// The list of panes (item 6): row r names the pane of entry r + 1.
class CPPrefsListItem : public CPDialogTextListItem {
public:
    CPPrefsListItem(CPPrefsDialog* dialog, short item);

    void GetStringRow(short row, unsigned char* text) override;
    void DrawLine(short row, Rect* r, bool selected) override;
    // A click or a key in the list: true when it chose a pane other than the one shown.
    // A click that leaves no row selected selects the shown pane's row again and beeps.
    bool HandleClick();

private:
    CPPrefsDialog* mPrefs;
};

class CPPrefsDialog : public CPDialog {
public:
    CPPrefsDialog(short dialogId, const unsigned char* title, short flag, bool sortPanes);
    ~CPPrefsDialog() override;

    short WaitForAction() override;
    bool HandleDefaultAction(short item) override;

    virtual void SetComment(const unsigned char* text);
    // Shows the pane of prefId (the first one when none has it) and lets the user switch
    // panes until OK or Cancel; OK saves the changed panes. prefId receives the pane
    // last shown, also the answer.
    virtual short Display(short& prefId, void* request);
    virtual void AddPane(short prefId, CPPrefsPane* pane);
    // Null outside 1..count.
    virtual CPPrefsPane* GetPane(short index);
    // Shows one pane until it ends; true when the user chose another (index is then it).
    virtual bool SelectPane(short& index, void* request, bool& confirmed);
    virtual bool InstallPane(CPPrefsPane* pane);
    virtual void RemovePane(CPPrefsPane* pane);
    virtual void HidePaneItems() {}
    virtual short GetCurrentPane() { return mCurrentPane; }

    // A pane going away before the dialog leaves no entry naming it.
    void ForgetPane(CPPrefsPane* pane);
    CPPrefsItemArray& GetEntries() { return mEntries; }
    CPPrefsListItem& GetPaneList() { return mPaneList; }
    short GetBaseItemCount() const { return mBaseItemCount; }
    // Whether the last Display ended with OK.
    bool Confirmed() const { return mConfirmed; }

private:
    CPPrefsListItem mPaneList;
    CPDialogStaticTextItem mComment;
    CPDialogLineItem mSeparator;
    CPPrefsItemArray mEntries;
    short mCurrentPane = -1;
    bool mSortPanes;
    short mBaseItemCount;
    bool mConfirmed = false;
};
