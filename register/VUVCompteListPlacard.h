// The register's small companions: the placard under the lines, which shows the
// running total of the click mode and switches the mode; the window-header pane above
// the register; and the payment modes that use a cheque book.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPResourceSet_T.h"
#include "records/Mode.h"
#include "records/VUVCompteListPrefs.h"
#include "register/VUVCompteList.h"
#include "ui/CPSimplePanes.h"

class VUVCompte;
class VUVCompteModesSet;

class VUVCompteListBottomView : public CPPlacardView, public CPListener {
public:
    // The mode part is the leftmost 80 points, the total part the rest.
    static constexpr short kModeWidth = 80;

    VUVCompteListBottomView(VUVCompte& compte, VUVCompteList& list, CPWindow* window, CPPane* parent, uint32_t id,
                            long left, long top, long width, long height, long resizing, bool drawBackground);
    ~VUVCompteListBottomView() override;

    // The saved selection at the view's index, 0 when the index is out of the set.
    virtual short GetAskedSelectionId();
    void SetAskedSelectionIndex(short index) { mSelectionIndex = index; }

    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // "Mode de clic", read as the mode and its total.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

    // The texts the two parts show for the register's click mode.
    unsigned char* GetModeText(unsigned char* text);
    unsigned char* GetTotalText(unsigned char* text);
    // Menu 48's items: 1 to 5 a click mode, 7 clears the total, 8 copies it.
    void DoPlacardMenu(short item);
    static short ClickModeToMenuItem(ListClickMode mode);
    static bool MenuItemToClickMode(short item, ListClickMode* mode);

private:
    VUVCompte& mCompte;
    VUVCompteList* mList;
    VUVCompteListLink mLink;
    short mSelectionIndex = 0;
    bool mDrawBackground;
};

class VUVCompteListTopView : public CPWindowHeaderView {
public:
    VUVCompteListTopView(VUVCompte& compte, VUVCompteList& list, CPWindow* window, CPPane* parent, uint32_t id,
                         long left, long top, long width, long height, long resizing);
    ~VUVCompteListTopView() override;
    // "En-tête du registre", read as the window's title.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    VUVCompte& GetCompte() const { return mCompte; }
    VUVCompteList* GetList() const { return mList; }

private:
    VUVCompte& mCompte;
    VUVCompteList* mList;
    VUVCompteListLink mLink;
};

// The account's payment modes that ask for a cheque book or have one chosen.
class VUVModeWithChequierSet : public CPSubResourceSet_T<Mode> {
public:
    explicit VUVModeWithChequierSet(VUVCompteModesSet& modes);
    explicit VUVModeWithChequierSet(VUVCompte& compte);
    using CPSubResourceSet_T<Mode>::IsConcerned;
    bool IsConcerned(const unsigned char* name, Mode& record) override;
};
