// The group's directories: its links to outside address books, one line each with its
// name, its kind and the parameters that say where the book is. The lines can be put in
// another order by hand. A link is made or changed where the address book is chosen, not
// here: the list removes, orders and lists them.
#pragma once

#include "mainwindow/VUVUserDataViewer.h"

#include <memory>

class CPDataStructure;
class VUVUserPreferences;

class VUVUserListeRepertoires : public VUVUserDataViewer {
public:
    // The list's own number: its window's settings and its place in the main window.
    static constexpr short kViewerType = 1075;

    explicit VUVUserListeRepertoires(VUVUserPreferences& group);
    ~VUVUserListeRepertoires() override;

    // The lines can be moved.
    void IDataViewer(CPWindow* host) override;
    // Directories live in the group only.
    void CopyToCompte(short, const unsigned char*, VUVCompte&, bool, bool) override {}
    void RenameInCompte(short, const unsigned char*, const unsigned char*, VUVCompte&) override {}
    void DeleteFromCompte(const unsigned char*, VUVCompte&) override {}

protected:
    CPResourceSet* GetGroupSet() override;

private:
    std::unique_ptr<CPDataStructure> mDescription;
};
