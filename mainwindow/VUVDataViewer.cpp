#include "mainwindow/VUVDataViewer.h"

#include "app/VUV3Container.h"
#include "core/CPClipboard.h"
#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFiles.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "mainwindow/VUVModule.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVWindowCommands.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPDialogs.h"
#include "ui/CPDataViewerProviders.h"
#include "ui/CPFileDialogs.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"
#include "cocoa/CocoaListViewController.h"
#include "platform/wm/PlatformWindow.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The line menu's texts of the commands that no menu of the window carries.
constexpr std::pair<uint32_t, short> kLineMenuTexts[] = {
    {kCPCopyCommand, 29},           {kCPModifyLinesCommand, 30},       {kCPRenameLinesCommand, 31},
    {kCPDuplicateLinesCommand, 32}, {kCPDeleteLinesCommand, 33},       {kVUVOpenDetailCommand, 26},
    {kVUVCopyToComptesCommand, 27}, {kVUVSelectCategoriesCommand, 28},
};

// The hidden column that keeps the list's text font (its title) and size (its width).
constexpr short kFontColumnID = -1;

// The same references in the other width (record ids fit in 16 bits).
template <class To, class From> CPArray_T<To> Refs(const CPArray_T<From>& refs) {
    CPArray_T<To> out;
    for (uint32_t n = 1; n <= refs.GetNumItems(); ++n) {
        From ref = 0;
        refs.GetArrayItem(n, ref);
        out.AddItem(To(ref));
    }
    return out;
}

}  // namespace

VUVDataViewer::VUVDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, bool offerCopyToComptes,
                             VUVPageSetupSet* pageSetups, short windowID, CPResourceSet* preferences, short prefsID,
                             short columnsID)
    : CPDataViewer(supervisor), mWindowID(windowID), mPageSetups(pageSetups), mPreferences(preferences),
      mPrefsID(prefsID), mColumnsID(columnsID), mOfferCopyToComptes(offerCopyToComptes) {
    LoadColumns();
    LoadPrintFormat();
}

VUVDataViewer::VUVDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, CPResourceSet& set, bool shared,
                             VUVDataViewerSettings settings, CPDataStructure* description)
    : VUVDataViewer(supervisor, shared, settings.pageSetups, settings.windowID, settings.set, settings.prefsID,
                    settings.columnsID) {
    mSet = &set;
    if (!description) {
        mOwnDescription = std::make_unique<CPResourceStructure>(1, &set);
        description = mOwnDescription.get();
    }
    SetDataStructure(description, false);
    SetDataProvider(settings.provider ? settings.provider : new CPDataViewerResourceProvider(set, *description),
                    true);
    LoadPreferences();
}

VUVDataViewer::~VUVDataViewer() {
    // The settings are read from the panes, which then go before the window.
    // A window that goes keeps its previous settings rather than stop the closing.
    try {
        SaveColumns();
    } catch (const std::exception&) {
        // A destructor passes nothing on (the program's own failures included).
    }
    try {
        SavePreferences();
    } catch (const std::exception&) {
        // As above.
    }
    SavePrintFormat();
    VUVRemoveWindowMenus(&mEditMenu, &mListMenu);
    mOwnBottom.reset();
    mOwnList.reset();
}

void VUVDataViewer::MakeWindow(const unsigned char* title) {
    CPWindowPos position{Rect{80, 60, 400, 520}};
    auto* window = new CPWindow(this, kCPDocumentWindow, title, kCPWindowClosable | kCPWindowResizable, &position);
    SetWindow(window);
    const short height = short(position.rect.bottom - position.rect.top);
    mOwnList = MakeListView(window, short(height - 20));
    mOwnBottom = std::make_unique<CPDataViewerBottomView>(this, window, nullptr, 2, 0, height - 20, -1, 20, 2 | 4);
    IDataViewer(nullptr);
    window->GetCocoaWindow()->MakeFirstResponder(mOwnList->GetListController()->tableView());
}

std::unique_ptr<CPDataViewerListView> VUVDataViewer::MakeListView(CPWindow* window, short height) {
    return MakeListView(window, nullptr, height, 2 | 16);
}

std::unique_ptr<CPDataViewerListView> VUVDataViewer::MakeListView(CPWindow* window, CPPane* parent, short height,
                                                                  long resizing) {
    return std::make_unique<CPDataViewerListView>(this, window, parent, 1, 0, 0, -1, height, resizing,
                                                  GetListHeader());
}

void VUVDataViewer::WindowKilled() {
    // The window's menus go with it, in front or not.
    VUVRemoveWindowMenus(&mEditMenu, &mListMenu);
    // The panes are the window's views: they go first.
    mOwnBottom.reset();
    mOwnList.reset();
    CPDataViewer::WindowKilled();
}

void VUVDataViewer::IDataViewer(CPWindow* host) {
    mHost = host;
    CPDataViewer::IDataViewer(host);
    // A stored column set may name columns the list does not have (a damaged record, or
    // one of another version): they are left out, the others kept as stored.
    if (CPDataViewerDataProvider* provider = GetDataProvider()) {
        std::vector<short> ids;
        for (unsigned short n = 1, count = provider->GetNbOfHeaders(); n <= count; ++n)
            ids.push_back(provider->GetNthHeader(n));
        std::vector<CPListHeaderItem> known;
        const std::vector<CPListHeaderItem>& columns = GetListHeader()->GetColumns();
        for (const CPListHeaderItem& column : columns)
            if (std::find(ids.begin(), ids.end(), column.columnId) != ids.end()) known.push_back(column);
        if (known.size() != columns.size()) {
            GetListHeader()->SetColumns(known);
            GetListHeader()->ColumnsChanged();
        }
    }
    if (GetDataProvider()) GetDataProvider()->GetName(mName);
    // The window came to front before the list had its name.
    if (mListMenu > 0) FitListMenu(mListMenu);
}

// Columns

void VUVDataViewer::LoadColumns() {
    if (!mPreferences || !mColumnsID) return;
    CPEncodableArray_T<CPListHeaderItem> items;
    try {
        if (!mPreferences->LoadArray(mColumnsID, items)) return;
    } catch (short) {
        // Saved columns that do not read leave the provider's: the window opens.
        return;
    } catch (const CPException&) {
        return;
    }
    std::vector<CPListHeaderItem> columns;
    for (uint32_t n = 1; n <= items.GetNumItems(); ++n) {
        CPListHeaderItem item;
        items.GetArrayItem(n, item);
        if (item.columnId != kFontColumnID) {
            columns.push_back(item);
            continue;
        }
        if (item.title[0]) SetTextFont(item.title);
        if (item.width > 0) SetTextSize(item.width);
    }
    // The provider's columns are reconciled with these when it is set.
    GetListHeader()->SetColumns(columns);
}

void VUVDataViewer::SaveColumns() {
    if (!mPreferences || !mColumnsID) return;
    CPEncodableArray_T<CPListHeaderItem> items;
    for (const CPListHeaderItem& item : GetListHeader()->GetColumns())
        if (item.columnId != kFontColumnID) items.AddItem(item);
    CPListHeaderItem font;
    font.columnId = kFontColumnID;
    font.width = GetTextSize();
    Str255 name = {};
    CPImpGetTextFontName(GetTextFont(), name);
    font.title[0] = std::min<unsigned char>(name[0], sizeof font.title - 1);
    std::memcpy(font.title + 1, name + 1, font.title[0]);
    items.AddItem(font);
    const unsigned char empty[1] = {0};
    mPreferences->SaveArray(mColumnsID, empty, items);
}

// Sort

void VUVDataViewer::LoadPreferences() {
    if (!mPreferences || !mPrefsID) return;
    VUVDataViewerPrefs prefs;
    // A missing or damaged record leaves the default sort.
    if (!mPreferences->ResourceExists(mPrefsID) || mPreferences->GetResourceSize(mPrefsID) != sizeof prefs ||
        !mPreferences->ReadResource(mPrefsID, &prefs, sizeof prefs))
        return;
    CPDataEncoding encoding;
    mPreferences->GetDefaultEncoding(encoding);
    prefs.Decode(encoding);
    mLoadingPrefs = true;
    SetSortColumn((unsigned short)prefs.sortColumn, prefs.sortAscendant != 0, 0, true);
    mLoadingPrefs = false;
}

void VUVDataViewer::SavePreferences() {
    if (!mPreferences || !mPrefsID) return;
    VUVDataViewerPrefs prefs;
    unsigned short column = 0;
    bool ascending = true;
    GetSortColumn(&column, &ascending, nullptr, nullptr);
    prefs.sortColumn = CPDataViewerHeaderID(column);
    prefs.sortAscendant = ascending ? 1 : 0;
    CPDataEncoding encoding;
    mPreferences->GetDefaultEncoding(encoding);
    prefs.Encode(encoding);
    Str255 name = {};
    std::memcpy(name, mName, size_t(mName[0]) + 1);
    if (!name[0] && GetDataProvider()) GetDataProvider()->GetName(name);
    mPreferences->WriteResource(mPrefsID, name, &prefs, sizeof prefs);
}

void VUVDataViewer::SetSortColumn(unsigned short column, bool ascending, unsigned short secondColumn,
                                  bool secondAscending) {
    // Lines are moved by hand only while the list follows the custom order.
    if (GetListView() && GetDataProvider() && GetDataProvider()->HasCustomSortColumn())
        GetListView()->SetCanMoveSelection(column == (unsigned short)kCPCustomOrderHeaderID);
    CPDataViewer::SetSortColumn(column, ascending, secondColumn, secondAscending);
    // The sort is kept as soon as the user changes it.
    if (!mLoadingPrefs) SavePreferences();
}

// Page setup and printing

void VUVDataViewer::LoadPrintFormat() {
    if (mWindowID != 0) VUVLoadPageSetup(*this, mPageSetups, mWindowID);
}

void VUVDataViewer::SavePrintFormat() {
    if (mWindowID != 0) VUVSavePageSetup(*this, mPageSetups, mWindowID);
}

void VUVDataViewer::UpdatePrintInfos(Rect pageRect, CPDataViewerPrintInfos& infos) {
    VUVGetDefaultHeaderRect(pageRect, &infos.headerRect);
    VUVGetDefaultFooterRect(pageRect, &infos.footerRect);
    CPDataViewer::UpdatePrintInfos(pageRect, infos);
}

void VUVDataViewer::PrintHeader(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    Str255 title = {};
    if (CPWindow* window = ShownWindow()) window->GetName(title);
    VUVPrintDefaultHeader(doc, page, env, rect, title, nullptr);
}

void VUVDataViewer::PrintFooter(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    VUVPrintDefaultFooter(doc, page, env, rect);
}

CPWindow* VUVDataViewer::ShownWindow() {
    CPWindow* window = GetWindow();
    return window ? window : mHost;
}

// Commands

bool VUVDataViewer::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    // Help on the list: its window id is its help topic, as a module's number is.
    if (command == kVUVHelpCommand) {
        auto* app = dynamic_cast<VUV3Container*>(gContainer);
        if (enabled) *enabled = app && mWindowID && app->HelpAvailable(mWindowID);
        if (checked) *checked = false;
        return true;
    }
    if (GetDataProvider()) {
        switch (command) {
            case kVUVQuickSearchCommand:
            case kVUVQuickSearchReturnCommand:
                if (enabled) *enabled = true;
                if (checked) *checked = false;
                return true;
            case kVUVOpenDetailCommand:
                if (enabled) *enabled = HasSelectedLine();
                if (checked) *checked = false;
                return true;
            default: break;
        }
    }
    return CPDataViewer::GetCommandState(command, enabled, checked);
}

bool VUVDataViewer::DoCommand(uint32_t command) {
    if (command == kVUVHelpCommand) {
        auto* app = dynamic_cast<VUV3Container*>(gContainer);
        if (!app || !mWindowID || !app->DisplayHelp(mWindowID)) CPBeep();
        return true;
    }
    if (GetDataProvider()) {
        switch (command) {
            case kVUVQuickSearchCommand:
            case kVUVQuickSearchReturnCommand: {
                Str255 text = {};
                if (CPWindow* window = ShownWindow()) window->GetToolbarSearchString(text);
                SetQuickSearch(text);
                return true;
            }
            case kVUVOpenDetailCommand: {
                short line = 0;
                if (GetListView() && GetListView()->GetFirstSelectedLine(&line))
                    if (const unsigned long index = ListToDataIndex((unsigned long)(line + 1))) DoOpenDetail(index);
                return true;
            }
            default: break;
        }
    }
    return CPDataViewer::DoCommand(command);
}

void VUVDataViewer::DoOpenDetail() {
    CPArray_T<unsigned long> selected;
    GetUserSelection(selected);
    CPArray_T<long> refs;
    CPDataViewer::DataIndexToDataRef(selected, refs);
    for (uint32_t n = 1; n <= refs.GetNumItems(); ++n) {
        long ref = 0;
        refs.GetArrayItem(n, ref);
        if (const unsigned long index = CPDataViewer::DataRefToDataIndex(ref)) DoOpenDetail(index);
    }
}

void VUVDataViewer::DoOpenDetail(unsigned long) {}

bool VUVDataViewer::LongClickInLine(unsigned long, Point where) {
    CPDataViewerListView* list = GetListView();
    if (!list || !list->IsActive()) return false;
    CPMenu menu(true);
    std::vector<uint32_t> commands;  // the command of each item, 0 for a separator
    const auto add = [&](uint32_t command, const unsigned char* title) {
        bool enabled = false, checked = false;
        if (!GetCommandState(command, &enabled, &checked)) return;
        Str255 name = {};
        if (title)
            std::memcpy(name, title, size_t(title[0]) + 1);
        else
            GetCommandName(command, name);
        // A command no menu carries takes the line menu's own text.
        for (const auto& [known, index] : kLineMenuTexts)
            if (!name[0] && known == command) {
                const CPString text(kVUVDataViewerMenuStrings, index);
                std::memcpy(name, static_cast<const unsigned char*>(text), size_t(text[0]) + 1);
            }
        menu.AddItem(name, enabled, checked, false);
        commands.push_back(command);
    };
    const auto separate = [&] {
        menu.AddSeparator(false);
        commands.push_back(0);
    };
    add(kCPCopyCommand, nullptr);
    separate();
    for (uint32_t command : {kCPModifyLinesCommand, kCPRenameLinesCommand, kCPDuplicateLinesCommand,
                             kCPDeleteLinesCommand})
        add(command, nullptr);
    separate();
    if (mOfferCopyToComptes) add(kVUVCopyToComptesCommand, nullptr);
    if (mOfferSelectCategories) add(kVUVSelectCategoriesCommand, nullptr);
    add(kVUVOpenDetailCommand, nullptr);
    separate();
    add(kCPDeselectAllLinesCommand, CPString(kVUVDataViewerMenuStrings, kVUVDeselectLinesIndex));
    // The point handed over is measured up from the table's bottom: the menu goes where
    // the mouse is, or under the line when the keyboard asked for it.
    list->GetContextMenuPlace(&where);
    const short chosen = menu.ChooseItem(0, *list, where, nullptr, nullptr);
    if (chosen <= 0 || size_t(chosen) > commands.size()) return true;
    // Run only when still known and enabled now. The menu is where the user acted: a
    // failure is told here.
    try {
        if (const uint32_t command = commands[size_t(chosen - 1)]) ExecuteCommand(command);
    } catch (const CPException& e) {
        CPErrorDialog(e.GetError(), e.GetErrorStr());
    } catch (short code) {
        CPErrorDialog(code, kCPErrorStrings, kCPGenericErrorIndex);
    }
    return true;
}

// The list menu

namespace {
// Menus are put before this menu (the display menu, or the window's third).
constexpr short kListMenuPosition = 3;
} // namespace

int32_t VUVDataViewer::InsertListMenu(int32_t before) {
    CPMenuBar bar;
    const int32_t menu = bar.InsertMenu(kVUVListMenuID, int32_t(kVUVListMenuID), before);
    if (menu <= 0) return 0;
    FitListMenu(menu);
    return menu;
}

void VUVDataViewer::FitListMenu(int32_t menu) {
    CPMenuBar bar;
    if (mName[0]) bar.SetMenuTitle(menu, mName);
    // Only the shared lists copy their records into the accounts.
    short item = 0;
    if (!mOfferCopyToComptes && bar.FindMenuItem(menu, kVUVCopyToComptesCommand, &item)) {
        bar.RemoveMenuItem(menu, item);
        if (item > 1) bar.RemoveMenuItem(menu, short(item - 1));
    }
}

void VUVDataViewer::InstallMenus() {
    CPPrintableWindowOwner::InstallMenus();
    if (!mOwnList || mListMenu > 0) return;
    VUVInstallWindowMenus(kListMenuPosition, kVUVListMenuID, &mEditMenu, &mListMenu);
    if (mListMenu > 0) FitListMenu(mListMenu);
}

void VUVDataViewer::CleanUpMenus() {
    VUVRemoveWindowMenus(&mEditMenu, &mListMenu);
    CPPrintableWindowOwner::CleanUpMenus();
}

// Lines of the record-set form

short VUVDataViewer::DataRefToDataIndex(short ref) {
    if (ref == 0) return 0;
    const unsigned long index = CPDataViewer::DataRefToDataIndex(long(ref));
    return index <= kCPDataViewerMaxListLines ? short(index) : short(0);
}

short VUVDataViewer::DataIndexToDataRef(short index) {
    return index >= 1 ? short(CPDataViewer::DataIndexToDataRef((unsigned long)index)) : short(0);
}

bool VUVDataViewer::DeleteLines(CPArray_T<long>& refs) { return DeleteLines(Refs<short>(refs)); }

bool VUVDataViewer::ModifyLines(CPArray_T<long>& refs) { return ModifyLines(Refs<short>(refs)); }

bool VUVDataViewer::DeleteLines(const CPArray_T<short>& refs) {
    CPArray_T<long> all = Refs<long>(refs);
    // Every line or none: the base stops at the first the set refuses.
    bool gone = true;
    for (uint32_t n = 1; n <= all.GetNumItems(); ++n) {
        long ref = 0;
        all.GetArrayItem(n, ref);
        CPArray_T<long> one;
        one.AddItem(ref);
        gone = CPDataViewer::DeleteLines(one) && gone;
    }
    return gone;
}

bool VUVDataViewer::ModifyLines(const CPArray_T<short>& refs) {
    CPArray_T<long> all = Refs<long>(refs);
    for (uint32_t n = 1; n <= all.GetNumItems(); ++n) {
        long ref = 0;
        all.GetArrayItem(n, ref);
        if (!ModifyLine(ref)) return false;
    }
    return true;
}

// Copy and export of a list's lines

namespace {
std::string SelectionText(CPListWithHeaderView& list) {
    CPHandleStream bytes;
    CPTabCrStream fields(bytes, true);
    list.UserSelectionToTabCrStream(fields);
    const int32_t length = bytes.GetLength();
    const Handle h = bytes;
    return h && length > 0 ? std::string(*h, size_t(length)) : std::string();
}
}  // namespace

VUVListWithHeaderCopyAction::VUVListWithHeaderCopyAction(CPListWithHeaderView& list)
    : CPAction(0, 0, 0, 0), mList(list) {}

bool VUVListWithHeaderCopyAction::DoAction() {
    const std::string text = SelectionText(mList);
    CPPutToScrap(CPFourCC("TEXT"), text.data(), uint32_t(text.size()));
    return false;
}

VUVListWithHeaderExportAction::VUVListWithHeaderExportAction(CPListWithHeaderView& list,
                                                             const CPString& defaultName)
    : CPAction(0, 0, 0, 0), mList(list), mDefaultName(defaultName) {}

bool VUVListWithHeaderExportAction::DoAction() {
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(CPString(kVUVExportPromptStrings, kVUVExportLinesPromptIndex), mDefaultName, nullptr,
                            CPFourCC("ttxt"), &file, &replacing))
        return false;
    short line = 0;
    const bool selectAll = !mList.GetFirstSelectedLine(&line);
    if (selectAll) mList.SelectAllLines(true);
    std::string text;
    try {
        text = SelectionText(mList);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        if (selectAll) mList.SelectAllLines(false);
        throw;
    }
    if (selectAll) mList.SelectAllLines(false);
    // A new file in full, renamed over an old one: a failure leaves the old file.
    CPWriteTextFile(file, text);
    return false;
}
