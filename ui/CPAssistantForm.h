// Assistants: a fixed-size modal window that shows one page (a panel) at a time under a
// title, with "Quitter", "Retour" and "Suite" (or "Fin") at the bottom. A derived
// assistant builds its panels by number and says which number follows which; its
// panels place their items by a small relative scheme (against the panel's full area,
// a free area that shrinks, or the item placed before) and take their ids from
// per-kind counters that start afresh on every panel.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "ui/CPControl.h"
#include "ui/CPFormView.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPWindowOwner.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPAssistantForm;
class CPAssistantFormPanel;
class CPAssistantFormStaticText;
class CPImageView;
class CPPane;
class CPStaticText;
class PlatformTimer;

// The navigation buttons' ids, the same on every panel.
enum : uint32_t { kCPAssistantNextButton = 2, kCPAssistantQuitButton = 3, kCPAssistantBackButton = 4 };
// The texts of the navigation buttons.
enum : short {
    kCPAssistantStrings = 291,
    kCPAssistantQuitIndex = 1,
    kCPAssistantBackIndex = 2,
    kCPAssistantNextIndex = 3,
    kCPAssistantFinishIndex = 4,
};

// The placement state of the panel being built.
class CPAssistantFormInitializer {
public:
    CPAssistantFormInitializer() { ResetPositions(); }
    virtual ~CPAssistantFormInitializer() = default;
    // Areas back to the panel's inset full area, id counters back to their first values.
    void ResetPositions();

protected:
    Rect fFullArea{}, fArea{}, fPreviousItemRect{};
    int32_t fStaticTextID = 0, fEditTextID = 0, fButtonID = 0, fRadioBtnID = 0, fCheckBoxID = 0, fListItemID = 0,
            fPopUpItemID = 0;
};

class CPAssistantForm : public CPWindowOwner, public CPAssistantFormInitializer, public CPBroadcaster {
public:
    CPAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title);
    ~CPAssistantForm() override;

    virtual CPPane* GetPanelParentView() { return nullptr; }
    virtual uint32_t GetPanelPaneID() { return 1; }
    // The form the panels are embedded in; none in the base.
    virtual CPFormView* GetPanelSuperFormView() { return nullptr; }
    virtual void SetTitle(const unsigned char* title);
    // Shows the first panel, then runs the window modally or shows it.
    virtual void Start(bool modal);
    // Ends the assistant: its panel and window go, then the assistant itself, once the
    // event being handled is done (a button of the panel may be what called it).
    virtual void Quit();
    virtual void DoDisplayFirstPanel() { DisplayPanel(fFirstPanel); }
    virtual void DoDisplayNextPanel();
    virtual void DoDisplayPreviousPanel();
    // finished: the user went past the last panel. Derived assistants act on the result
    // first, then call this.
    virtual void DoQuit(bool finished) {
        (void)finished;
        Quit();
    }
    virtual void GetFullArea(Rect* r) { *r = fFullArea; }
    virtual void SetFullArea(const Rect& r) { fFullArea = r; }
    virtual void GetArea(Rect* r) { *r = fArea; }
    virtual void SetArea(const Rect& r) { fArea = r; }
    virtual void GetPreviousItemRect(Rect* r) { *r = fPreviousItemRect; }
    virtual void SetPreviousItemRect(const Rect& r) { fPreviousItemRect = r; }
    // The panel of that number, built now; null when there is none.
    virtual CPAssistantFormPanel* GetPanel(short number) = 0;
    // Whether a next (previous) panel follows the number, and which; a next number of
    // -1 finishes the assistant.
    virtual bool GetNextPanel(short* number) {
        (void)number;
        return false;
    }
    virtual bool GetPreviousPanel(short* number) {
        (void)number;
        return false;
    }
    virtual void DisplayPanel(short number);

    int32_t GetNextEditText() { return fEditTextID++; }
    int32_t GetNextButton() { return fButtonID++; }
    int32_t GetNextRadioBtn() { return fRadioBtnID++; }
    int32_t GetNextCheckBox() { return fCheckBoxID++; }
    int32_t GetNextStaticText() { return fStaticTextID++; }
    int32_t GetNextListItem() { return fListItemID++; }
    int32_t GetNextPopUpItem() { return fPopUpItemID++; }
    void FreeEditText() { --fEditTextID; }
    void FreeButton() { --fButtonID; }
    void FreeRadioBtn() { --fRadioBtnID; }
    void FreeCheckBox() { --fCheckBoxID; }
    void FreeStaticText() { --fStaticTextID; }
    void FreeListItem() { --fListItemID; }
    void FreePopUpItem() { --fPopUpItemID; }

    CPAssistantFormPanel* GetCurrentPanel() const { return fCurrentPanel; }
    short GetCurrentPanelNumber() const { return fCurrentPanelNumber; }
    bool HasPrevious() const { return fHasPrevious; }
    bool HasNext() const { return fHasNext; }
    bool IsQuitting() const { return fQuitting; }
    CPButton* GetNextButtonItem() const { return fNextButton; }
    CPButton* GetBackButtonItem() const { return fBackButton; }
    CPButton* GetQuitButtonItem() const { return fQuitButton; }

    // Closing the window is quitting.
    bool CloseAsked() override;

protected:
    short fFirstPanel = 1;

private:
    // A panel leaves the window at once and is deleted once no event of it runs.
    void RetireCurrentPanel();
    void ScheduleCleanUp();

    CPImageView* fBackground = nullptr;  // owned
    CPStaticText* fTitleText = nullptr;  // owned
    CPAssistantFormPanel* fCurrentPanel = nullptr;  // owned
    short fCurrentPanelNumber = 0;
    bool fHasPrevious = false, fHasNext = false;
    CPButton* fNextButton = nullptr;  // items of the current panel
    CPButton* fBackButton = nullptr;
    CPButton* fQuitButton = nullptr;
    std::vector<CPAssistantFormPanel*> fRetired;
    PlatformTimer* fCleanUp = nullptr;
    bool fQuitting = false;
};

// The placement part of every assistant item.
class CPAssistantFormItem {
public:
    // The rectangle of an item placed by the codes, written back to the assistant as the
    // previous item's rectangle (and the free area, when the code shrinks it).
    static Rect Place(CPAssistantForm& assistant, short hCode, short hOffset, short width, short vCode, short vOffset,
                      short height);

    // An item's id, taken from the counter of its kind, and its place.
    struct Placement {
        uint32_t id;
        Rect rect;
    };
    static Placement PlaceNext(CPAssistantFormPanel* panel, int32_t (CPAssistantForm::*next)(), short hCode,
                               short hOffset, short width, short vCode, short vOffset, short height);

    CPAssistantFormItem(CPAssistantForm* assistant, const Rect& r) : fAssistant(assistant), fRect(r) {}
    virtual ~CPAssistantFormItem() = default;
    CPAssistantFormItem(const CPAssistantFormItem&) = delete;
    CPAssistantFormItem& operator=(const CPAssistantFormItem&) = delete;

    void GetRect(Rect* r) const { *r = fRect; }
    CPAssistantForm* GetAssistant() const { return fAssistant; }

private:
    CPAssistantForm* fAssistant;
    Rect fRect;
};

// A panel: a form in the assistant's window. Every action on an item reaches
// HandleItemEvent, which derived panels override to react and collect their data,
// calling this one.
class CPAssistantFormPanel : public CPFormView {
public:
    CPAssistantFormPanel(CPAssistantForm* assistant, short commentHeight);

    CPAssistantForm* GetAssistant() const { return fAssistant; }
    virtual void SetTitle(const unsigned char* title);
    virtual void SetComment(const unsigned char* text);
    // 2 next, 4 back, 3 quit; other numbers are ignored. The button follows at the next event.
    virtual void SetButtonState(uint32_t button, bool allowed);
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // The item of that id among the panel's own, or null.
    CPFormViewItem* GetItemByID(uint32_t id) const;
    CPAssistantFormStaticText* GetComment() const { return fComment; }

private:
    CPAssistantForm* fAssistant;
    CPAssistantFormStaticText* fComment = nullptr;
    bool fBackAllowed = true, fNextAllowed = true, fQuitAllowed = true;
};

// Items. Each constructor takes the panel, then the six placement values (horizontal
// code, offset, width, vertical code, offset, height), then its own arguments; each
// takes the next id of its kind.

class CPAssistantFormStaticText : public CPFormViewStaticText, public CPAssistantFormItem {
public:
    CPAssistantFormStaticText(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                              short vOffset, short height, const unsigned char* text);
    CPAssistantFormStaticText(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                              short vOffset, short height);
    // Never sized to fit.
    void SetText(const unsigned char* text, bool sizeToFit) override;

private:
    CPAssistantFormStaticText(CPAssistantFormPanel* panel, const Placement& p, const unsigned char* text);
};

class CPAssistantFormEditText : public CPFormViewTextField, public CPAssistantFormItem {
public:
    CPAssistantFormEditText(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                            short vOffset, short height, const unsigned char* text, bool selectAll);
    CPAssistantFormEditText(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                            short vOffset, short height);

private:
    CPAssistantFormEditText(CPAssistantFormPanel* panel, const Placement& p, const unsigned char* text,
                            bool selectAll);
};

class CPAssistantFormLongEditText : public CPFormViewLongField, public CPAssistantFormItem {
public:
    CPAssistantFormLongEditText(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                                short vOffset, short height, long value, bool selectAll);

private:
    CPAssistantFormLongEditText(CPAssistantFormPanel* panel, const Placement& p, long value, bool selectAll);
};

class CPAssistantFormNumEditText : public CPFormViewNumField, public CPAssistantFormItem {
public:
    CPAssistantFormNumEditText(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                               short vOffset, short height, double value, short decimals, bool thousands,
                               bool selectAll);

private:
    CPAssistantFormNumEditText(CPAssistantFormPanel* panel, const Placement& p, double value, short decimals,
                               bool thousands, bool selectAll);
};

class CPAssistantFormDateEditText : public CPFormViewDateField, public CPAssistantFormItem {
public:
    CPAssistantFormDateEditText(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                                short vOffset, short height, unsigned long date, bool notEmpty, bool selectAll);

private:
    CPAssistantFormDateEditText(CPAssistantFormPanel* panel, const Placement& p, unsigned long date,
                                bool notEmpty, bool selectAll);
};

class CPAssistantFormButton : public CPFormViewButton, public CPAssistantFormItem {
public:
    CPAssistantFormButton(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                          short vOffset, short height, const unsigned char* title);
    // A button of a fixed id and place (the navigation buttons).
    CPAssistantFormButton(CPAssistantFormPanel* panel, const Placement& p, const unsigned char* title);
};

class CPAssistantFormRadioBtn : public CPFormViewRadioButton, public CPAssistantFormItem {
public:
    CPAssistantFormRadioBtn(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                            short vOffset, short height, const unsigned char* title, short group, bool value);
    bool IsOn() { return GetValue() != 0; }
    void SetOn(bool on) { SetValue(on ? 1 : 0); }

private:
    CPAssistantFormRadioBtn(CPAssistantFormPanel* panel, const Placement& p, const unsigned char* title,
                            short group, bool value);
};

class CPAssistantFormCheckBox : public CPFormViewCheckBox, public CPAssistantFormItem {
public:
    CPAssistantFormCheckBox(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                            short vOffset, short height, const unsigned char* title, bool value);
    bool IsChecked() { return GetValue() != 0; }
    void SetChecked(bool on) { SetValue(on ? 1 : 0); }

private:
    CPAssistantFormCheckBox(CPAssistantFormPanel* panel, const Placement& p, const unsigned char* title,
                            bool value);
};

// One column of text rows under the title.
class CPAssistantFormList : public CPFormViewSimpleTextList, public CPAssistantFormItem {
public:
    CPAssistantFormList(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                        short vOffset, short height, const unsigned char* title, bool unused);

private:
    CPAssistantFormList(CPAssistantFormPanel* panel, const Placement& p, const unsigned char* title);
};

// Empty at first; the panel adds its items. The value is the chosen item from 1, 0 for none.
class CPAssistantFormPopUp : public CPFormViewPopUpButton, public CPAssistantFormItem {
public:
    CPAssistantFormPopUp(CPAssistantFormPanel* panel, short hCode, short hOffset, short width, short vCode,
                         short vOffset, short height);
    // 0 leaves no item chosen.
    void SetValue(long value) override;

private:
    CPAssistantFormPopUp(CPAssistantFormPanel* panel, const Placement& p);
};
