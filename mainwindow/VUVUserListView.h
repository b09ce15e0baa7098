// The list pane of a group's record list: no focus ring, lines in alternate shades as the
// group's setting says, and read to screen readers as its contents and the group's name.
#pragma once

#include "ui/CPDataViewerPanes.h"

#include <string>

class CPDataViewer;
class VUVUserPreferences;

class VUVUserListView : public CPDataViewerListView {
public:
    // name: what the list holds, in UTF-8 ("Taux de TVA").
    VUVUserListView(CPDataViewer& viewer, VUVUserPreferences& group, CPWindow* window, short height, std::string name,
                    CPPane* parent = nullptr, long resizing = 2 | 16);

    std::string GetAccessibleName() override;

protected:
    VUVUserPreferences& GetUserPrefs() { return mGroup; }

private:
    VUVUserPreferences& mGroup;
    std::string mName;
};
