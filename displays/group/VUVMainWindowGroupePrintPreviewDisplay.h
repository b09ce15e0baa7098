// A group report previewed inside the main window: one object is the report (R), the
// report's page format and the preview display that paginates and draws that report.
// Above the pages a toolbar carries page setup, printing, the report's settings, paging
// and zoom; while it shows, the report menu sits in the bar before the third menu. The
// concrete display makes the toolbar and the pages' pane, then says how the report's
// settings are asked (DisplaySetupAssistant, also command 941).
#pragma once

#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "graphics/CPPrintable.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowPreview.h"

#include <cstdint>

class CPImageButton;
class CPViewToolbarView;
class VUVUserPreferences;

enum : uint32_t { kVUVReportSettingsCommand = 941 };
// The report menu, and the number of toolbar buttons.
enum : short { kVUVReportMenuID = 9100, kVUVReportButtons = 9 };

// What the nine instances share, kept out of the template: the toolbar and its buttons,
// the report menu, and the buttons following the pages and the zoom.
class VUVGroupePrintPreviewParts : public CPListener {
public:
    explicit VUVGroupePrintPreviewParts(VUVPrintPreview& preview) : mPreview(preview) {}
    ~VUVGroupePrintPreviewParts() override;
    VUVGroupePrintPreviewParts(const VUVGroupePrintPreviewParts&) = delete;
    VUVGroupePrintPreviewParts& operator=(const VUVGroupePrintPreviewParts&) = delete;

    // The toolbar (34 high, the container's width) and the pane the pages are shown in
    // (the rest), both inside the container; the toolbar is kept, the pane goes to the
    // preview when it is initialised.
    void MakePanes(CPWindow* window, CPContainerView* container);
    // The nine buttons, left to right, each sending its command to the preview.
    void AddButtons(CPViewToolbarView* toolbar);
    // The group's menu and the report menu (menu 2 from its usual items); out again.
    void InstallMenus();
    void UninstallMenus();
    // The toolbar leaves its parent and goes with its buttons; once.
    void DeleteToolbar();
    // The buttons ask their state again.
    void UpdateButtons();
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    // Commands the preview answers itself: printing, page setup, saving, paging, zoom.
    static bool IsPreviewCommand(uint32_t command);

    CPViewToolbarView* GetToolbar() const { return mToolbar; }
    CPContainerView* GetPreviewContainer() const { return mPreviewContainer; }
    CPImageButton* GetButton(int index) const { return index >= 0 && index < kVUVReportButtons ? mButtons[index] : nullptr; }
    int32_t GetInsertedMenu() const { return mMenu; }

private:
    VUVPrintPreview& mPreview;
    CPViewToolbarView* mToolbar = nullptr;           // owned; deletes the buttons
    CPContainerView* mPreviewContainer = nullptr;    // the preview's once initialised
    CPImageButton* mButtons[kVUVReportButtons] = {}; // the toolbar's
    int32_t mMenu = 0;
    int32_t mGroupeMenu = 0;
};

// The group's saved window positions, which the preview is made with; throws when the
// group keeps none.
VUVWindowPosSet& VUVGroupeReportPositions(VUVUserPreferences& group);

// R: a printable report made from (group, format) with default settings.
template <class R>
class VUVMainWindowGroupePrintPreviewDisplay_T : public R, public CPPrintFormat, public VUVMainWindowPrintPreviewDisplay {
public:
    VUVMainWindowGroupePrintPreviewDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                             CPContainerView* area, VUVUserPreferences* group, const CPString& title)
        : R(*group, static_cast<CPPrintFormat&>(*this)), CPPrintFormat(),
          VUVMainWindowPrintPreviewDisplay(window, documentItem, display, area, window->GetSupervisor(), *group,
                                           static_cast<R*>(this), static_cast<const CPPrintFormat&>(*this), title,
                                           VUVGroupeReportPositions(*group), false),
          mGroup(group), mParts(*this) {}

    ~VUVMainWindowGroupePrintPreviewDisplay_T() override { mParts.DeleteToolbar(); }

    void AddToolbarItems(CPViewToolbarView* toolbar) override { mParts.AddButtons(toolbar); }
    void InstallMenus() override {
        VUVMainWindowDisplay::InstallMenus();
        mParts.InstallMenus();
    }
    void UninstallMenus() override {
        mParts.UninstallMenus();
        VUVMainWindowDisplay::UninstallMenus();
    }
    // The group's name, and states kept while the group stays open, as every group display.
    void GetName(unsigned char* name) override {
        name[0] = 0;
        if (mGroup) mGroup->GetName(name);
    }
    intptr_t GetStateRef() override { return reinterpret_cast<intptr_t>(mGroup); }

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (command == kVUVReportSettingsCommand) {
            *enabled = true;
            return true;
        }
        // A page setup remakes the pages here, so it is offered.
        if (command == kCPPageSetupCommand) {
            *enabled = true;
            return true;
        }
        // The window is the main window's: closing it is never the report's to do.
        if (command == kCPCloseCommand) return false;
        if (VUVMainWindowGroupeDisplay::sGetCommandState(GetMainWindow(), command, enabled, checked)) return true;
        if (VUVGroupePrintPreviewParts::IsPreviewCommand(command))
            return VUVPrintPreview::GetCommandState(command, enabled, checked);
        return VUVMainWindowDisplay::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        if (command == kCPPageSetupCommand) {
            VUVPrintPreview::DoCommand(command);
            MakePreview();
            return true;
        }
        if (command == kVUVReportSettingsCommand) {
            DisplaySetupAssistant();
            return true;
        }
        if (command == kCPCloseCommand) return false;
        // A go-to command may replace this display: nothing of it is read afterwards.
        if (VUVMainWindowGroupeDisplay::sDoCommand(GetMainWindow(), command)) return true;
        if (VUVGroupePrintPreviewParts::IsPreviewCommand(command) && VUVPrintPreview::DoCommand(command)) return true;
        return VUVMainWindowDisplay::DoCommand(command);
    }
    void MakePreview() override {
        VUVPrintPreview::MakePreview();
        mParts.UpdateButtons();
    }

    // Opens the report's settings; each concrete display says how.
    virtual void DisplaySetupAssistant() = 0;

    VUVUserPreferences* GetUserPreferences() const { return mGroup; }
    const VUVGroupePrintPreviewParts& GetParts() const { return mParts; }
    // The report the preview shows.
    R& GetReport() { return *this; }

protected:
    // The concrete display's constructor: the toolbar and the pages' pane, the buttons,
    // then the preview inside that pane, with no page yet.
    void BuildPanes(CPContainerView* container) {
        CPWindow* window = GetWindow();
        mParts.MakePanes(window, container);
        AddToolbarItems(mParts.GetToolbar());
        IPrintPreview(window, mParts.GetPreviewContainer(), false);
        mParts.UpdateButtons();
    }

private:
    VUVUserPreferences* mGroup;
    VUVGroupePrintPreviewParts mParts;
};
