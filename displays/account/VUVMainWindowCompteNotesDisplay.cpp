#include "displays/account/VUVMainWindowCompteNotesDisplay.h"

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFollowWidth = 16, kFollowSize = 16 | 32, kFixed = 12;
constexpr short kStripHeight = 34;
enum : uint32_t { kStripID = 21, kTextID = 1 };

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

// The strip's buttons, left to right after the selector: pictures named by their tips
// (a title does not fit beside the picture in 40 points).
struct Button {
    const char* image;
    const char* tip;
    uint32_t command;
};
constexpr Button kButtons[] = {
    {"vtb_add.tiff", "Ajouter une nouvelle note", kVUVNotesNewCommand},
    {"vtb_remove.tiff", "Supprimer la note", kVUVNotesDeleteCommand},
    {"vtb_label.tiff", "Renommer la note", kVUVNotesRenameCommand},
    {"vtb_calendar.tiff", "Insérer la date courante", kVUVNotesInsertDateCommand},
    {"vtb_clock.tiff", "Insérer l'heure courante", kVUVNotesInsertTimeCommand},
};

} // namespace

VUVMainWindowCompteNotesDisplay::VUVMainWindowCompteNotesDisplay(VUVMainWindow* window, short documentItem,
                                                                 short display, CPContainerView* area,
                                                                 VUVCompte* compte)
    : VUVCompteNotes(*compte, true),
      VUVMainWindowCompteDisplay_T<VUVCompteNotes>(window, documentItem, display, area, compte, this) {
    CPWindow* host = WindowOf(window);
    mStrip.reset(new CPViewToolbarView(host, area, kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    mText.reset(new VUVNotesView(*compte, *this, host, area, kTextID, 0, kStripHeight, -1, -1, kFollowSize));
    AddToolbarItems(mStrip.get());
    ICompteNotes(host);
}

VUVMainWindowCompteNotesDisplay::~VUVMainWindowCompteNotesDisplay() {
    SaveNoteOnLeaving();
    mSelector = nullptr;
    mText.reset();
    mStrip.reset();
}

void VUVMainWindowCompteNotesDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    CPWindow* host = WindowOf(GetMainWindow());
    const bool recent = CPGetSystemVersion() >= 0x1050;
    VUVCompteNotes* module = this;
    mSelector = new CPPopUpButton(module, nullptr, kVUVNotesOpenCommand, host, strip, 1, 0, recent ? 3 : 6, 200,
                                  recent ? 26 : 24, kFixed, 0);
    strip->AddControl(mSelector, kVUVViewToolbarLeft);
    const unsigned char none[1] = {0};
    uint32_t id = 2;
    for (const Button& b : kButtons) {
        auto* button = new CPImageButton(CPStringFromUTF8(b.image), CPStringFromUTF8(b.tip), module, module,
                                         b.command, host, strip, id++, 0, recent ? 3 : 5, 40, 26, kFixed,
                                         kCPMomentaryButton, none);
        strip->AddControl(button, kVUVViewToolbarLeft);
        button->UpdateState();
    }
}

void VUVMainWindowCompteNotesDisplay::InstallMenus() {
    VUVMainWindowCompteDisplay::InstallMenus();
    InstallDisplayMenu(kVUVNotesMenuID);
}

void VUVMainWindowCompteNotesDisplay::UninstallMenus() {
    RemoveDisplayMenu();
    VUVMainWindowCompteDisplay::UninstallMenus();
}

void VUVMainWindowCompteNotesDisplay::BecomeTheTarget() {
    CPWindow* host = WindowOf(GetMainWindow());
    if (host && mText && host->GetCocoaWindow() && mText->GetPlatformTextView())
        host->GetCocoaWindow()->MakeFirstResponder(mText->GetPlatformTextView());
}

VUVMainWindowDisplay* VUVMakeCompteNotesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte) {
    // The notes are the one module's: while its own window shows them, that window comes
    // to the front instead.
    if (VUVModule* open = compte.GetCompteNotes()) {
        open->MoveToFront();
        return nullptr;
    }
    return new VUVMainWindowCompteNotesDisplay(&window, documentItem, id, area, &compte);
}
