// The contextual menu of the register's selected lines: the commands that act on them
// and seven submenus (payment modes, categories, allocations, months, third parties,
// deals, VAT rates) in which the value the lines share is checked and a choice sets
// that value on every selected line as one undoable change. Built apart from being
// shown, so what it holds and what a choice does can be read on their own.
#pragma once

#include "register/VUVCompteList.h"
#include "ui/CPMenu.h"

#include <memory>
#include <vector>

class CPResourceSet;

enum : short {
    kVUVContextTvaMenu = 13,
    kVUVContextMoisMenu = 14,
    kVUVContextModesMenu = 15,
    kVUVContextCategoriesMenu = 16,
    kVUVContextTiersMenu = 58,
    kVUVContextAffairesMenu = 59,
    kVUVContextAffectationsMenu = 70,
};

class VUVCompteListContextMenu {
public:
    // Reads the selection and the commands' states now.
    explicit VUVCompteListContextMenu(VUVCompteList& list);
    ~VUVCompteListContextMenu();
    VUVCompteListContextMenu(const VUVCompteListContextMenu&) = delete;
    VUVCompteListContextMenu& operator=(const VUVCompteListContextMenu&) = delete;

    CPMenu& GetMenu() { return mMenu; }
    // The submenu of that menu id; null for another id.
    CPSubMenu* GetSubMenu(short menuId);
    // The command of an item of the menu itself; 0 for a separator or a submenu.
    uint32_t GetCommand(short item) const;
    // What the user chose, as CPMenu::ChooseItem answers it (the menu's item, then the
    // menu and item chosen in): a record or a month applied to the selected lines, or
    // the item's command sent when the register still reports it enabled. false when
    // nothing was done.
    bool Choose(short chosen, short menuId, short item);
    // Pops the menu up at a point of the pane and carries out the choice.
    bool Show(CPPane& pane, Point where);

private:
    struct Sub {
        short menuId;
        CPResourceSet* set; // null for the months
        std::unique_ptr<CPSubMenu> menu;
    };
    void AddCommand(uint32_t command);
    void AddSeparator();
    void AddSubMenu(short menuId, CPResourceSet* set, bool enabled, const ApplyRecord& shared);

    VUVCompteList& mList;
    CPMenu mMenu{false};
    std::vector<uint32_t> mCommands; // by item, from 1
    std::vector<Sub> mSubs;
};
