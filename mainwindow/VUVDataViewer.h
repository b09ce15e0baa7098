// The application's record-list window: a data viewer whose columns, sort and page
// setup are kept in the document (its columns and a VUVDataViewerPrefs record in a
// preferences set, its page setup under its window id), printed with the standard page
// bands, searched from the toolbar's field, with an open-detail command and a context
// menu on its lines. Its common form shows the records of one record set, a line per
// record, a line's reference its record id, and edits them through the set's own
// flows (the set's editor, removal and new record).
//
// VUVListWithHeaderCopyAction and VUVListWithHeaderExportAction copy or export the
// selected lines of any list with header as tab-separated text.
#pragma once

#include "core/CPArray.h"
#include "core/CPCommandHandler.h"
#include "core/CPString.h"
#include "ui/CPDataViewer.h"

#include <memory>

class CPResourceSet;
class CPDataStructure;
class CPDataViewerBottomView;
class CPListWithHeaderView;
class CPDataViewerResourceProvider;
class VUVPageSetupSet;

enum : uint32_t {
    kVUVOpenDetailCommand = 9050,
    kVUVCopyToComptesCommand = 9051,
    kVUVSelectCategoriesCommand = 9052,
    kVUVQuickSearchCommand = 9201,
    kVUVQuickSearchReturnCommand = 9203,
};

// The list menu: the record commands of the list in front, titled with its records' name.
enum : short { kVUVListMenuID = 9200 };

// Texts: the context menu's deselect item, the export file prompt.
enum : short {
    kVUVDataViewerMenuStrings = 270,
    kVUVDeselectLinesIndex = 25,
    kVUVExportPromptStrings = 353,
    kVUVExportLinesPromptIndex = 25,
};

// Where a viewer keeps its settings: the set, the sort record's id and the columns';
// the page setups and the window id, which is also its page setup's id.
struct VUVDataViewerSettings {
    CPResourceSet* set = nullptr;
    short prefsID = 0;
    short columnsID = 0;
    VUVPageSetupSet* pageSetups = nullptr;
    short windowID = 0;
    // A provider of the list's own over the set (owned by the viewer); a plain one when null.
    CPDataViewerResourceProvider* provider = nullptr;
};

class VUVDataViewer : public CPDataViewer {
public:
    // A viewer whose subclass sets the provider; the saved columns and page setup are
    // read at once, the sort when the window is set up.
    VUVDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, bool offerCopyToComptes,
                  VUVPageSetupSet* pageSetups, short windowID, CPResourceSet* preferences, short prefsID,
                  short columnsID);
    // Over a record set; without a description the lines show the records' names.
    VUVDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, CPResourceSet& set, bool shared,
                  VUVDataViewerSettings settings = {}, CPDataStructure* description = nullptr);
    // Columns, sort and page setup go back to the document.
    ~VUVDataViewer() override;

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    void IDataViewer(CPWindow* host) override;
    // The sort record: its column and direction; the second key starts empty.
    void LoadPreferences() override;
    void SavePreferences() override;
    void SetSortColumn(unsigned short column, bool ascending, unsigned short secondColumn,
                       bool secondAscending) override;
    void UpdatePrintInfos(Rect pageRect, CPDataViewerPrintInfos& infos) override;
    void PrintHeader(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) override;
    void PrintFooter(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) override;
    // The context menu of the lines.
    bool LongClickInLine(unsigned long position, Point where) override;
    // In a window of its own, the list menu (and the Edit menu when the bar lacks it).
    void InstallMenus() override;
    void CleanUpMenus() override;
    // The list menu put in the bar before the menu of id `before`, titled with the
    // list's name, without the items of the commands the list does not know (nor the
    // separator before each); its reference, 0 when none was put in.
    int32_t InsertListMenu(int32_t before);
    // Opens the detail of every selected line, each found again by its reference, as
    // opening one may change the list.
    virtual void DoOpenDetail();
    // The detail of one record (data index): the kinds of list that have one open it.
    virtual void DoOpenDetail(unsigned long index);
    virtual void InitPrintFormat() {}
    virtual void LoadPrintFormat();
    virtual void SavePrintFormat();

    short GetWindowID() const { return mWindowID; }
    CPResourceSet* GetPreferencesSet() { return mPreferences; }
    short GetPrefsID() const { return mPrefsID; }
    short GetColumnsID() const { return mColumnsID; }
    const unsigned char* GetName() const { return mName; }

    // The record set of the common form, when the viewer is of that form.
    bool IsSetViewer() const { return mSet != nullptr; }
    CPResourceSet& GetResourceSet() { return *mSet; }
    bool IsShared() const { return mOfferCopyToComptes; }
    bool OffersSelectCategories() const { return mOfferSelectCategories; }
    short GetNbOfLines() { return short(std::min<unsigned long>(GetNbOfShownLines(), kCPDataViewerMaxListLines)); }

    using CPDataViewer::DataIndexToDataRef;
    using CPDataViewer::DataRefToDataIndex;
    using CPDataViewer::DeleteLines;
    using CPDataViewer::ModifyLines;
    // 0 for a reference or an index that is no line.
    virtual short DataRefToDataIndex(short ref);
    virtual short DataIndexToDataRef(short index);
    // Removes the records the set lets go; true when every line went.
    virtual bool DeleteLines(const CPArray_T<short>& refs);
    // Runs the set's editor on each line in turn; true when every edit was confirmed
    // (the first cancel stops).
    virtual bool ModifyLines(const CPArray_T<short>& refs);
    // The viewer's own edits go through the two above, so that subclasses see them.
    bool DeleteLines(CPArray_T<long>& refs) override;
    bool ModifyLines(CPArray_T<long>& refs) override;
    // Takes the lines again from the set.
    virtual void RefreshList() { BuildSelection(); }
    // The columns as the user left them, with the text font and size.
    void SaveColumns();
    // A window of the viewer's own with its list and status panes, shown; the panes go
    // with the window.
    void MakeWindow(const unsigned char* title);
    void WindowKilled() override;

protected:
    void SetOfferSelectCategories(bool offer) { mOfferSelectCategories = offer; }
    // The list pane of the viewer's own window; a kind of list that draws its cells
    // itself makes its own.
    virtual std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, short height);
    // The plain list pane in another container (a display of the main window).
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, short height,
                                                       long resizing);

private:
    void LoadColumns();
    // The list menu's title and the items this list has.
    void FitListMenu(int32_t menu);
    // The viewer's own window, or the one it was shown in.
    CPWindow* ShownWindow();

    short mWindowID;
    VUVPageSetupSet* mPageSetups;
    CPResourceSet* mPreferences;
    Str255 mName = {};
    short mPrefsID;
    short mColumnsID;
    bool mOfferCopyToComptes;
    bool mOfferSelectCategories = false;
    CPResourceSet* mSet = nullptr;
    CPWindow* mHost = nullptr;  // the window the viewer was shown in, when lent one
    std::unique_ptr<CPDataViewerBottomView> mOwnBottom;
    std::unique_ptr<CPDataViewerListView> mOwnList;
    std::unique_ptr<CPDataStructure> mOwnDescription;
    bool mLoadingPrefs = false;
    int32_t mEditMenu = 0, mListMenu = 0;  // what the own window put in the bar
};

// Copies the list's selected lines to the clipboard as tab-separated text; nothing to
// undo.
class VUVListWithHeaderCopyAction : public CPAction {
public:
    explicit VUVListWithHeaderCopyAction(CPListWithHeaderView& list);
    bool DoAction() override;

private:
    CPListWithHeaderView& mList;
};

// Writes the list's selected lines, or all of them when none is, to a text file the
// user names; nothing to undo.
class VUVListWithHeaderExportAction : public CPAction {
public:
    VUVListWithHeaderExportAction(CPListWithHeaderView& list, const CPString& defaultName);
    bool DoAction() override;

private:
    CPListWithHeaderView& mList;
    CPString mDefaultName;
};
