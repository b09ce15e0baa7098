// The group's VAT rates, kept in step with the rates of its accounts by name, and the
// group's recorded VAT returns, as record lists. Opening a rate lists its operations
// in every account counted for VAT.
#pragma once

#include "mainwindow/VUVUserListView.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "ui/CPDataViewerProviders.h"

#include <memory>

class VUVUserColorsSet;
class VUVUserPreferences;

enum : short {
    kVUVTauxTVAListeWindowID = 1070,
    kVUVTauxTVAListePrefsID = 1082,
    kVUVTauxTVAListeColumnsID = 10036,
    kVUVDeclarationsTVAListeWindowID = 1077,
    kVUVDeclarationsTVAListePrefsID = 1091,
    kVUVDeclarationsTVAListeColumnsID = 10042,
    // Titles of the two lists' own windows (list 630).
    kVUVTauxTVAListeTitleIndex = 39,
    kVUVDeclarationsTVAListeTitleIndex = 40,
};

// A list's columns: the first `shown` properties shown at first (the name 250 wide, the
// numbers wide enough for a year), the others hidden.
class VUVUserTVAListeProvider : public CPDataViewerResourceProvider {
public:
    VUVUserTVAListeProvider(CPResourceSet& set, CPDataStructure& description, short shown);
    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override;

private:
    short mShown;
};

// The rates' pane, which other group lists show too (the returns in the main window),
// and the returns' pane in their own window. The rates' pane keeps the group's colour
// set; its cells are drawn as any list's.
class VUVUserTauxTVAListView : public VUVUserListView {
public:
    VUVUserTauxTVAListView(CPDataViewer& viewer, VUVUserPreferences& group, CPWindow* window, short height,
                           std::string name, CPPane* parent = nullptr, long resizing = 2 | 16);
    VUVUserColorsSet* GetColors() const { return mColors; }

private:
    VUVUserColorsSet* mColors;
};

class VUVUserDeclarationsTVAListeView : public VUVUserListView {
public:
    using VUVUserListView::VUVUserListView;
};

class VUVUserTauxTVAListe : public VUVUserDataViewer {
public:
    VUVUserTauxTVAListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group);
    ~VUVUserTauxTVAListe() override;

    // The lines can be put in another order by hand.
    void IDataViewer(CPWindow* host) override;
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, short height) override;
    // The pane inside another pane (a display of the main window).
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, short height,
                                                       long resizing);

    void GetDataRefAsString(short ref, unsigned char* name) override;
    // The group's rate into the account, by the account's own rule.
    void CopyToCompte(short index, const unsigned char* name, VUVCompte& compte, bool add, bool replace) override;
    // The account's rate of the old name renamed, or merged into its rate of the new name.
    void RenameInCompte(short ref, const unsigned char* oldName, const unsigned char* newName,
                        VUVCompte& compte) override;
    // The account's rate of that name removed, unless the account uses it.
    void DeleteFromCompte(const unsigned char* name, VUVCompte& compte) override;

private:
    std::unique_ptr<CPDataStructure> mDescription;
};

class VUVUserDeclarationsTVAListe : public VUVUserDataViewer {
public:
    VUVUserDeclarationsTVAListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group);
    ~VUVUserDeclarationsTVAListe() override;

    void IDataViewer(CPWindow* host) override;
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, short height) override;
    // The pane inside a display of the main window: the rates' pane kind.
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, short height,
                                                       long resizing);

    void GetDataRefAsString(short, unsigned char* name) override { name[0] = 0; }
    // Returns belong to the group alone.
    void CopyToCompte(short, const unsigned char*, VUVCompte&, bool, bool) override {}
    void RenameInCompte(short, const unsigned char*, const unsigned char*, VUVCompte&) override {}
    void DeleteFromCompte(const unsigned char*, VUVCompte&) override {}

private:
    std::unique_ptr<CPDataStructure> mDescription;
};

// The lists in windows of their own.
VUVUserTauxTVAListe* VUVOpenUserTauxTVAListe(VUVUserPreferences& group);
VUVUserDeclarationsTVAListe* VUVOpenUserDeclarationsTVAListe(VUVUserPreferences& group);
