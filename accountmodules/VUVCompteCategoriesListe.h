// The account's categories as a plain list: a line per category with its name, type
// (expense, income or savings), target, colour (drawn as a swatch) and family; the
// lines can be moved, and a line opened shows every operation and split line of that
// category with a running balance.
#pragma once

#include "account/VUVCompteDetailFilters.h"
#include "account/VUVDetailFilterAddOn.h"
#include "mainwindow/VUVCompteListes.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPDataViewerProviders.h"

#include <memory>
#include <string>

class VUVCompte;

// The account's command that opens the list.
enum : uint32_t { kVUVShowCategoriesCommand = 1136 };

// Every operation and split line of one category, whatever its status or sign, net and
// VAT lines apart; sorted by date.
class VUVCompteCategorieDetailFilter : public VUVCompteCategorieFilterAddOn, public VUVCompteDetailFilter {
public:
    VUVCompteCategorieDetailFilter(VUVCompte& compte, short categorie);
};

// The property table and the provider of the list, made before its viewer and gone
// after.
struct VUVCompteCategoriesParts {
    explicit VUVCompteCategoriesParts(VUVCompte& compte);
    std::unique_ptr<CPDataStructure> mDescription;
    // Handed to the viewer, which deletes it.
    CPDataViewerResourceProvider* mProvider;
};

class VUVCompteCategoriesListe : private VUVCompteCategoriesParts, public VUVCompteDataViewer {
public:
    VUVCompteCategoriesListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte);

    // Lets the user move the lines.
    void IDataViewer(CPWindow* host) override;
    // The category's operations and split lines in a detail window of their own.
    void DoOpenDetail(unsigned long index) override;
    using VUVDataViewer::DoOpenDetail;
    // The colour column reads as the colour's name when the group has that colour.
    void GetLineString(unsigned long position, short headerId, unsigned char* text) override;
    // The colour of the category at that line, when it is one the group has.
    bool GetCategorieColour(unsigned long index, short* colourID);
    std::string GetTitle();
    // The list pane in another pane (a display of the main window): at top, full width,
    // down to the parent's bottom, following the parent's size.
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, uint32_t id, long top);
    // The operations and split lines of one category, with a running balance; the
    // caller owns it.
    VUVDetailFilter* NewDetailFilter(short categorie);

protected:
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, short height) override;
};

// The list pane: the colour column a swatch followed by the colour's name.
class VUVCompteCategoriesListView : public CPDataViewerListView {
public:
    VUVCompteCategoriesListView(VUVCompteCategoriesListe& liste, CPWindow* window, short height,
                                CPPane* parent = nullptr, uint32_t id = 1, long top = 0, long resizing = 2 | 16);
    std::string GetAccessibleName() override { return mListe.GetTitle(); }
    void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style,
                      bool selected) override;

private:
    VUVCompteCategoriesListe& mListe;
};

// The list in a window of its own, shown; it goes with its window or the account.
VUVCompteCategoriesListe* VUVOpenCompteCategoriesListe(VUVCompte& compte);
