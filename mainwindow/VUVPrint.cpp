#include "mainwindow/VUVPrint.h"

#include "app/VUV3Container.h"
#include "core/CPDates.h"
#include "graphics/CPGraphicEnv.h"
#include "mainwindow/VUVModule.h"
#include "mainwindow/VUVWindow.h"
#include "platform/Clock.h"
#include "platform/MemoryHandle.h"
#include "records/VUVCompteDisplaySets.h"

#include <string>

namespace {

enum : short {
    kPreviewStrings = 360,
    kPreviewTitleIndex = 72,
    kBandStrings = 367,
    kHeaderIndex = 1,
    kSubtitleIndex = 2,
    kFooterIndex = 3,
};
constexpr short kBandFont = 3, kBandSize = 9, kBandTextMode = 1;
constexpr unsigned char kPlain = 0;
constexpr short kHeaderBaseline = 8, kFooterBaseline = 3;
constexpr short kPreviewMinWidth = 1000, kPreviewMinHeight = 500;
constexpr long kPreviewAttributes = 14; // resizable, closable, zoomable
constexpr long kFillParent = -1, kFollowParent = 48;
enum : uint32_t { kPreviewScrollerID = 1, kPreviewViewID = 2 };
// Document commands a preview has no use for.
constexpr uint32_t kDisabledCommands[] = {2, 3, 1024, 1025, 1030};

void StartBand(CPGraphicEnv* env) {
    env->ClearGraphicMode();
    env->SetTextStyle(kBandFont, kBandSize, kPlain, kBandTextMode);
}

void InsertNumber(unsigned char* text, short n, long value) {
    CPStrInsertVar(text, n, CPString(std::to_string(value).c_str()));
}

// "Aperçu de …" once, from the title the preview is made with.
CPString PreviewTitle(const CPString& title) {
    Str255 text = {};
    CPStrCopy(CPString(kPreviewStrings, kPreviewTitleIndex), text);
    CPStrInsertVar(text, 1, title);
    return CPString(text);
}

} // namespace

void VUVGetDefaultHeaderRect(const Rect& page, Rect* header) {
    *header = page;
    header->bottom = short(page.top + kVUVHeaderHeight);
}

void VUVGetDefaultFooterRect(const Rect& page, Rect* footer) {
    *footer = page;
    footer->top = short(page.bottom - kVUVFooterHeight);
}

Rect VUVGetDefaultContentRect(const Rect& page) {
    Rect content = page;
    content.top = short(content.top + kVUVHeaderHeight);
    content.bottom = short(content.bottom - kVUVFooterHeight);
    return content;
}

void VUVPaginateBetweenBands(CPPrintable* body, const Rect& page, short* across, short* down, bool* acrossFirst) {
    if (!body) {
        *across = *down = 0;
        return;
    }
    body->Paginate(VUVGetDefaultContentRect(page), across, down, acrossFirst);
}

void VUVPrintBetweenBands(CPPrintable* body, CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, const Rect& r,
                          const unsigned char* title, const unsigned char* subtitle) {
    Rect header{}, footer{};
    VUVGetDefaultHeaderRect(r, &header);
    VUVGetDefaultFooterRect(r, &footer);
    VUVPrintDefaultHeader(doc, page, env, header, title, subtitle);
    if (body) body->PrintContents(doc, page, env, VUVGetDefaultContentRect(r));
    VUVPrintDefaultFooter(doc, page, env, footer);
}

void VUVPrintDefaultHeader(CPPrintDoc&, CPPrintPage&, CPGraphicEnv* env, const Rect& header,
                           const unsigned char* title, const unsigned char* subtitle) {
    if (!env) return;
    StartBand(env);
    const uint32_t now = PlatformNow();
    Str255 text = {}, date = {}, time = {};
    CPStrCopy(CPString(kBandStrings, kHeaderIndex), text);
    static const unsigned char kNoTitle[1] = {0};
    CPStrInsertVar(text, 1, title ? title : kNoTitle);
    CPStrInsertVar(text, 2, CPDateToShortString(now, date));
    CPStrInsertVar(text, 3, CPTimeToString(now, time));
    if (subtitle) {
        CPStrConcat(text, CPString(kBandStrings, kSubtitleIndex));
        CPStrInsertVar(text, 4, subtitle);
    }
    env->DrawCenterString(header.left, header.right, short(header.bottom - kHeaderBaseline), text);
}

void VUVPrintDefaultFooter(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, const Rect& footer) {
    if (!env) return;
    StartBand(env);
    Str255 text = {};
    CPStrCopy(CPString(kBandStrings, kFooterIndex), text);
    InsertNumber(text, 1, page.GetPageNbr());
    InsertNumber(text, 2, doc.GetNbOfPages());
    env->DrawCenterString(footer.left, footer.right, short(footer.bottom - kFooterBaseline), text);
}

// ---- the preview window

VUVPrintPreview::VUVPrintPreview(CPPlateformWindowOwnerSupervisor& supervisor, CPLifeControler& controller,
                                 CPPrintable* printable, const CPPrintFormat& format, const CPString& title,
                                 VUVWindowPosSet& positions)
    : CPPrintPreview(supervisor, *printable, format, PreviewTitle(title)), CPLifeDependant(controller),
      mPositions(positions) {}

VUVPrintPreview::~VUVPrintPreview() {
    // The views go before the pane that holds them, and before the window.
    CPPrintPreviewView* view = GetView();
    CPPrintPreviewScrollerView* scroller = GetScrollerView();
    if (view) {
        view->DetachFromParent();
        delete view;
    }
    if (scroller) {
        scroller->DetachFromParent();
        delete scroller;
    }
    if (mHostPane) {
        mHostPane->DetachFromParent();
        delete mHostPane;
        mHostPane = nullptr;
    }
}

void VUVPrintPreview::IPrintPreview(CPWindow* window, CPPane* hostPane, bool makePages) {
    mHostPane = hostPane;
    CPWindow* shown = window;
    if (!shown) {
        auto* own = new VUVWindow(mPositions, kVUVPrintPreviewWindowID, this, kCPDocumentWindow, nullptr,
                                  kPreviewAttributes, nullptr);
        own->SetMinimumSize(kPreviewMinWidth, kPreviewMinHeight);
        SetWindow(own);
        KillWindowOnDelete(true);
        shown = own;
    } else {
        KillWindowOnDelete(false);
    }
    auto* scroller = new CPPrintPreviewScrollerView(shown, hostPane, kPreviewScrollerID, 0, 0, kFillParent,
                                                    kFillParent, kFollowParent, *this);
    auto* view = new CPPrintPreviewView(shown, scroller, kPreviewViewID, 0, 0, kFillParent, kFillParent,
                                        kFollowParent, *this); // registers itself with the preview
    // The scroller reads the pages' size from its view: without it nothing scrolls.
    scroller->SetScrollingView(view);
    // A window made here gets the preview's toolbar, title and place from the base.
    CPPrintPreview::IPrintPreview(window, hostPane, makePages);
}

bool VUVPrintPreview::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kVUVHelpCommand) {
        auto* app = dynamic_cast<VUV3Container*>(gContainer);
        if (enabled) *enabled = app && app->HelpAvailable(kVUVPrintPreviewWindowID);
        return true;
    }
    for (uint32_t disabled : kDisabledCommands)
        if (command == disabled) {
            if (enabled) *enabled = false;
            return true;
        }
    return CPPrintPreview::GetCommandState(command, enabled, checked);
}

bool VUVPrintPreview::DoCommand(uint32_t command) {
    if (command == kVUVHelpCommand) {
        if (auto* app = dynamic_cast<VUV3Container*>(gContainer)) app->DisplayHelp(kVUVPrintPreviewWindowID);
        return true;
    }
    return CPPrintPreview::DoCommand(command);
}

void VUVLoadPageSetup(CPPrintFormat& format, VUVPageSetupSet* pageSetups, short id) {
    Handle stored = nullptr;
    if (!pageSetups || !pageSetups->ResourceExists(id) || !pageSetups->ReadResource(id, stored) || !stored) return;
    format.SetFormatHandle(stored);
    PlatformDisposeHandle(stored);
}

void VUVSavePageSetup(CPPrintFormat& format, VUVPageSetupSet* pageSetups, short id) {
    if (!pageSetups) return;
    Handle flat = format.GetFormatHandle();
    if (flat && PlatformGetHandleSize(flat) > 0) {
        const unsigned char empty[1] = {0};
        pageSetups->WriteResource(id, empty, flat);
    }
    if (flat) PlatformDisposeHandle(flat);
}
