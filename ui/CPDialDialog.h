// The progress window of long work (dialog 905): a message above a bar, and the mouse
// cursor turned into an eight-frame dial (cursors 980 to 987) while the work runs. It
// can stay hidden until the work has lasted a few seconds, so that short work never
// flashes a window. It only informs: there is nothing to press.
#pragma once

#include "ui/CPDialog.h"

#include <cstdint>

class CPProgressBarDialogItem : public CPDialogControlItem {
public:
    CPProgressBarDialogItem(CPDialog* dialog, short item, short value);
    // Sets the bar when the item is a control; anything else is left alone.
    void SetValue(short value);
};

enum : short { kCPDialDialog = 905, kCPDialFirstCursor = 980, kCPDialCursorFrames = 8 };

class CPDialDialog : public CPDialog {
public:
    // The message from a string list, or as a length-prefixed text; the first value in
    // percent; delay: 0 shows the window at once, a positive number of seconds shows it
    // once that much time has passed, a negative one never shows it (the dial still turns).
    CPDialDialog(short listId, short index, short value, short delay);
    CPDialDialog(const unsigned char* message, short value, short delay);
    // Gives the arrow back, whichever way the work ended.
    ~CPDialDialog() override;

    virtual bool ShowIfTime();
    virtual void NextCursor();
    virtual void SetMessage(const unsigned char* text);
    virtual void SetMessage(short listId, short index);
    // The part of the bar that percentages map to from now on, within 0..100.
    virtual void SetLimits(short low, short high);
    // Percent of the current part; the bar moves only by 2 points or more.
    virtual void SetValue(short percent);
    // The value the bar shows.
    virtual short GetValue() { return mShownValue; }

    short GetCursorStep() const { return mCursorStep; }

private:
    void Initialize(const unsigned char* message, short value, short delay);
    // Lets a presenter put the window on the screen.
    void LetWindowShow();

    CPProgressBarDialogItem mBar;
    short mShownValue = 0;
    short mCursorStep = 0;
    uint32_t mLastCursorTime = 0;
    short mShowDelay = 0;
    uint32_t mShowTime = 0;
    short mLowerLimit = 0;
    short mUpperLimit = 100;
    bool mStarted = false;  // past the first message, which the start already told
};
