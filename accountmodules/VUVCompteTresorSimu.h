// The columns of the forecast's simulation list, kept in the account's settings, and
// the two small panes around the list: the corner button that lists the columns and
// the bar under it whose pop-up opens the account's settings on its schedules or its
// simulations.
#pragma once

#include "ui/CPListHeader.h"
#include "ui/CPListHeaderView.h"

#include <vector>

class VUVCompte;
class VUVCompteTresor;
class CPMenu;

enum : short {
    kVUVTresorSimuColumnsRecord = 10004,
    kVUVTresorSimuCheckColumn = 1,
    kVUVTresorSimuKindColumn = 2,
    kVUVTresorSimuNameColumn = 3,
    kVUVTresorSimuAmountColumn = 7,
    kVUVTresorSimuCornerSize = 17,
    kVUVTresorSimuBottomHeight = 20,
    kVUVTresorSimuBottomMenuWidth = 80,
};

class VUVCompteTresorSimuHeader : public CPListHeader {
public:
    // The columns stored in the account, checked; saved back when the header goes.
    VUVCompteTresorSimuHeader(VUVCompte& compte, VUVCompteTresor& module);
    ~VUVCompteTresorSimuHeader() override;

    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    // The seven columns: a missing one appended in order, an existing one keeping its
    // place and visibility (the check column always shown), its width brought within
    // its limits.
    void CheckColumns() override;
    bool GetColumnHelp(short index, short id, unsigned char* text) override;
    bool GetSortColumn(short* primary, bool* primaryAscending, short* secondary, bool* secondaryAscending) override;
    // Sorts the module's lines; the list keeps the same line numbers selected.
    void SetSortColumn(short primary, bool primaryAscending, short secondary, bool secondaryAscending) override;
    using CPListHeader::SetSortColumn;
    // The operations' sort key of a column id (up to 31); false for the others.
    static bool ColumnIdToClassement(short id, short* key);

    void Load();
    void Save();

private:
    VUVCompte& mCompte;
    VUVCompteTresor& mModule;
};

// The list's corner: a menu of the columns (checked when shown) and the header menu's
// own items.
class VUVCompteTresorSimuDisplayView : public CPListWithHeaderDisplayView {
public:
    VUVCompteTresorSimuDisplayView(VUVCompte& compte, VUVCompteTresor& module, CPWindow* window, CPPane* parent,
                                   uint32_t id, long left, long top, long width, long height, long resizing);
    ~VUVCompteTresorSimuDisplayView() override;
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool GetHelp(Point, unsigned char*, Rect*) override { return false; }
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

    // The menu as it pops up; columns receives the column id of each of its first items.
    void BuildMenu(CPMenu& menu, std::vector<short>& columns);
    // What choosing item k (from 1) of that menu does.
    void HandleChoice(short k, const std::vector<short>& columns);

private:
    VUVCompte& mCompte;
    VUVCompteTresor& mModule;
};

// A title row over the module's columns, registered with the module; the forecast's
// window draws the titles with its list and shows none.
class VUVCompteTresorSimuHeaderView : public CPListHeaderView {
public:
    VUVCompteTresorSimuHeaderView(VUVCompte& compte, VUVCompteTresor& module, CPWindow* window, CPPane* parent,
                                  uint32_t id, long left, long top, long width, long height, long resizing);
    ~VUVCompteTresorSimuHeaderView() override;
    // The module's list when it is a list of the framework's kind; the forecast's own
    // lines draw themselves, so none.
    CPListView* GetListView() override;

private:
    VUVCompteTresor& mModule;
};

// Under the list: "Réglages" and its pop-up of the account's schedules and simulations
// settings.
class VUVCompteTresorSimuBottomView : public CPView, public CPListener {
public:
    VUVCompteTresorSimuBottomView(VUVCompte& compte, VUVCompteTresor& module, CPWindow* window, CPPane* parent,
                                  uint32_t id, long left, long top, long width, long height, long resizing,
                                  bool drawFrame);
    ~VUVCompteTresorSimuBottomView() override;
    void DrawContents(CPGraphicEnv* env, Rect frame, Rect area) override;
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool GetHelp(Point, unsigned char*, Rect*) override { return false; }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // The id of the saved selection at the asked index; nothing sets the index, so 0.
    short GetAskedSelectionId();
    // Item 1 opens the settings on the schedules, item 2 on the simulations.
    bool HandleChoice(short item);

private:
    VUVCompte& mCompte;
    VUVCompteTresor& mModule;
    short mAskedSelection = 0;
    bool mDrawFrame;
};
