// The group's deals as a list: name, target and colour of each. Deals are shared with the
// accounts by name: a rename is carried into the account files the user agrees to, a
// deletion is refused while a line uses the deal, the selected lines copy into chosen
// accounts.
#pragma once

#include "mainwindow/VUVUserDataViewer.h"
#include "mainwindow/VUVUserListView.h"

#include <memory>

class VUVUserAffairesListe : public VUVUserTableDataViewer {
public:
    // The list's own number: its window's settings and the main window's split in the group.
    static constexpr short kViewerType = 1037;

    explicit VUVUserAffairesListe(VUVUserPreferences& group);
    ~VUVUserAffairesListe() override;

    // The list's pane in another container (a display of the main window).
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, short height,
                                                       long resizing);

protected:
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, short height) override;
};

// The deals list's pane, read as "Affaires" before the group's name.
class VUVUserAffairesListView : public VUVUserListView {
public:
    VUVUserAffairesListView(VUVUserPreferences& group, CPDataViewer& viewer, CPWindow* window, short height,
                            CPPane* parent = nullptr, long resizing = 2 | 16);
};
