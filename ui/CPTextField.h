// Text controls: the one-line field, the one-line secure field that hides what is
// typed, and the multi-line edit field in a scroll view. They send their command when
// the user validates the text (Return) or, when set so, at every change; they can
// refuse an empty text. Derived fields override the hooks.
#pragma once

#include "platform/MemoryHandle.h"
#include "ui/CPControl.h"

#include <string>

class CocoaTextFieldController;
class CocoaEditFieldController;
class PlatformTextField;
class PlatformTextView;

// What the three fields share: their settings, their hooks, and the text operations,
// which each kind carries out on its own platform field.
class CPTextFieldBase : public CPControl {
public:
    CPTextFieldBase(CPCommandHandler* handler, CPBroadcaster* broadcaster);

    virtual void SetMaxLength(short maxLength) { fMaxLength = maxLength; }
    short GetMaxLength() const { return fMaxLength; }
    virtual void SetNotEmpty(bool notEmpty) { fNotEmpty = notEmpty; }
    virtual void SetSendCommandOnValidation(bool on) { fSendOnValidation = on; }
    bool GetSendCommandOnValidation() const { return fSendOnValidation; }
    virtual void ClearText();
    // maxLength -1 leaves the maximum length as it is.
    virtual void SetText(const unsigned char* text, short maxLength, bool selectAll);
    // At most maxLength characters (and 255).
    virtual void GetText(unsigned char* out, short maxLength);
    virtual void InsertText(const unsigned char* text);
    virtual void InsertText(unsigned char character);
    virtual bool GetSelectionPos(short* start, short* end);
    virtual void GetSelectedText(unsigned char* out);
    virtual void SelectText(short start, short end);
    virtual void SelectAllText();
    // The field has the keyboard focus.
    virtual bool IsEditing() = 0;
    virtual bool CharFilter(short, unsigned char*) { return true; }
    virtual void HandleBecomeKeyResponder() {}
    virtual void HandleTextValidation();
    virtual void HandleBeginEditing() { fEditing = true; }
    virtual void HandleTextChanged(unsigned char* text);
    virtual void HandleEndEditing(unsigned char*) { fEditing = false; }
    bool TextIsValid(unsigned char* message) override;
    // Between begin and end of editing.
    bool GetEditingFlag() const { return fEditing; }

protected:
    // The platform side of the text operations (UTF-8).
    virtual void PlatformSetText(const std::string& text) = 0;
    virtual std::string PlatformGetText() = 0;
    virtual void PlatformInsert(const std::string& text) = 0;
    virtual void PlatformSelect(short start, short end) = 0;
    virtual void PlatformSelectAll() = 0;
    virtual std::string PlatformSelectedText() = 0;
    virtual void PlatformSelectionPos(short* start, short* end) = 0;
    // Construction steps 4 to 6, once the field is in place.
    void SetInitialText(const unsigned char* text, bool selectAll, short maxLength);

    short fMaxLength = 255;
    bool fNotEmpty = false;
    bool fSendOnValidation = true;
    bool fEditing = false;
};

class CPTextField : public CPTextFieldBase {
public:
    CPTextField(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                const unsigned char* text, bool selectAll, short maxLength, bool notEmptyUnused,
                CPControlStyle style = 0);
    ~CPTextField() override;
    virtual PlatformTextField* GetPlatformTextField() const;
    bool IsEditing() override;

protected:
    // The secure field's way in.
    struct Secure {};
    CPTextField(Secure, CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                const unsigned char* text, bool selectAll, short maxLength);
    CocoaTextFieldController* Controller() const;
    void PlatformSetText(const std::string& text) override;
    std::string PlatformGetText() override;
    void PlatformInsert(const std::string& text) override;
    void PlatformSelect(short start, short end) override;
    void PlatformSelectAll() override;
    std::string PlatformSelectedText() override;
    void PlatformSelectionPos(short* start, short* end) override;

private:
    void Build(bool secure, uint32_t command, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
               long width, long height, long resizing, const unsigned char* text, bool selectAll, short maxLength);
};

// Hides its text; the text never reaches the clipboard.
class CPSecureTextField : public CPTextField {
public:
    CPSecureTextField(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                      CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                      const unsigned char* text, bool selectAll, short maxLength, bool notEmptyUnused,
                      CPControlStyle style = 0);
    PlatformTextField* GetPlatformSecureTextField() const { return GetPlatformTextField(); }
};

// Multi-line text in a scroll view. It has no command of its own (its command events
// go out as command 0) and no platform control: enabling, values and titles of the
// control do nothing on it.
class CPEditField : public CPTextFieldBase {
public:
    CPEditField(CPCommandHandler* handler, CPBroadcaster* broadcaster, uint32_t command, CPWindow* window,
                CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
                const unsigned char* text, bool selectAll, short maxLength, bool notEmptyUnused,
                CPControlStyle style = 0);
    ~CPEditField() override;
    virtual PlatformTextView* GetPlatformEditField() const;
    using CPTextFieldBase::GetText;
    using CPTextFieldBase::SetText;
    // All the bytes of the handle, read as Mac Roman.
    virtual void SetText(Handle text, short maxLength, bool selectAll);
    // A new handle with the text in Mac Roman (the caller owns it).
    virtual Handle GetText();
    bool IsEditing() override;

    uint32_t GetCommand() override { return 0; }
    void SetCommand(uint32_t) override {}

protected:
    CocoaEditFieldController* Controller() const { return fEditController; }
    void PlatformSetText(const std::string& text) override;
    std::string PlatformGetText() override;
    void PlatformInsert(const std::string& text) override;
    void PlatformSelect(short start, short end) override;
    void PlatformSelectAll() override;
    std::string PlatformSelectedText() override;
    void PlatformSelectionPos(short* start, short* end) override;

private:
    CocoaEditFieldController* fEditController = nullptr;
};
