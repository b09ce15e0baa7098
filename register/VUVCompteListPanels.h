// The two strips of sliding panels under the register's lines: the totals of the
// operations the register shows (by status, by direction, by VAT) and the account's
// own figures (carried forward, sums, gains, totals, balances), each a row of boxes
// with an amount and its label. A double click on a box opens the detail window of
// the operations behind the amount.
#pragma once

#include "core/CPBroadcaster.h"
#include "account/VUVDetailFilter.h"
#include "mainwindow/VUVSlidingPanels.h"
#include "records/MontantSet.h"
#include "records/VUVCompteListPrefs.h"
#include "register/VUVCompteList.h"

class VUVCompte;
class VUVDetail;

// The detail filters the boxes open, by their family code: 2 sums, 3 totals and 4
// balances of the account, 9 the register's own lines.
struct VUVPanelDetailRequest {
    short kind = 0;
    bool tvaSplit = false;
    bool sousOps = false;
    short statusMask = 7;
    MontantType montantType = 2;
    TvaFilter tvaFilter = 2;
    bool operator==(const VUVPanelDetailRequest&) const = default;
};
enum : short { kPanelDetailSum = 2, kPanelDetailTotal = 3, kPanelDetailSolde = 4, kPanelDetailList = 9 };

// The filter of a box's detail window: the account's sum, total or balance filters,
// or for the register's own lines (kind 9) the filter over what the register shows.
VUVDetailFilter* VUVMakeCompteListPanelFilter(VUVCompte& compte, VUVCompteList& list,
                                              const VUVPanelDetailRequest& request);

// A box's figure: its amount, label (string list 375) and colour (the group's colour
// table: 1 negative, 2 positive, 3 planned, 4 committed, 5 reconciled).
struct VUVPanelValue {
    double montant = 0;
    short label = 0;
    short colour = 0;
};

class VUVCompteListTotauxView : public VUVSlidingPanels, public CPListener {
public:
    VUVCompteListTotauxView(VUVCompte& compte, VUVCompteList& list, CPWindow* window, CPPane* parent, uint32_t id,
                            long left, long top, long width, long height, long resizing);
    ~VUVCompteListTotauxView() override;

    static short TotauxModeToPanel(ListTotauxViewMode mode) { return mode == 1 ? 2 : mode == 2 ? 3 : 1; }
    static ListTotauxViewMode PanelToTotauxMode(short panel) { return panel == 2 ? 1 : panel == 3 ? 2 : 0; }
    static short GetNbOfValues(short panel) { return panel == 1 ? 4 : 3; }

    short GetNbOfPanels() override { return 3; }
    VUV_SLIDING_PANELS_OVERRIDES;
    // "Totaux", read as the boxes of the panel in view.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

    // The totals of a printed page, shown while printing; null: the register's again.
    virtual void SetSubTotaux(const ExtMontantSet* totaux, const TvaMontant* tva);
    virtual VUVPanelValue GetPanelValues(short panel, short box);
    // The detail of a box of the current panel; false when none opened.
    virtual bool OpenDetail(short box);
    virtual bool OpenDetail(VUVDetailFilter* filter, ListTotauxViewMode mode);
    virtual void DrawTotalText(CPGraphicEnv* env, const Rect& frame, short box, short count, const VUVPanelValue& value);
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // What a double click on a box of a panel asks for.
    static VUVPanelDetailRequest DetailRequest(short panel, short box);
    virtual VUVDetailFilter* MakeDetailFilter(const VUVPanelDetailRequest& request);
    // The contextual menu's items: 1 to 3 a panel, any later one hides the strip.
    void DoPanelMenu(short item);

private:
    VUVCompte& mCompte;
    VUVCompteList* mList;
    VUVCompteListLink mLink;
    bool mHasSubTotaux = false;
    ExtMontantSet mSubTotaux;
    TvaMontant mSubTva;
};

class VUVCompteListSoldesView : public VUVSlidingPanels, public CPListener {
public:
    VUVCompteListSoldesView(VUVCompte& compte, VUVCompteList& list, CPWindow* window, CPPane* parent, uint32_t id,
                            long left, long top, long width, long height, long resizing);
    ~VUVCompteListSoldesView() override;

    short GetNbOfPanels() override { return 5; }
    VUV_SLIDING_PANELS_OVERRIDES;
    // "Soldes", read as the boxes of the panel in view.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // While printing: all five panels one below the other.
    void DrawContents(CPGraphicEnv* env, Rect frame, Rect update) override;

    // The account's figures of a panel: reconciled, committed and planned.
    virtual MontantSet GetAccountValues(short panel);
    virtual VUVPanelValue GetPanelValues(short panel, short box);
    // Box 1 reconciled, 2 committed, 3 planned, of the current panel.
    virtual bool OpenDetail(short box);
    virtual bool OpenDetail(VUVDetailFilter* filter, ListTotauxViewMode mode);
    virtual void DrawTotalText(CPGraphicEnv* env, const Rect& frame, short box, const VUVPanelValue& value);
    // The three boxes of a panel's values inside a rectangle.
    virtual void PrintItem(CPGraphicEnv* env, const Rect& frame, short panel);
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    static VUVPanelDetailRequest DetailRequest(short panel, short box);
    virtual VUVDetailFilter* MakeDetailFilter(const VUVPanelDetailRequest& request);
    // The contextual menu's items: 1 to 3 and 5, 6 the panels, 8 hides the strip.
    void DoPanelMenu(short item);
    static short PanelToMenuItem(short panel) { return panel > 3 ? short(panel + 1) : panel; }

private:
    VUVCompte& mCompte;
    VUVCompteList* mList;
    VUVCompteListLink mLink;
};
