// The application's scripted page: it gives the page's script the screen's layout
// values, the application's command numbers and the chosen theme, passes the script's
// group-loading commands to the container, and remembers whether it was visible and
// which theme it showed. Nothing in this build creates one: the container's page
// stays null.
#pragma once

#include "script/CPShowView.h"

#include <cstdint>

class VUVShowView : public CPShowView {
public:
    // Over a page folder or a packed-files archive; the container handles its commands.
    VUVShowView(CPPane* supervisor, const FSSpec& folder, const FSSpec* file);
    VUVShowView(CPPane* supervisor, CPFilesPack* files, const FSSpec* file);
    // Remembers whether the page is visible and the theme its script shows.
    ~VUVShowView() override;

    // Gives the script its values, runs it and shows the page when it is enabled; false
    // when the screen or the system cannot show the page (it is then remembered as
    // disabled) or its script did not run.
    bool Install();
    bool CanBeEnabled() const { return mCanBeEnabled; }

    // With store the event is only kept for later; otherwise the page runs it now.
    void OnEvent(int32_t event, bool store);
    using CPShowView::OnEvent;
    // Shows the page and runs the last event.
    void Show() override;
    // Loading the last, the user's or the sample group (2900 to 2902) goes to the
    // container, which runs it only when enabled.
    bool DoCmd(const unsigned char* argument, uint32_t command) override;

    int16_t GetLastEvent() const { return mLastEvent; }
    int32_t GetStoredEvent() const { return mStoredEvent; }

private:
    int16_t mLastEvent = 999;
    int32_t mStoredEvent = 0;
    bool mCanBeEnabled = false;
};

// The container's page; always null in this build.
extern VUVShowView* gShowView;
