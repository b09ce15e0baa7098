// The account's own tables as record lists: payment modes, cheque books, automatic and
// predefined operations, predefined split lines, transfer destinations, bank-label
// rules, securities, saved selections and the label dictionary. Every list is the same
// window over one record set of the account; what differs between them is written once
// in a table (kVUVCompteListes): the set, its property table, the ids under which the
// account keeps the list's page setup, sort and columns, the columns shown at first,
// the codes shown as words and the detail a line opens.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPDataStructure.h"
#include "mainwindow/VUVDataViewer.h"
#include "ui/CPDataViewerProviders.h"

#include <memory>
#include <span>

class VUVCompte;
class VUVDetailFilter;
class VUVUserPreferences;

enum class VUVCompteListeKind : uint8_t {
    kOpAutos,
    kOpPreds,
    kSousOpPreds,
    kDestinations,
    kLibelles,
    kChequiers,
    kTitres,
    kModes,
    kSelections,
    kDico,
};

// The securities list's command: the quotes downloaded again.
enum : uint32_t { kVUVUpdateRatesCommand = 3203 };

// How a column starts: shown or hidden, its width (0: the type's) and justification
// (0 left, 1 right, 2 centred; -1: the type's).
struct VUVCompteListeColumn {
    short id;
    bool shown;
    short width;
    short justification;
};

// Codes of a column turned into words.
enum class VUVCompteListeWords : uint8_t {
    kNone,
    kModeKind,      // item n+1 of local menu 31, empty below 1
    kDebitKind,     // item n of local menu 30, empty below 1
    kFlag,          // list 257 item 1 when set, else empty
    kColour,        // the name of the group's colour, else the id
    kPeriodUnit,    // 3 to 7: list 268 items 7, 9, 11, 13, 15
    kOperationType, // 0 and 1: list 350 items 4 and 7, else empty
    kMonth,         // -3, -2, -1: list 375 items 1, 2, 4; 1 to 12 the month
    kLabelMonth,    // the same one higher: -2, -1, 0
};

struct VUVCompteListeWordsColumn {
    short id;
    VUVCompteListeWords words;
};

// The account's operations that use one record of a list.
enum class VUVCompteListeDetail : uint8_t { kNone, kMode, kChequier, kAutomatique, kDestination, kTitre };

struct VUVCompteListeDef {
    VUVCompteListeKind kind;
    const char* title;  // the window's title and the list's spoken name, before the account's name
    short printID, prefsID, columnsID;
    CPResourceSet* (*set)(VUVCompte&);
    std::unique_ptr<CPDataStructure> (*structure)(VUVCompte&);
    std::span<const VUVCompteListeColumn> columns;
    std::span<const VUVCompteListeWordsColumn> words;
    VUVCompteListeDetail detail;
};

// A column's starting look from a table of columns: those named take their entry, the
// others start hidden.
void VUVApplyListeColumns(std::span<const VUVCompteListeColumn> columns, short id, bool* initiallyVisible,
                          short* width, uint16_t* style);

// Every account list, in the order of VUVCompteListeKind.
std::span<const VUVCompteListeDef> VUVCompteListeDefs();
const VUVCompteListeDef& VUVGetCompteListeDef(VUVCompteListeKind kind);

// The record-list window bound to an account: its settings kept in the account (page
// setup, sort and columns under the list's ids), going with the account; commands it
// does not know go to the group, then to the account.
class VUVCompteDataViewer : public VUVDataViewer, public CPLifeDependant {
public:
    VUVCompteDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte, CPResourceSet& set,
                        CPDataStructure& description, CPDataViewerResourceProvider* provider, short printID,
                        short prefsID, short columnsID);

    VUVCompte& GetCompte() { return mCompte; }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // The account's operations and split lines of the line's record, in a window of their
    // own with a running balance; one window per request; nothing for a list without.
    void DoOpenDetail(unsigned long index) override;
    using VUVDataViewer::DoOpenDetail;
    // The account's operations that use the record of that id, with a running balance;
    // null for a list that opens none. The caller owns the filter.
    virtual VUVDetailFilter* NewDetailFilter(short id) = 0;
    // The list's name with the account's: its window's title and its spoken name.
    std::string GetTitle();
    // The colour the line of a data index shows as a swatch before its text in that
    // column, when it has one the group has: by default the colour column's id.
    virtual bool GetSwatchColour(unsigned long index, short columnId, short* colourID);
    // The colour column's lines read as the colour's name when the group has that colour.
    void GetLineString(unsigned long position, short headerId, unsigned char* text) override;
    // The list pane in another pane (a display of the main window): at top, full width,
    // down to the parent's bottom, following the parent's size.
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, uint32_t id, long top);
    // Swatches with rounded corners, or square ones.
    virtual bool RoundsSwatches() const { return true; }

protected:
    // The list's name, before the account's in the title (UTF-8).
    virtual std::string GetListName() const = 0;
    // The column whose lines hold a colour's id; 0 for none.
    virtual short GetColourColumn() const { return 0; }
    // The list pane of the list's own window.
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, short height) override;

private:
    VUVCompte& mCompte;
};

// The provider of an account list: the set's lines with the list's starting columns
// and words.
class VUVCompteListeProvider : public CPDataViewerResourceProvider {
public:
    VUVCompteListeProvider(const VUVCompteListeDef& def, VUVCompte& compte, CPResourceSet& set,
                           CPDataStructure& description);

    unsigned short GetNbOfHeaders() override;
    short GetNthHeader(unsigned short index) override;
    bool GetHeaderIndex(short id, unsigned short* index) override;
    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override;
    bool HasCustomSortColumn() override;
    void GetNthLine(unsigned long index, short headerID, unsigned char* text) override;

private:
    const VUVCompteListeDef& mDef;
    VUVCompte& mCompte;
};

// The property table of a list, made before its viewer and gone after it.
struct VUVCompteListeParts {
    VUVCompteListeParts(const VUVCompteListeDef& def, VUVCompte& compte);
    const VUVCompteListeDef& mDef;
    std::unique_ptr<CPDataStructure> mDescription;
};

// One account list: the kind's property table and provider over the kind's set.
class VUVCompteListe : private VUVCompteListeParts, public VUVCompteDataViewer {
public:
    VUVCompteListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte, VUVCompteListeKind kind);

    const VUVCompteListeDef& GetDef() const { return mDef; }
    void IDataViewer(CPWindow* host) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // Modes, cheque books and automatic operations open the account's operations that
    // use the line's record.
    VUVDetailFilter* NewDetailFilter(short id) override { return NewDetailFilter(mDef.detail, id); }
    // The same for a kind of record; null for kNone.
    VUVDetailFilter* NewDetailFilter(VUVCompteListeDetail detail, short id);
    // The payment modes' colour column shows the mode's colour.
    bool GetSwatchColour(unsigned long index, short columnId, short* colourID) override;

protected:
    std::string GetListName() const override { return mDef.title; }
};

// A list of the account in a window of its own, shown; it goes with its window or the
// account.
VUVCompteListe* VUVOpenCompteListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte,
                                   VUVCompteListeKind kind);
