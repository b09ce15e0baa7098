// Form items that hold other things: lists with a column header (one column, text
// rows), titled boxes and tab views that arrange their own children, and sub-form
// items that embed a whole second form whose events travel up to the outer one.
#pragma once

#include "core/CPBroadcastArray.h"
#include "ui/CPFormView.h"
#include "ui/CPListHeader.h"
#include "ui/CPListView.h"

class CPFormViewList : public CPListHeader, public CPListWithHeaderView, public CPFormViewItem {
public:
    CPFormViewList(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id, short left, short top,
                   short width, short height, long resizing);
    ~CPFormViewList() override;

    virtual short GetNbOfRows() { return GetNbOfLines(); }
    // -128: one row at a time; anything else: several. The list's own (bool single)
    // stays hidden: beside it SetSelectionMode(0) or (-128) would be ambiguous.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    virtual void SetSelectionMode(signed char flags);
#pragma GCC diagnostic pop
    virtual void SelectRow(short line, bool on) { SelectLine(line, on); }
    virtual void SelectOneRow(short line) { SelectOneLine(line); }
    virtual void ClearSelection() { SelectAllLines(false); }
    virtual void SelectAll() { SelectAllLines(true); }
    virtual bool GetFirstSelectedRow(short* line) { return GetFirstSelectedLine(line); }
    virtual bool GetNextSelectedRow(short* line);
    CPListHeader* GetHeader() override { return this; }
    void SelectionChanged() override;
    CPListView* GetList() { return this; }
    // The header and the list both broadcast; the form's listeners hear the list.
    using CPListView::BroadcastMessage;
    using CPListView::AddListener;
};

class CPFormViewSimpleList : public CPFormViewList {
public:
    CPFormViewSimpleList(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* title, uint32_t id,
                         short left, short top, short width, short height, long resizing);
};

// Rows of at most 255 characters, numbered from 0 (row r is list line r + 1).
class CPFormViewSimpleTextList : public CPFormViewSimpleList {
public:
    CPFormViewSimpleTextList(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* title,
                             uint32_t id, short left, short top, short width, short height, long resizing);
    ~CPFormViewSimpleTextList() override;

    void Clear() override;
    // The row's list line; sorted inserts in the localized order.
    virtual short AddStringRow(const unsigned char* text, bool sorted);
    virtual short InsertStringRow(const unsigned char* text, short row);
    virtual void SetStringRow(short row, const unsigned char* text);
    virtual unsigned char* GetStringRow(short row, unsigned char* text);
    // By bisection over rows kept sorted; with exact, false unless an equal row was met.
    virtual bool FindStringRow(const unsigned char* text, short* row, bool exact);
    void GetLineString(short line, short columnId, unsigned char* text) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    CPBroadcastArray& GetRows() { return fRows; }

    static int32_t sCompare(const unsigned char* a, const unsigned char* b);

private:
    CPBroadcastArray fRows{256};
};

class CPFormViewBox : public CPBoxView, public CPFormViewItem {
public:
    CPFormViewBox(CPFormView* form, CPFormViewItemsArranger* arranger, const unsigned char* title, uint32_t id,
                  short left, short top, short width, short height, long resizing);
    // The next style down for the box's children.
    CPBoxType GetBoxType() override;
};

// Each child pane is one tab, by its id.
class CPFormViewTab : public CPTabView, public CPFormViewItem {
public:
    CPFormViewTab(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id, short left, short top,
                  short width, short height, long resizing);
    void HandleSelectionChanged() override;
};

// The derived class provides the embedded form (a sub-pane of this view whose super
// form is this item's form).
class CPFormViewSubForm : public CPView, public CPFormViewItem {
public:
    CPFormViewSubForm(CPFormView* form, CPFormViewItemsArranger* arranger, uint32_t id, short left, short top,
                      short width, short height, long resizing);
    ~CPFormViewSubForm() override;

    virtual CPFormView* GetSubForm() = 0;
    void SetInitialState() override;
    bool IsChanged() override;
    virtual bool IsValid();
    // As an item of the outer form: valid when every item of the embedded form is.
    bool IsValid(unsigned char* message) override;
    // Fitted to the items made with this item as arranger, not the embedded form's.
    void AdjustWidth(bool withMargin) override;
    void AdjustHeight(bool withMargin) override;
    void AdjustSize(bool withMargin) override;
    bool AcceptFocus() override { return false; }

private:
    void Fit(bool width, bool height);
};
