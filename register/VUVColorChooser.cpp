#include "register/VUVColorChooser.h"

#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "ui/CPChoosers.h"
#include "ui/CPDialogTextItem.h"

bool VUVUserChooseColorDialog(short* colorId, PlatformRGBColor* colour, unsigned char* colorName,
                              unsigned char* key, short* modifiers, Point* position) {
    auto* group = dynamic_cast<VUVUserPreferences*>(gUserPrefs);
    VUVUserColorsSet* colours = group ? group->GetColors() : nullptr;
    if (!colorId || !colours) return false;
    CPChooseResourceSetDialog chooser(CPString(kVUVColorChooserStrings, kVUVColorChooserTitleIndex), nullptr,
                                      colours, false, nullptr, false);
    unsigned char noKey = 0;
    short noModifiers = 0;
    short chosen = *colorId;
    if (!chooser.ChooseOneItem(&chosen, key ? key : &noKey, modifiers ? modifiers : &noModifiers, position))
        return false;
    // The table has 32 entries whatever the chooser answers.
    if (!colours->ResourceExists(chosen)) return false;
    *colorId = chosen;
    PlatformRGBColor found{};
    group->GetColor(chosen, &found, colorName);
    if (colour) *colour = found;
    return true;
}

VUVDialogColorItems::VUVDialogColorItems(CPDialog* dialog, short checkItem, short nameItem, short colorId)
    : mCheckItem(checkItem), mNameItem(nameItem) {
    mCheck = std::make_unique<CPDialogCheckBox>(dialog, checkItem, colorId != 0);
    mName = std::make_unique<CPDialogStaticTextItem>(dialog, nameItem, true);
    SetColor(colorId);
}

VUVDialogColorItems::~VUVDialogColorItems() = default;

void VUVDialogColorItems::SetColor(short colorId) {
    mColorId = colorId;
    unsigned char name[256] = {0};
    auto* group = dynamic_cast<VUVUserPreferences*>(gUserPrefs);
    // Only ids above 0 select a colour.
    if (colorId > 0 && group) {
        PlatformRGBColor colour{};
        group->GetColor(colorId, &colour, name);
        mName->SetColor(colour);
    }
    mName->SetText(name);
    Refresh();
}

void VUVDialogColorItems::Refresh() {
    mCheck->SetValue(mColorId != 0);
}

bool VUVDialogColorItems::ItemHit(short item, Point* position) {
    if (item != mCheckItem && item != mNameItem) return false;
    if (item == mCheckItem && mColorId != 0) {
        SetColor(0);
        return true;
    }
    short chosen = mColorId;
    unsigned char key[256] = {0};
    short modifiers = 0;
    // A cancelled chooser keeps the colour there was.
    if (VUVUserChooseColorDialog(&chosen, nullptr, nullptr, key, &modifiers, position)) SetColor(chosen);
    else Refresh();
    return true;
}
