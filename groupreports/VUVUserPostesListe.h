// The list window of the group's budget posts: one line per post with its name, its
// colour and the names of the categories attached to it; a double click on the
// categories chooses them, and opening a line lists every operation of the post.
#pragma once

#include "mainwindow/VUVUserDataViewer.h"
#include "ui/CPDataViewerProviders.h"

#include <cstdint>
#include <memory>

class CPPane;
class VUVUserPreferences;

// The group's command that shows the list.
constexpr uint32_t kVUVPostesListCommand = 3030;

enum : short { kVUVPostesTitleStrings = 359, kVUVPostesTitleIndex = 22, kVUVPostesCategoriesIndex = 2 };
// The columns of the list.
enum : short { kVUVPosteNameColumn = 1, kVUVPosteColorColumn = 2, kVUVPosteCategoriesColumn = 3 };

// The posts' lines: the name, the colour's name (its number when the group has no
// such colour), the categories attached to the post joined by ", ".
class VUVUserPostesProvider : public CPDataViewerResourceProvider {
public:
    VUVUserPostesProvider(VUVUserPreferences& group, CPDataStructure& description);
    unsigned short GetNbOfHeaders() override { return 3; }
    void GetHeaderName(short id, unsigned char* name) override;
    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override;
    void GetNthLine(unsigned long index, short headerID, unsigned char* text) override;

private:
    VUVUserPreferences& mGroup;
};

class VUVUserPostesListe : public VUVUserPostesDataViewer {
public:
    // The number under which the main window keeps the list's split in the group.
    static constexpr short kViewerType = 1055;
    explicit VUVUserPostesListe(VUVUserPreferences& group);
    ~VUVUserPostesListe() override;
    // A double click on a post's categories chooses them; any other click as usual.
    bool ClickInLineItem(unsigned long position, short headerId, Point where, bool doubleClick,
                         short modifiers) override;
    // Posts live in the group only: nothing goes into the accounts.
    void CopyToCompte(short, const unsigned char*, VUVCompte&, bool, bool) override {}
    void RenameInCompte(short, const unsigned char*, const unsigned char*, VUVCompte&) override {}
    void DeleteFromCompte(const unsigned char*, VUVCompte&) override {}
    // Each post's colour drawn as a swatch before its name.
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, short height) override;
    // The list's pane in another container (a display of the main window).
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, short height,
                                                       long resizing);

private:
    std::unique_ptr<CPDataStructure> mDescription;
};

// Opens the posts list in a window of its own.
VUVUserPostesListe* VUVOpenUserPostesListe(VUVUserPreferences& group);
