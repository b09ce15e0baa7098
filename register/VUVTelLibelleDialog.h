// The editor of one bank label rule: the pattern a downloaded line's wording begins
// with and an optional second text it must hold, both kept in the rule's name
// ("pattern\second"), and what the rule gives the operation.
#pragma once

#include "register/VUVEntryDialogs.h"
#include "ui/CPDialog.h"

#include <memory>
#include <string>

class CPDialogTextItem;
class CPResourceSetComboItem;
class VUVCompteTelLibMonthItem;

enum : short {
    kVUVTelLibelleDialogId = 1025,
    kTelLibPattern = 4,
    kTelLibSecond = 6,
    kTelLibLibelle = 9,
    kTelLibMode = 11,
    kTelLibMonth = 14,
    kTelLibCategorie = 17,
    kTelLibAffectation = 20,
    kTelLibTiers = 23,
    kTelLibAffaire = 26,
    kTelLibTva = 29,
};

// The name cut at its first backslash (Mac Roman texts); without one, all pattern.
void VUVSplitTelLibelleName(const unsigned char* name, std::string& pattern, std::string& second);
// Why a pattern and second text cannot be kept in one name that reads back the same:
// 0 when they can, else the index of the message in list 375.
short VUVTelLibelleNameProblem(const std::string& pattern, const std::string& second);
// The stored name: the pattern, a backslash while there is room, the second text,
// the whole cut at 255 characters.
void VUVJoinTelLibelleName(const std::string& pattern, const std::string& second, unsigned char* name);

class VUVTelLibelleDialog : public CPDialog {
public:
    VUVTelLibelleDialog(VUVCompteServices* compte, const unsigned char* name, const LibelleTelematique& record);
    ~VUVTelLibelleDialog() override;

    // Runs until OK with valid items (true, name and record written) or Cancel.
    bool Edit(unsigned char* name, LibelleTelematique& record);
    // OK pressed: false (the alert shown) while an item is invalid.
    bool Store(unsigned char* name, LibelleTelematique& record);

    CPDialogTextItem& Pattern() { return *mPattern; }
    CPDialogTextItem& Second() { return *mSecond; }
    CPDialogTextItem& Libelle() { return *mLibelle; }
    CPResourceSetComboItem* Combo(short textItem);

private:
    std::unique_ptr<CPDialogTextItem> mPattern, mSecond, mLibelle;
    std::unique_ptr<CPResourceSetComboItem> mMode, mCategorie, mAffectation, mTiers, mAffaire, mTva;
    // The month item comes with the automatic operations' month combos; until then the
    // rule keeps the month it came with.
    std::unique_ptr<VUVCompteTelLibMonthItem> mMonth;
    Point mOwnPlace{-1, -1};
};
