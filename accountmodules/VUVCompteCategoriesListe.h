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
    // The operations and split lines of one category, with a running balance; the
    // caller owns it.
    VUVDetailFilter* NewDetailFilter(short categorie) override;

    // The colour column's swatches are square.
    bool RoundsSwatches() const override { return false; }

protected:
    std::string GetListName() const override { return "Catégories"; }
    short GetColourColumn() const override;
};

// The list in a window of its own, shown; it goes with its window or the account.
VUVCompteCategoriesListe* VUVOpenCompteCategoriesListe(VUVCompte& compte);
