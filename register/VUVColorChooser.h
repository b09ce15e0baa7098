// Choosing one of the group's 32 named colours, and the two items (a check box and the
// colour's name drawn in its colour) through which the category, allocation and post
// editors set, change or remove a record's colour.
#pragma once

#include "platform/GrafPort.h"
#include "ui/CPDialog.h"

#include <memory>

class CPDialogStaticTextItem;

enum : short { kVUVColorChooserStrings = 353, kVUVColorChooserTitleIndex = 2 };

// The colour table of the open group in a chooser titled with list 353 item 2, on
// *colorId at first. key and modifiers start the list as if typed (callers pass an
// empty string and 0); position is where it opens and where it was left. True, with
// the id, colour and name (either may be null), when the user chose one; false when
// cancelled or when no group is open.
bool VUVUserChooseColorDialog(short* colorId, PlatformRGBColor* colour, unsigned char* colorName,
                              unsigned char* key, short* modifiers, Point* position);

// The colour of a record being edited (0: none). The box shows whether a colour is
// set; clicking the name, or the box while no colour is set, opens the chooser;
// clicking the box while a colour is set removes it.
class VUVDialogColorItems {
public:
    VUVDialogColorItems(CPDialog* dialog, short checkItem, short nameItem, short colorId);
    ~VUVDialogColorItems();

    short GetColorID() const { return mColorId; }
    // Shows the colour's name in its colour (nothing for 0) and checks the box.
    void SetColor(short colorId);
    // The box back to whether a colour is set, before each wait.
    void Refresh();
    // A hit on the box or the name, the chooser opening at position; false for other items.
    bool ItemHit(short item, Point* position);

private:
    short mCheckItem, mNameItem;
    short mColorId = 0;
    std::unique_ptr<CPDialogCheckBox> mCheck;
    std::unique_ptr<CPDialogStaticTextItem> mName;
};
