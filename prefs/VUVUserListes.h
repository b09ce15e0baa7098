// The group's tables as record lists: its currencies, its payment modes (whose changes
// go into the accounts) and its 32 named colours.
#pragma once

#include "core/CPDataStructure.h"
#include "mainwindow/VUVUserDataViewer.h"

#include <functional>
#include <memory>
#include <string>

class CPDataViewerListView;
class CPPane;

// The property table of a group list, made before its viewer and gone after it.
struct VUVUserListeParts {
    explicit VUVUserListeParts(std::unique_ptr<CPDataStructure> description) : mDescription(std::move(description)) {}
    std::unique_ptr<CPDataStructure> mDescription;
};

// The currencies: name, rate, base, currency unit and symbol; lines moved by hand.
class VUVUserDevisesListe : private VUVUserListeParts, public VUVUserDataViewer {
public:
    VUVUserDevisesListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group);
    void IDataViewer(CPWindow* host) override;
    // The list pane in another pane (a display of the main window), named for screen
    // readers, its lines shaded as the group asks.
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, short height,
                                                       long resizing);

protected:
    using VUVUserDataViewer::MakeListView;
};

// The colours: the name and the colour's swatch; the 32 entries keep their places.
class VUVUserColorsListe : private VUVUserListeParts, public VUVUserDataViewer {
public:
    VUVUserColorsListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group);
    // The list pane in another pane (a display of the main window): at top, full width,
    // down to the parent's bottom, following the parent's size.
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, uint32_t id, long top);

protected:
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, short height) override;
};

// The text of '"Reporter aussi ce changement…" when a rename goes into the accounts,
// and the report of an account the rename could not reach (^1 its name).
enum : short {
    kVUVRenameInComptesQuestionIndex = 83,  // list 426
    kVUVRenameFailedInCompteIndex = 6,      // list 356
};

// The payment modes, the name column alone: an added or changed mode is offered to the
// accounts (matched by the name they knew it under), a deleted one leaves every account where it is not used, a renamed one is
// renamed in every account (merged into an account's mode that already has the new
// name). A rename goes into all the accounts and the group, or none: an account that
// fails has its own pass undone, the accounts done before it are put back, the group
// keeps the old name and the user is told which account failed; a group that refuses
// the name has the accounts put back. An empty name is refused before anything changes.
class VUVUserModesListe : public VUVUserTableDataViewer {
public:
    VUVUserModesListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group);

    void IDataViewer(CPWindow* host) override;
    bool RenameLine(long ref) override;

    void RenameInCompte(short ref, const unsigned char* oldName, const unsigned char* newName,
                        VUVCompte& compte) override;
    // The rename into every account, all or none; false, with the failing account's
    // name, when one failed (every account is then as before).
    bool RenameInAllComptes(short ref, const unsigned char* oldName, const unsigned char* newName,
                            const std::vector<FSSpec>& files, std::string* failedCompte);

protected:
    // An account renamed, and how to put it back.
    struct RenamedCompte {
        FSSpec file;
        std::function<void(VUVCompte&)> undo;
    };
    // As above, the accounts renamed kept in done (empty after a failure) so that the
    // rename can still be taken back when the group refuses it; an empty name renames nothing.
    bool RenameInAllComptes(short ref, const unsigned char* oldName, const unsigned char* newName,
                            const std::vector<FSSpec>& files, std::string* failedCompte,
                            std::vector<RenamedCompte>& done);
    // The accounts of done back to their names, last first.
    void PutBack(const std::vector<RenamedCompte>& done, const unsigned char* newName);

    // One account's pass: its mode renamed, or merged into its mode of the new name (the
    // old one's uses moved there, the old one kept). Answers how to undo it (empty when
    // nothing changed); a pass that throws has undone itself.
    virtual std::function<void(VUVCompte&)> RenameModeInCompte(VUVCompte& compte, const unsigned char* oldName,
                                                               const unsigned char* newName);
};

// One of the group's lists in a window of its own, shown; it goes with its window or
// the group. table: "devises", "modes" or "couleurs"; null for another word.
VUVUserDataViewer* VUVOpenUserListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group,
                                    const std::string& table);
