// The application's scripted page: it gives the page's script the screen's layout
// values, the application's command numbers and the chosen theme, passes the script's
// group-loading commands to the container, and remembers whether it was visible and
// which theme it showed. The container makes one at start-up when the application's
// page folder holds a start script.
#pragma once

#include "ui/CPShowView.h"

#include <cstdint>
#include <memory>

class VUVShowView : public CPShowView {
public:
    // Over a page folder or a packed-files archive; the container handles its commands.
    VUVShowView(CPPlateformWindowOwnerSupervisor& supervisor, const FSSpec& folder, const FSSpec* file);
    VUVShowView(CPPlateformWindowOwnerSupervisor& supervisor, CPFilesPack* files, const FSSpec* file);
    // Remembers whether the page is visible and the theme its script shows.
    ~VUVShowView() override;

    // Gives the script its values, makes the page's window over the screen, runs the
    // start script "Script.SVS" and shows the page when it is enabled; false when the
    // screen or the system cannot show the page (it is then remembered as disabled)
    // or the page folder has no start script.
    virtual bool Install();
    virtual bool CanBeEnabled() const { return mCanBeEnabled; }
    // Whether the page folder (or archive) holds an item of that name at its top.
    bool HasPageItem(const unsigned char* name) const;

    // With store the event is only kept for later; otherwise the page runs it now.
    void OnEvent(int32_t event, bool store) override;
    using CPShowView::OnEvent;
    // Shows the page and runs the last event.
    void Show() override;
    // Loading the last, the user's or the sample group (2900 to 2902) goes to the
    // container, which runs it only when enabled.
    bool DoCmd(int32_t id, uint32_t command) override;

    int16_t GetLastEvent() const { return mLastEvent; }
    int32_t GetStoredEvent() const { return mStoredEvent; }

private:
    std::unique_ptr<CPShowViewWindow> mOwnWindow;
    std::unique_ptr<CPShowViewView> mOwnView;
    int16_t mLastEvent = 999;
    int32_t mStoredEvent = 0;
    bool mCanBeEnabled = false;
};

// The container's page; null when the application has none.
extern VUVShowView* gShowView;

// The container's hooks for its page (app/VUVContainerWindows.h): one made over the
// folder and started, kept when it installed (false when there is one already or it
// did not install); deleted; whether the screen can show it and whether it is visible
// (false without one); shown or hidden (false without one).
bool VUVOpenShowView(CPPlateformWindowOwnerSupervisor& supervisor, const FSSpec& folder);
void VUVCloseShowView();
bool VUVShowViewCanShow(bool* visible);
bool VUVShowShowView(bool show);
