// Small panes screens are assembled from: the tab view (each sub-pane one tab, by its
// id), the titled group box, the placard, window-header and window-bottom strips, the
// image view, the grey message panel, and the multi-line text view for notes.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPString.h"
#include "ui/CPPane.h"

#include <cstdint>
#include <string>

class CPWindow;
class CocoaBoxViewController;
class CocoaTabViewController;
class CocoaTextViewController;
class PlatformTextView;

class CPGraphicEnv;

// The application's picture of that name stretched over the rectangle, on the screen's
// drawing only; false when nothing was drawn (another target, or no such picture).
bool CPDrawApplicationImage(CPGraphicEnv* env, const std::string& name, Rect r);

// The platform-side bases; they add nothing.
class CPPlatformTabView {};
class CPPlatformBoxView {};
class CPPlatformTextView {};

class CPTabView : public CPPane, public CPPlatformTabView {
public:
    CPTabView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
              long resizing);
    ~CPTabView() override;

    // A sub-pane brings its own tab, titled later, and lives in that tab's view.
    void AddSubPane(CPPane* pane, uint32_t id, long left, long top, long width, long height, long resizing) override;
    PlatformView* GetContainerPlatformPane(uint32_t id) override;
    void GetContainerFrame(Rect* frame) override;

    virtual void AddTabItem(uint32_t id, const unsigned char* title);
    virtual void InsertTabItem(uint32_t id, uint32_t beforeId, const unsigned char* title);
    virtual void RemoveTabItem(uint32_t id);
    virtual void SetTabItemTitle(uint32_t id, const unsigned char* title);
    virtual short GetNbOfTabItems();
    virtual uint32_t GetNthTabItem(short n);
    virtual short GetTabItemIndex(uint32_t id);
    virtual void SelectTabItem(uint32_t id);
    virtual uint32_t GetSelectedTabItem();
    // Told whenever a tab gets selected.
    virtual void HandleSelectionChanged() {}

    CocoaTabViewController* Controller() const;
};

// Box types: 0 and 1 primary, 2 secondary, others the kit's default.
using CPBoxType = uint8_t;

class CPBoxView : public CPPane, public CPPlatformBoxView {
public:
    CPBoxView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
              long resizing, CPBoxType type, const unsigned char* title);
    ~CPBoxView() override;

    PlatformView* GetContainerPlatformPane(uint32_t id) override;
    void GetContainerFrame(Rect* frame) override;
    virtual void SetTitle(const unsigned char* title);

    CocoaBoxViewController* Controller() const;
};

// Strips drawn in the desktop's look behind other panes; always drawn active.
class CPPlacardView : public CPView {
public:
    using CPView::CPView;
    void Activated() override { Refresh(); }
    void Deactivated() override { Refresh(); }
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
};

class CPWindowHeaderView : public CPView {
public:
    using CPView::CPView;
    void Activated() override { Refresh(); }
    void Deactivated() override { Refresh(); }
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
};

class CPWindowBottomView : public CPView {
public:
    using CPView::CPView;
    void Activated() override { Refresh(); }
    void Deactivated() override { Refresh(); }
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
};

// Draws a named application image over the pane.
class CPImageView : public CPView {
public:
    CPImageView(const unsigned char* imageName, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                long width, long height, long resizing);
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
    // The program's images are backgrounds and ornaments: readers pass over them.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // Nor does the keyboard stop on them.
    bool AcceptFocus() override { return false; }

private:
    unsigned char fImageName[256] = {};
};

// A light grey panel with a centred white message of up to three lines (carriage
// returns separate them), its size shrinking with the pane's width, never below 14.
class CPMessageView : public CPView {
public:
    CPMessageView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                  long resizing, short textSize, short referenceWidth, const unsigned char* message);
    void SetMessage(const unsigned char* message);
    void SizeChanged(short width, short height) override { CPView::SizeChanged(width, height); }
    // A label named by its message, its lines read one after the other.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // A label takes no keys: no Tab stop.
    bool AcceptFocus() override { return false; }
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;

    // The size the text is drawn at for a width.
    short TextSizeFor(short width) const;

private:
    short fTextSize;
    short fReferenceWidth;
    unsigned char fMessage[256] = {};
};

class CPTextView : public CPPane, public CPPlatformTextView {
public:
    CPTextView(CPCommandHandler* handler, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
               long width, long height, long resizing);
    ~CPTextView() override;

    virtual void SetBackgroundColor(const RGBColor& color);
    virtual bool TextIsSelected();
    // A text without content leaves the view as it is.
    virtual void SetText(CPText& text);
    // The bytes up to the first zero, read as Mac Roman.
    virtual void SetText(const void* data, long length);
    virtual void GetText(CPText& text);
    virtual void InsertText(CPText&) {}
    virtual void InsertText(const unsigned char* text);
    virtual void Cut();
    virtual void Copy();
    virtual void Clear();
    virtual void Paste();
    virtual void SelectAll();
    // One page; a text view prints nothing.
    void Paginate(Rect r, short* first, short* count, bool* flag) override;
    void PrintContents(CPPrintDoc&, CPPrintPage&, CPGraphicEnv*, Rect) override {}

    PlatformTextView* GetPlatformTextView() const;
    CocoaTextViewController* Controller() const;
    CPCommandHandler* GetCommandHandler() const { return fHandler; }

private:
    CPCommandHandler* fHandler;
};
