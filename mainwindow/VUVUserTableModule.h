// What every group table module shares: the module that keeps its settings record and
// its month period, answers the period, currency and status commands and prints its
// front table between the default bands; the table that caches its cells in a
// three-value buffer and recomputes them when the module, the group or the totals
// engine says so; and the columns header of the month tables. A concrete table adds
// only its rows, its columns and its cells.
#pragma once

#include "core/CPPeriod.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVPeriodCommands.h"
#include "mainwindow/VUVUserModule.h"
#include "records/MontantSet.h"
#include "records/RecordConventions.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"

#include <memory>

class CPControl;
class CPResourceSet;
class CPTableView;
class VUVPageSetupSet;
class VUVTableView;
class VUVTotaux;
class VUVWindowPosSet;

// Commands shared by the group tables.
enum : uint32_t {
    kVUVPeriodBeginCommand = 9105,
    kVUVPeriodLengthCommand = 9106,
    kVUVPreviousPeriodCommand = 9108,
    kVUVNextPeriodCommand = 9109,
    // The lengths of 3 to 24 months: kVUVPeriod3Command to kVUVPeriod24Command.
    kVUVDeviseMenuCommand = 9200,
};

// Prompts of the period commands and window titles of the modules.
enum : short {
    kVUVPeriodPromptStrings = 353,
    kVUVPeriodBeginPromptIndex = 56,
    kVUVPeriodLengthPromptIndex = 57,
    kVUVModuleTitleStrings = 360,
    kVUVMonthsAverageStrings = 375, // the average column's title
    kVUVMonthsAverageIndex = 71,
};

// Status bits of a detail filter's mask.
enum : short { kVUVMaskPrevu = 1, kVUVMaskEngage = 2, kVUVMaskPointe = 4 };

class VUVUserTableModule : public VUVUserModule, public VUVPeriodCommands {
public:
    // registered: the group's own instance, kept in the group's slot for its kind of
    // module; the only one that writes its settings back.
    VUVUserTableModule(VUVUserPreferences& group, ModuleGlobal kind, short id, short slot, bool registered);
    ~VUVUserTableModule() override;

    // The module's window (its own one when none is given), the group's listeners,
    // then the title of an own window: titleIndex of list 360, ^1 the group's name.
    void IUserTableModule(CPWindow* window, short titleIndex);

    // The parts a concrete module builds.
    virtual CPTable& GetTable() = 0;
    virtual CPTableHeader& GetRowsHeader() = 0;
    virtual CPTableHeader& GetColumnsHeader() = 0;

    // The view shows the lines GetCellLines gives.
    virtual void SetTableView(CPTableView* view);
    // The lines a cell shows in the module's present display; 0 leaves a view's own.
    virtual short GetCellLines() { return 0; }
    CPTableView* GetFrontTableView() const { return mFrontView; }
    // Called after every change of period.
    virtual void PeriodChanged() {}
    // Follows the front view's selection.
    virtual void SelectionChanged() {}
    // The display's currency pop-up; in the module's own window, the one above its table.
    virtual CPControl* GetDeviseMenuControl();
    virtual uint32_t GetMenuDevise();
    virtual void SetMenuDevise(uint32_t code);

    bool IsRegistered() const { return mRegistered; }
    CPMonthPeriod& GetPeriod() { return mPeriod; }

    // Period commands: by the period's length, or with option by one month, with
    // shift one month longer or shorter; a length (3 to 24 months) from the begin month.
    void GoToNextPeriod() override;
    void GoToPrevPeriod() override;
    using VUVPeriodCommands::DoCmdDefinePeriodLength;
    void DoCmdDefinePeriodLength(short months) override;
    bool SetPeriodBegin(uint32_t date) override;

    // The settings' statuses and currency; both tell the tables through 'MODU'.
    void SetShowStatus(bool prevu, bool engage, bool pointe) override;
    bool ShowPrevu() const override { return ReadStatus(0); }
    bool ShowEngage() const override { return ReadStatus(1); }
    bool ShowPointe() const override { return ReadStatus(2); }
    void SetDeviseCode(uint32_t code) override;
    uint32_t GetSettingsDevise() const { return ReadDevise(); }
    // The group's currencies changed: the own window's pop-up lists them again.
    void DevisesChanged() override;

    // The status mask of a detail opened on a sub-line: the statuses shown, or in a
    // display by status only that sub-line's one (sub-line 0: all shown).
    short DetailStatusMask(short subLine, bool byStatus) const;
    // The amount kind of a detail: in a display by direction 0 expenses (sub-line 1),
    // 1 income (sub-line 2); otherwise 2, every amount.
    static MontantType DetailAmountKind(short subLine, bool byDirection);

    // Printing: the front table between the default header and footer.
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) override;
    // Printed under the group's name in the header; none by default.
    virtual const unsigned char* GetPrintSubtitle() { return nullptr; }

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

protected:
    // The bar above the table of an own window, and the pop-ups in it.
    enum : long { kOwnBarHeight = 30, kOwnBarTop = 4, kOwnPopUpHeight = 22 };
    // The own window's table, under the bar whose right end holds the display
    // currency; what a module puts at the bar's left it makes before, so that Tab meets
    // it first. Null when the group lacks the sets a table view keeps its look in.
    VUVTableView* MakeOwnTableView(CPTableTopLeft& corner, uint32_t tableID);
    // Where an own window's table view goes: the window (null without an own window, or
    // when the group lacks a set the view keeps its look in), those sets and the size of
    // the window's content.
    struct OwnViewPlace {
        CPWindow* window = nullptr;
        CPResourceSet* infos = nullptr;
        VUVWindowPosSet* positions = nullptr;
        VUVPageSetupSet* pageSetups = nullptr;
        long width = 0, height = 0;
    };
    OwnViewPlace GetOwnViewPlace();
    // A table view of type View over the given table and headers, filling the own
    // window's content below top, made and in front; null where GetOwnViewPlace finds no
    // window. It is the module's own view, deleted by ReleaseOwnViews.
    template <class View = VUVTableView>
    View* MakeWindowTableView(CPTable& table, short infosID, CPTableTopLeft& corner, CPTableHeader& columns,
                              CPTableHeader& rows, uint32_t tableID, long top, long resizing) {
        const OwnViewPlace place = GetOwnViewPlace();
        if (!place.window) return nullptr;
        auto* view = new View(*this, table, *place.infos, infosID, *place.positions, *place.pageSetups, corner, columns,
                              rows, place.window, nullptr, tableID, 0, top, place.width, place.height - top, resizing);
        view->ITableView();
        SetTableView(view);
        mOwnView = view;
        return view;
    }
    // The own window's table view, made by MakeOwnTableView or MakeWindowTableView; null
    // before or without one.
    VUVTableView* GetOwnTableView() const { return mOwnView; }
    // The own window's views go: called by the concrete module's destructor, before
    // the table and headers they show.
    void ReleaseOwnViews();
    // After a change of display: the front view's lines as GetCellLines gives, the cells
    // shown again.
    void CellLinesChanged();
    // After a column shown or hidden: the columns counted again, the cells shown again.
    void ColumnsChanged();

    // The settings record's common fields, kept by the concrete record type.
    virtual bool ReadStatus(int which) const = 0;
    virtual void StoreStatus(bool prevu, bool engage, bool pointe) = 0;
    virtual uint32_t ReadDevise() const = 0;
    virtual void StoreDevise(uint32_t code) = 0;
    // The period's dates into the record, and the record to the group.
    virtual void WriteSettings() = 0;
    // From the record, at construction.
    void SetPeriodFrom(uint32_t begin, uint32_t end);
    // Destruction of the registered instance: the record back to the group.
    void SaveSettingsIfRegistered();

    const CPMonthPeriod& GetCommandsPeriod() const override { return mPeriod; }
    // Two years of months at most: the longest period the commands give.
    int32_t GetMaxPeriodMonths() const override { return 24; }

private:
    // After any change of period: headers, cells, then the hook.
    void PeriodMoved(bool rowsToo);

    CPMonthPeriod mPeriod;
    short mSlot;
    bool mRegistered;
    bool mSaved = false;
    CPTableView* mFrontView = nullptr;
    VUVTableView* mOwnView = nullptr;
    std::unique_ptr<VUVDevisesPopUpButton> mOwnDevise;
};

// The module over its own settings record, which carries `devise` and the three status
// switches: the base's common fields are read and kept there.
template <class Prefs> class VUVUserSettingsModule_T : public VUVUserTableModule {
public:
    using VUVUserTableModule::VUVUserTableModule;

protected:
    bool ReadStatus(int which) const override {
        return (which == 0 ? mPrefs.showPrevu : which == 1 ? mPrefs.showEngage : mPrefs.showPointe) != 0;
    }
    void StoreStatus(bool prevu, bool engage, bool pointe) override {
        mPrefs.showPrevu = prevu;
        mPrefs.showEngage = engage;
        mPrefs.showPointe = pointe;
    }
    uint32_t ReadDevise() const override { return mPrefs.devise; }
    void StoreDevise(uint32_t code) override { mPrefs.devise = code; }
    // The record's currency and statuses to the base, which the conversions read.
    void ShowSettings() {
        VUVModule::SetDeviseCode(mPrefs.devise);
        VUVModule::SetShowStatus(mPrefs.showPrevu != 0, mPrefs.showEngage != 0, mPrefs.showPointe != 0);
    }

    Prefs mPrefs;
};

// The module over its own settings record type, which also carries `period` (the
// group's GetPrefs and SetPrefs for it).
template <class Prefs> class VUVUserTableModule_T : public VUVUserSettingsModule_T<Prefs> {
public:
    VUVUserTableModule_T(VUVUserPreferences& group, ModuleGlobal kind, short id, short slot, bool registered)
        : VUVUserSettingsModule_T<Prefs>(group, kind, id, slot, registered) {
        group.GetPrefs(&mPrefs);
        this->SetPeriodFrom(mPrefs.period.begin, mPrefs.period.end);
        this->ShowSettings();
    }
    ~VUVUserTableModule_T() override { this->SaveSettingsIfRegistered(); }

    void GetPrefs(Prefs* prefs) const { *prefs = mPrefs; }

protected:
    using VUVUserSettingsModule_T<Prefs>::mPrefs;
    void WriteSettings() override {
        mPrefs.period.begin = this->GetPeriod().GetBeginDate();
        mPrefs.period.end = this->GetPeriod().GetEndDate();
        this->GetUserPrefs().SetPrefs(mPrefs);
    }
};

// The table of a group module: the group, the module, the group's totals engine (when
// it has one), the three-value buffer. It recomputes on the module's currency and
// status news and on the engine's messages that concern it.
class VUVUserModuleTable : public CPTable, public CPListener {
public:
    VUVUserModuleTable(VUVUserPreferences& group, VUVUserTableModule& module);
    ~VUVUserModuleTable() override;

    // The group's decimals and thousands separator.
    void GetNumContext(short* decimals, bool* thousands) override;
    void GetNumContext(short column, short row, short* decimals, bool* thousands) override;

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    VUVUserPreferences& GetGroup() const { return mGroup; }
    VUVUserTableModule& GetModule() const { return mModule; }
    VUVTotaux* GetTotaux() const { return mTotaux; }
    VUVTableBuffer& GetTableBuffer() { return mBuffer; }

    // A status triple as one number: the members whose switch is on.
    double Fold(const MontantSet& set) const;
    // A group colour as the drawing colour.
    RGBColor Colour(short index) const;

protected:
    // The 'TOTO' codes after which the cells are recomputed; reset empties them.
    virtual bool TotauxConcernMe(uint32_t) { return false; }

    VUVUserPreferences& mGroup;
    VUVUserTableModule& mModule;
    VUVTotaux* mTotaux;
    VUVTableBuffer mBuffer;
};

// The columns of a month table: one per month of the module's period, titled with the
// month's name and the short year, then a total.
class VUVUserMonthsColumns : public CPTableHeader {
public:
    VUVUserMonthsColumns(CPTable& table, VUVUserTableModule& module, bool first);
    short GetNbOfDataHeaders() override;
    bool HasTotalHeader() override { return true; }
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;

    // The month and year of a month position; false past the period's end.
    static bool PositionToMonth(const CPMonthPeriod& period, short position, uint16_t* month, uint16_t* year);

protected:
    VUVUserTableModule& mModule;
};

// Month columns followed by the bold total, then by the average while the table shows it.
class VUVUserMonthsAverageColumns : public VUVUserMonthsColumns {
public:
    using VUVUserMonthsColumns::VUVUserMonthsColumns;
    short GetNbOfHeaders() override;
    void GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) override;
    using CPTableHeader::GetHeaderName;

protected:
    virtual bool AverageShown() = 0;
};
