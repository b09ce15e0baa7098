#include "groupreports/VUVUserComptesWindow.h"

#include "groupreports/VUVUserSendSoldesAssistant.h"
#include "account/VUVCompte.h"
#include "core/CPClipboard.h"
#include "core/CPCrypt.h"
#include "core/CPDataEncoding.h"
#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPSystemHelpers.h"
#include "core/CPFieldStream.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "group/VUVUserCompteServices.h"
#include "group/VUVUserSets.h"
#include "import/VUVABC2035File.h"
#include "import/VUVABC2035Import.h"
#include "mainwindow/VUVDataViewer.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "platform/event/PlatformEvent.h"
#include "core/CPDesktopClipboard.h"
#include "graphics/CPGraphicEnv.h"
#include "mainwindow/VUVPrint.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/kit/PlatformDrag.h"
#include "platform/kit/PlatformDragSession.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPMenu.h"
#include "records/Identifiers.h"
#include "records/VUVUserSynchroPrefs.h"
#include "sync/phone/VUVSynchroiPhone.h"
#include "sync/shop/VUVProDownloadPimbrelData.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>

namespace {

// Sort-label texts, column titles and the window's own texts.
enum : short {
    kDeviseLabel = 1,
    kOwnerLabel = 2,
    kNoOwnerLabel = 3,
    kBankLabel = 4,
    kNoBankLabel = 5,
    kCourantLabel = 6, // types 1, 8 and unknown; 7 to 12 for types 2 to 7
    kEditName = 58,
    kShowName = 59,
    kRemoveName = 60,
};
constexpr RGBColor kGroupRowColor{0x5000, 0x5D00, 0x6D00};
constexpr short kIndent = 15;
constexpr short kDefaultTextSize = 11;
constexpr uint32_t kTextFlavor = CPFourCC("TEXT");
constexpr uint32_t kCompteFileType = CPFourCC("CPT3");
constexpr short kCornerWidth = 16;
enum : short { kHelpTexts = 402, kListHelp = 15, kDisplayHelp = 16 };
constexpr unsigned char kTick = 0xC3; // a check mark in Mac Roman

struct Column {
    short id;
    short title;
    short width, min, max;
    uint16_t style;
    bool shown;
};
// In the order they are declared; titles from the window's string list.
constexpr Column kColumns[] = {
    {1, 22, 200, 10, 500, 0x10, true},  {2, 23, 38, 38, 38, 0x12, false},    {3, 24, 70, 45, 100, 0x12, false},
    {4, 25, 100, 50, 400, 0x15, true},  {5, 26, 100, 50, 400, 0x15, true},   {6, 27, 100, 50, 400, 0x15, true},
    {16, 28, 100, 50, 400, 0x15, true}, {19, 91, 100, 50, 400, 0x15, false}, {13, 35, 60, 60, 60, 0x12, true},
    {15, 36, 60, 60, 60, 0x12, true},   {8, 30, 60, 60, 60, 0x12, false},    {9, 31, 60, 60, 60, 0x12, false},
    {10, 32, 60, 60, 60, 0x12, false},  {11, 33, 60, 60, 60, 0x12, false},   {12, 34, 60, 60, 60, 0x12, true},
    {14, 38, 60, 60, 60, 0x12, true},   {17, 39, 70, 45, 100, 0x12, false},  {18, 37, 300, 100, 4096, 0x10, false},
};

bool IsAmountColumn(short c) {
    return c == kVUVComptesColPointe || c == kVUVComptesColEngage || c == kVUVComptesColPrevu ||
           c == kVUVComptesColEncours || c == kVUVComptesColInternet;
}

Boolean* TickFlag(UserCompte& e, short column) {
    switch (column) {
    case 7: return &e.solde;
    case 8: return &e.tresor;
    case 9: return &e.bilan;
    case 10: return &e.filters;
    case 11: return &e.titres;
    case 12: return &e.budget;
    case 13: return &e.save;
    case 14: return &e.pro;
    case 15: return &e.echeancier;
    default: return nullptr;
    }
}

MontantSet Cumulate(const MontantSet& s) {
    return MontantSet(s.prevu + s.engage + s.pointe, s.engage + s.pointe, s.pointe);
}

int CompareText(const unsigned char* a, const unsigned char* b) {
    const int n = std::min(a[0], b[0]);
    const int c = std::memcmp(a + 1, b + 1, size_t(n));
    return c != 0 ? c : int(a[0]) - int(b[0]);
}

void Concat(unsigned char* text, const unsigned char* more) { CPStrConcat(text, more, 255); }

} // namespace

ModuleGlobal VUVUserComptesColumnKind(short column) {
    switch (column) {
    case 7: return 3;
    case 8: return 4;
    case 9: return 5;
    case 10: return 6;
    case 11: return 7;
    case 12: return 8;
    case 13: return 11;
    case 14: return 12;
    case 15: return 9;
    default: return 0;
    }
}

// ---------------------------------------------------------------- header

VUVUserComptesHeader::VUVUserComptesHeader(VUVUserPreferences& group) : mGroup(group) {
    Handle stored = nullptr;
    CPResourceSet* prefs = group.GetPreferences();
    if (prefs && prefs->ReadResource(kVUVUserComptesHeaderRecord, stored) && stored) {
        CPHandleStream stream(stored, true);
        try {
            CPListHeader::GetFrom(stream, CPDataEncoding());
        } catch (...) {
            // A damaged layout: the columns are declared again below.
        }
    }
    CheckColumns();
}

VUVUserComptesHeader::~VUVUserComptesHeader() {
    CPResourceSet* prefs = mGroup.GetPreferences();
    if (!prefs) return;
    try {
        CPHandleStream stream;
        PutTo(stream, CPDataEncoding());
        prefs->WriteResource(kVUVUserComptesHeaderRecord, CPString("Liste des comptes (colonnes)"), stream);
    } catch (...) {
        // The layout is only a convenience: a failed write keeps the previous one.
    }
}

void VUVUserComptesHeader::CheckColumns() {
    const bool had7 = IdToColumn(7) > 0;
    for (const Column& c : kColumns) {
        Str255 title = {0};
        CPString(kVUVUserComptesStrings, c.title).GetString(title);
        short before = 0;
        // The card and bank columns came later: they go where column 7 (then 16) stood.
        if (c.id == kVUVComptesColEncours && IdToColumn(kVUVComptesColEncours) <= 0 && had7) before = 7;
        if (c.id == kVUVComptesColInternet && IdToColumn(kVUVComptesColInternet) <= 0 && had7) before = 16;
        CheckColumn(c.id, c.id == kVUVComptesColName, c.shown, c.width, c.min, c.max, title, c.style, before);
    }
    if (const short at = IdToColumn(7); at > 0) ShowColumn(at, false);
    CPListHeader::CheckColumns();
}

// ---------------------------------------------------------------- module

VUVUserComptes::VUVUserComptes(VUVUserPreferences& group, bool registered)
    : VUVUserModule(group, 2, kVUVUserComptesModuleID), mRegistered(registered), mItems(sizeof(VUVUserComptesItem)) {
    group.GetPrefs(&mPrefs);
    if (mPrefs.sortOrder > 4) mPrefs.sortOrder = 1;
    mHeader = std::make_unique<VUVUserComptesHeader>(group);
    // The list's font and size are kept with its columns.
    mTextFont = mHeader->GetStoredTextFont(0);
    mTextSize = mHeader->GetStoredTextSize(kDefaultTextSize);
    if (mRegistered) group.UserModuleSlot(kVUVUserComptesModule) = this;
}

VUVUserComptes::~VUVUserComptes() {
    if (mOwnList && mDisplay) {
        mDisplay->DetachFromParent();
        delete mDisplay;
    }
    if (mOwnList && mList) {
        mList->DetachFromParent();
        delete mList;
    }
    mList = nullptr;
    VUVUserPreferences& group = GetUserPrefs();
    if (mRegistered) {
        group.SetPrefs(mPrefs);
        if (group.UserModuleSlot(kVUVUserComptesModule) == this) group.UserModuleSlot(kVUVUserComptesModule) = nullptr;
    }
}

void VUVUserComptes::IUserComptes(CPWindow* window) {
    IModule(window);
    SetDeviseCode(mPrefs.devise);
    IUserModule();
    if (OwnsWindow() && GetWindow()) {
        Rect frame{};
        GetWindow()->GetContainerFrame(&frame);
        const short width = short(frame.right - frame.left);
        mList = new VUVUserComptesListView(*this, GetWindow(), nullptr, 1, 0, 0, width, frame.bottom - frame.top,
                                           2 | 16);
        mOwnList = true;
        // The column menu's button, in the corner beside the column titles.
        constexpr long kFollowRight = 2;
        new VUVUserComptesDisplayView(*this, GetWindow(), nullptr, 2,
                                      Rect{0, short(width - kCornerWidth), mList->GetHeaderHeight(), width},
                                      kFollowRight);
        Str255 title = {0};
        GetTitle(title);
        GetWindow()->SetName(title);
        GetWindow()->LoadPosition();
        GetWindow()->Show();
    }
    SetSortOrder(mPrefs.sortOrder);
}

void VUVUserComptes::GetTitle(unsigned char* title) {
    GetNamedTitle(kVUVUserComptesStrings, kVUVUserComptesTitleIndex, title);
}

void VUVUserComptes::SetSortOrder(short order) {
    mPrefs.sortOrder = uint8_t(std::clamp<short>(order, 0, 4));
    Reload();
}

void VUVUserComptes::UpdateClassementPopUp(short order) {
    auto* menu = dynamic_cast<CPMenu*>(GetClassementMenuControl());
    if (!menu) return;
    menu->UnCheckAllItems();
    menu->CheckItem(short(order + 1));
}

void VUVUserComptes::SetTextSize(short size) {
    mTextSize = size;
    Str255 name = {0};
    PlatformGetFontName(mTextFont, name);
    mHeader->StoreTextFontAndSize(name, size);
    if (mList) mList->SetLineHeight(short(size + 5));
    BroadcastMessage(CPFourCC("CPTS"), 1, nullptr);
    mHeader->ColumnsChanged();
}

void VUVUserComptes::SetTextFont(short font) {
    mTextFont = font;
    Str255 name = {0};
    PlatformGetFontName(font, name);
    mHeader->StoreTextFontAndSize(name, mHeader->GetStoredTextSize(kDefaultTextSize));
    BroadcastMessage(CPFourCC("CPTS"), 1, nullptr);
    mHeader->ColumnsChanged();
}

void VUVUserComptes::SetTextFont(const unsigned char* name) { SetTextFont(short(PlatformGetFNum(name))); }

void VUVUserComptes::SetDeviseCode(uint32_t code) {
    mPrefs.devise = code;
    VUVModule::SetDeviseCode(code);
}

void VUVUserComptes::Reload() {
    Reset();
    Preload();
}

void VUVUserComptes::Reset() {
    mItems.Clear();
    VUVUserModule::Reset();
}

void VUVUserComptes::Preload() {
    VUVUserPreferences& group = GetUserPrefs();
    CPResourceSet* comptes = group.GetComptes();
    struct Line {
        VUVUserComptesItem item;
        short position;
        int key;          // orders 1 and 2
        const unsigned char* text; // orders 3 and 4; null: none
        UserCompte entry;
    };
    std::vector<Line> lines;
    const short order = GetSortOrder();
    Str255 groupName = {0};
    group.GetName(groupName);
    const short count = comptes ? comptes->GetResourcesCount() : 0;
    lines.reserve(size_t(count));
    for (short n = 1; n <= count; ++n) {
        Line l{};
        l.item.compteID = comptes->GetNthResource(n, true);
        l.position = n;
        if (l.item.compteID == 0 || !comptes->ReadResource(l.item.compteID, &l.entry, sizeof l.entry)) continue;
        lines.push_back(l);
    }
    for (Line& l : lines) {
        unsigned char* label = l.item.label;
        const UserCompte& e = l.entry;
        switch (order) {
        case 1: {
            const short index = e.type >= 2 && e.type <= 7 ? short(kCourantLabel + e.type - 1) : short(kCourantLabel);
            CPString(kVUVUserComptesStrings, index).GetString(label);
            l.key = TypeOfCompte2LiquiditeOrder(e.type);
            break;
        }
        case 2: {
            CPString(kVUVUserComptesStrings, kDeviseLabel).GetString(label);
            Str255 name = {0};
            group.GetDeviseName(short(e.devise), name);
            Concat(label, name);
            l.key = e.devise == 0 ? 0x7FFF : group.GetDeviseIndex(group.DeviseIdToCode(e.devise));
            break;
        }
        case 3:
        case 4: {
            const unsigned char* text = order == 3 ? e.ownerName : e.bankName;
            CPString(kVUVUserComptesStrings, text[0] ? (order == 3 ? kOwnerLabel : kBankLabel)
                                                     : (order == 3 ? kNoOwnerLabel : kNoBankLabel))
                .GetString(label);
            if (text[0]) Concat(label, text);
            break;
        }
        default: CPStrCopy(groupName, label); break;
        }
    }
    auto less = [order](const Line& a, const Line& b) {
        int c = 0;
        if (order == 1 || order == 2) {
            c = a.key - b.key;
        } else if (order == 3 || order == 4) {
            const unsigned char* ta = order == 3 ? a.entry.ownerName : a.entry.bankName;
            const unsigned char* tb = order == 3 ? b.entry.ownerName : b.entry.bankName;
            if (!ta[0] || !tb[0]) c = int(!ta[0]) - int(!tb[0]);
            else c = CompareText(ta, tb);
        }
        return c != 0 ? c < 0 : a.position < b.position;
    };
    std::sort(lines.begin(), lines.end(), less);
    {
        CPStackArrayLoad load(mItems);
        const unsigned char* previous = nullptr;
        for (const Line& l : lines) {
            if (!previous || !CPEqualString(previous, l.item.label, true)) {
                VUVUserComptesItem row;
                CPStrCopy(l.item.label, row.label);
                mItems.AddItem(&row);
            }
            previous = l.item.label;
            mItems.AddItem(&l.item);
        }
        VUVUserComptesItem global;
        mItems.AddItem(&global);
    }
    VUVUserModule::Preload();
}

void VUVUserComptes::PreloadCompte(VUVUserCompteServices& compte) {
    if (auto* c = dynamic_cast<VUVCompte*>(&compte)) c->AddListener(this, true);
}

void VUVUserComptes::CompteOpened(VUVUserCompteServices& compte) {
    if (auto* c = dynamic_cast<VUVCompte*>(&compte)) c->AddListener(this, true);
}

void VUVUserComptes::CompteClosed(VUVUserCompteServices& compte) {
    if (auto* c = dynamic_cast<VUVCompte*>(&compte)) c->RemoveListener(this);
}

void VUVUserComptes::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    VUVUserPreferences& group = GetUserPrefs();
    if (broadcastClass == CPFourCC("RSRC") && sender == dynamic_cast<CPBroadcaster*>(group.GetComptes()) &&
        (code == 4 || code == 6 || code == 7 || code == 10 || code == 11)) {
        Reload();
    } else if (broadcastClass == CPFourCC("CPTE") && (code == 1 || code == 2 || code == 3 || code == 17)) {
        if (auto* compte = dynamic_cast<VUVUserCompteServices*>(sender)) {
            short position = 0;
            if (group.GetCompteIndex(*compte, &position)) group.SaveCompteInfos(*compte, position);
        }
        const short order = GetSortOrder();
        if ((code == 1 && order == 2) || (code == 2 && order == 4) || (code == 3 && order == 3) ||
            (code == 17 && order == 1))
            Reload();
        else if (mList)
            mList->Refresh();
    } else if (broadcastClass == CPFourCC("CPTE") && mList) {
        mList->Refresh();
    }
    VUVUserModule::ListenTo(sender, broadcastClass, code, data);
}

void VUVUserComptes::CompteValues(short id, VUVUserComptesValues& v, const unsigned char* typed) {
    VUVUserPreferences& group = GetUserPrefs();
    CPResourceSet* comptes = group.GetComptes();
    if (!comptes || !comptes->ReadResource(id, &v.entry, sizeof v.entry)) return;
    v.account = true;
    comptes->GetResourceName(id, v.name);
    const UserCompte& e = v.entry;
    VUVUserCompteServices* open = nullptr;
    auto* compte = group.GetCompte(id, &open, false) ? dynamic_cast<VUVCompte*>(open) : nullptr;
    MontantSet soldes;
    double encours = 0, internet = 0;
    if (compte) {
        compte->GetSoldesValues(&soldes);
        encours = compte->GetEncoursCartes();
        internet = compte->GetSoldeInternet();
        v.devise = compte->GetCompteDevise();
        v.historique = compte->GetHistoriqueDate();
    } else {
        if (e.hasPassword) {
            Str255 password = {0};
            CPUncryptString(e.password, e.crypt, password);
            v.locked = !CPEqualString(password, typed, true);
            std::memset(password, 0, sizeof password);
        }
        soldes = Cumulate(MontantSet(e.reports.prevu + e.sums.prevu + e.plusValues.prevu,
                                     e.reports.engage + e.sums.engage + e.plusValues.engage,
                                     e.reports.pointe + e.sums.pointe + e.plusValues.pointe));
        encours = e.encours;
        internet = e.soldeInternet;
        v.devise = group.DeviseIdToCode(e.devise);
        v.historique = e.historique;
    }
    // Every amount, the bank's balance included, is shown in the window's currency and
    // rounded as the group rounds, so that sums of accounts in several currencies add up.
    const uint16_t decimals = uint16_t(group.GetDecimals());
    auto show = [&](double amount) { return CPArrondi(LocalDeviseToDevise(v.devise, amount, 0, 0), decimals); };
    v.soldes = MontantSet(show(soldes.prevu), show(soldes.engage), show(soldes.pointe));
    v.encours = show(encours);
    v.internet = show(internet);
}

void VUVUserComptes::Prepare(uint32_t line, VUVUserComptesValues& v) {
    v = VUVUserComptesValues{};
    VUVUserComptesItem item;
    if (line < 1 || line > mItems.GetNumItems()) return;
    mItems.GetArrayItem(line, &item);
    Str255 typed = {0};
    GetUserPrefs().GetLastPassword(typed);
    if (item.compteID != 0) {
        CompteValues(item.compteID, v, typed);
        if (!v.account) CPStrCopy(item.label, v.name);
        return;
    }
    // A group row sums the accounts under it; the global line every account.
    const bool global = line == mItems.GetNumItems();
    if (global) CPString(kVUVUserComptesStrings, kVUVUserComptesGlobalIndex).GetString(v.name);
    else CPStrCopy(item.label, v.name);
    v.devise = GetDeviseCode();
    for (uint32_t n = global ? 1 : line + 1, count = mItems.GetNumItems(); n < count; ++n) {
        VUVUserComptesItem next;
        mItems.GetArrayItem(n, &next);
        if (next.compteID == 0) {
            if (global) continue;
            break;
        }
        VUVUserComptesValues one;
        CompteValues(next.compteID, one, typed);
        if (!one.account) continue;
        v.locked = v.locked || one.locked;
        v.soldes = v.soldes + one.soldes;
        v.encours += one.encours;
        v.internet += one.internet;
    }
}

void VUVUserComptes::CellText(const VUVUserComptesItem& item, const VUVUserComptesValues& v, short column,
                              unsigned char* text) {
    text[0] = 0;
    const bool account = item.compteID != 0 && v.account;
    if (column == kVUVComptesColName) {
        CPStrCopy(v.name, text);
        return;
    }
    if (IsAmountColumn(column)) {
        if (v.locked) return;
        const double amount = column == kVUVComptesColPointe  ? v.soldes.pointe
                               : column == kVUVComptesColEngage ? v.soldes.engage
                               : column == kVUVComptesColPrevu  ? v.soldes.prevu
                               : column == kVUVComptesColEncours ? v.encours
                                                                 : v.internet;
        MacNumToStr(amount, text, GetUserPrefs().GetDecimals(), true);
        return;
    }
    if (!account) return;
    UserCompte entry = v.entry;
    if (Boolean* flag = TickFlag(entry, column)) {
        text[0] = 1;
        text[1] = *flag ? kTick : ' ';
        return;
    }
    switch (column) {
    case kVUVComptesColDevise:
        text[0] = 4;
        for (int i = 0; i < 4; ++i) text[1 + i] = uint8_t(v.devise >> (24 - 8 * i));
        if (v.devise == 0) text[0] = 0;
        break;
    case kVUVComptesColHistorique:
        if (v.historique) MacDateToString(v.historique, text);
        break;
    case kVUVComptesColLockDate:
        if (v.entry.lockDate) MacDateToString(v.entry.lockDate, text);
        break;
    case kVUVComptesColFile: {
        short position = 0;
        FSSpec file;
        if (GetUserPrefs().GetCompteIndex(item.compteID, &position) &&
            GetUserPrefs().GetNthCompte(position, &file, false)) {
            const std::string path = PlatformSpecPath(file);
            CPStrCopy(CPString(path.c_str()), text);
        }
        break;
    }
    default: break;
    }
}

std::vector<short> VUVUserComptes::SelectedLines() {
    std::vector<short> lines;
    if (mList) mList->GetSelection(lines);
    for (short& l : lines) l = short(l + 1);
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool VUVUserComptes::HasCompteSelected() {
    for (short l : SelectedLines()) {
        VUVUserComptesItem item;
        mItems.GetArrayItem(uint32_t(l), &item);
        if (item.compteID != 0) return true;
    }
    return false;
}

void VUVUserComptes::DoUserOpenComptes(bool repair) {
    VUVUserPreferences& group = GetUserPrefs();
    const std::vector<short> lines = SelectedLines();
    const uint32_t count = mItems.GetNumItems();
    auto openLine = [&](uint32_t line, bool withRepair) {
        VUVUserComptesItem item;
        mItems.GetArrayItem(line, &item);
        short position = 0;
        if (item.compteID && group.GetCompteIndex(item.compteID, &position)) group.OpenCompte(position, true, withRepair);
    };
    if (!repair) {
        // Only the first selected line counts; a group row or the global line opens nothing.
        if (!lines.empty()) openLine(uint32_t(lines.front()), false);
        return;
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        const uint32_t line = uint32_t(lines[k]);
        VUVUserComptesItem item;
        mItems.GetArrayItem(line, &item);
        if (item.compteID != 0) {
            openLine(line, true);
            continue;
        }
        const bool global = line == count;
        uint32_t n = global ? 1 : line + 1;
        for (; n < count; ++n) {
            VUVUserComptesItem next;
            mItems.GetArrayItem(n, &next);
            if (next.compteID == 0 && !global) break;
            openLine(n, false);
        }
        if (global) return;
        // The visit resumes after the group's accounts.
        while (k + 1 < lines.size() && uint32_t(lines[k + 1]) < n) ++k;
    }
}

void VUVUserComptes::DoUserCloseComptes() {
    VUVUserPreferences& group = GetUserPrefs();
    const uint32_t count = mItems.GetNumItems();
    std::vector<VUVUserCompteServices*> toClose;
    auto collect = [&](uint32_t line) {
        VUVUserComptesItem item;
        mItems.GetArrayItem(line, &item);
        VUVUserCompteServices* open = nullptr;
        if (item.compteID && group.GetCompte(item.compteID, &open, false) && open &&
            std::find(toClose.begin(), toClose.end(), open) == toClose.end())
            toClose.push_back(open);
    };
    for (short l : SelectedLines()) {
        const uint32_t line = uint32_t(l);
        // The global line stands for no account here: it closes nothing.
        if (line == count) continue;
        VUVUserComptesItem item;
        mItems.GetArrayItem(line, &item);
        if (item.compteID != 0) {
            collect(line);
            continue;
        }
        for (uint32_t n = line + 1; n < count; ++n) {
            VUVUserComptesItem next;
            mItems.GetArrayItem(n, &next);
            if (next.compteID == 0) break;
            collect(n);
        }
    }
    for (VUVUserCompteServices* open : toClose) delete dynamic_cast<VUVCompte*>(open);
}

void VUVUserComptes::DoUserRemoveComptes(bool withoutQuestion) {
    if (!withoutQuestion && !CPYesOrNotDialog(kVUVUserComptesStrings, kVUVUserComptesRemoveIndex)) return;
    VUVUserPreferences& group = GetUserPrefs();
    // Ids first: removals reload the lines.
    for (short id : SelectedCompteIds()) {
        short position = 0;
        if (!group.GetCompteIndex(id, &position)) continue;
        if (group.CanDeleteCompte(id)) {
            group.RemoveCompte(position, false);
        } else if (CPYesOrNotDialog(kVUVUserComptesStrings, kVUVUserComptesRemoveFacturesIndex)) {
            group.RemoveCompte(position, true);
        }
    }
}

std::vector<short> VUVUserComptes::SelectedCompteIds() {
    std::vector<short> ids;
    for (short l : SelectedLines()) {
        VUVUserComptesItem item;
        mItems.GetArrayItem(uint32_t(l), &item);
        if (item.compteID) ids.push_back(item.compteID);
    }
    return ids;
}

void VUVUserComptes::DoUserEditComptes() {
    VUVUserPreferences& group = GetUserPrefs();
    VUVUserComptesSet* comptes = group.GetComptes();
    if (!comptes) return;
    // Ids first: a validated entry reloads the lines.
    for (short id : SelectedCompteIds()) {
        Str255 name = {0};
        comptes->GetResourceName(id, name);
        if (!comptes->ModifyResource(id, name, nullptr)) continue;
        VUVUserCompteServices* open = nullptr;
        if (group.GetCompte(id, &open, false) && open) group.CheckCompte(*open);
    }
}

void VUVUserComptes::DoUserShowOriginal() {
    VUVUserPreferences& group = GetUserPrefs();
    for (short id : SelectedCompteIds()) {
        short position = 0;
        FSSpec file;
        if (group.GetCompteIndex(id, &position) && group.GetNthCompte(position, &file, true)) CPShowFile(file);
    }
}

void VUVUserComptes::DoUserCopy() {
    if (!mList || !mList->HasSelectedLines()) return;
    CPHandleStream stream;
    CPTabCrStream tabs(stream);
    mList->UserSelectionToTabCrStream(tabs);
    CPPutToScrap(stream);
}

namespace {

// The name ends with the extension, compared without regard to case.
bool EndsWith(const unsigned char* name, const char* extension) {
    const size_t n = std::strlen(extension);
    if (name[0] < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(name[name[0] - n + 1 + i]) != std::tolower(uint8_t(extension[i]))) return false;
    return true;
}

} // namespace

void VUVUserComptes::DoUserImport() {
    Str255 title = {0};
    CPString(kVUVUserComptesStrings, kVUVUserComptesImportTitleIndex).GetString(title);
    FSSpec file;
    if (!CPStandardOpenFile(title, nullptr, nullptr, -1, false, nullptr, &file)) return;
    ImportFile(file);
}

void VUVUserComptes::ImportFile(const FSSpec& file) {
    VUVUserPreferences& group = GetUserPrefs();
    PlatformFInfo info;
    PlatformGetFInfo(file, &info);
    // Files here carry no type: one without is read as text.
    const uint32_t type = info.fdType ? info.fdType : CPFourCC("TEXT");
    if (type == CPFourCC("XMDF") || EndsWith(file.name, ".xmd")) {
        bool told = false;
        const bool done = group.ImportXMD(file, &told);
        if (!told)
            CPMessageDialog(kVUVUserComptesStrings, done ? kVUVUserComptesImportedIndex : kVUVUserComptesImportFailedIndex);
        return;
    }
    if (type == CPFourCC("TEXT") && VUVProIsABC2035ImportFile(file)) {
        VUVProImportABC2035File(file);
        return;
    }
    if (EndsWith(file.name, ".qif")) {
        std::vector<FSSpec> files;
        FSSpec folder, item;
        bool isFolder = false;
        if (PlatformGetParent(file, &folder) == 0)
            for (int n = 1; PlatformGetNthFolderItem(folder, n, &item, &isFolder) == 0; ++n)
                if (!isFolder && EndsWith(item.name, ".qif")) files.push_back(item);
        if (!CPYesOrNotDialog(kVUVUserComptesStrings, kVUVUserComptesQIFIndex)) return;
        if (files.size() > 1 && CPYesOrNotDialog(kVUVUserComptesStrings, kVUVUserComptesQIFFolderIndex))
            group.ImportQIFFiles(files);
        else
            group.ImportQIFFile(file, nullptr);
        return;
    }
    if (type != CPFourCC("TEXT")) {
        CPMessageDialog(kVUVUserComptesStrings, kVUVUserComptesNotImportedIndex);
        return;
    }
    group.ImportTEXTFile(file);
}

void VUVUserComptes::DoUserExport(uint16_t modifiers) {
    VUVUserPreferences& group = GetUserPrefs();
    const bool option = modifiers & kPlatformOptionKey, shift = modifiers & kPlatformShiftKey;
    if (option && (modifiers & kPlatformControlKey) && (modifiers & kPlatformCmdKey)) {
        if (VUVSynchroiPhoneSendGroupe(group)) CPMessageDialog(kVUVUserComptesStrings, kVUVUserComptesPhoneExportedIndex);
        return;
    }
    if (option && shift) {
        if (group.ExportXML()) CPMessageDialog(kVUVUserComptesStrings, kVUVUserComptesExportedIndex);
        return;
    }
    if (option) {
        const bool comptes = CPYesOrNotDialog(kVUVUserComptesStrings, kVUVUserComptesXMDComptesIndex);
        const bool older = CPYesOrNotDialog(kVUVUserComptesStrings, kVUVUserComptesXMDOlderIndex);
        if (group.ExportXMD(comptes, older)) CPMessageDialog(kVUVUserComptesStrings, kVUVUserComptesExportedIndex);
        return;
    }
    if (!mList) return;
    Str255 name = {0};
    group.GetName(name);
    GetActionHandler().PostToDoAction(new VUVListWithHeaderExportAction(*mList, CPString(name)));
}

bool VUVUserComptes::DoUserSendSoldes(uint16_t modifiers) {
    VUVUserPreferences& group = GetUserPrefs();
    VUVUserSendSoldesPrefs prefs;
    group.GetPrefs(&prefs);
    if (!(modifiers & kPlatformOptionKey)) return VUVOpenUserSendSoldesAssistant(group, true) != nullptr;
    const bool sent = group.SendSoldes(prefs);
    VUVKeepSendSoldesIdentifiers(group, prefs);
    return sent;
}

bool VUVUserComptes::DoUserPimbrel() {
    VUVUserPreferences& group = GetUserPrefs();
    VUVUserSiteMarchandPrefs prefs;
    group.GetPrefs(&prefs);
    const bool done = VUVProDownloadPimbrelData(group, &prefs, nullptr, false);
    // Stored whatever the result: the orders booked before a failure stay booked.
    group.SetPrefs(prefs);
    return done;
}

bool VUVUserComptes::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    const bool selected = mList && mList->HasSelectedLines();
    switch (command) {
    case kVUVUserComptesCopyCommand:
    case kVUVUserComptesOpenCommand:
    case kVUVUserComptesCloseCommand:
    case kVUVUserComptesRepairCommand: *enabled = selected; return true;
    case kVUVUserComptesRemoveCommand: *enabled = HasCompteSelected(); return true;
    case kVUVUserComptesEditCommand:
    case kVUVUserComptesShowOriginalCommand: {
        const std::vector<short> lines = SelectedLines();
        *enabled = lines.size() == 1 && HasCompteSelected();
        return true;
    }
    case kVUVUserComptesImportCommand:
    case kVUVUserComptesExportCommand:
    case kVUVUserComptesSendSoldesCommand: *enabled = true; return true;
    case kVUVUserComptesPimbrelCommand: {
        VUVUserSiteMarchandPrefs prefs;
        GetUserPrefs().GetPrefs(&prefs);
        *enabled = prefs.pimbrel != 0;
        return true;
    }
    case kVUVUserComptesShowCommand:
        *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return true;
    case kVUVUserComptesAddExistingCommand: *enabled = true; return true;
    case kVUVUserComptesClassementCommand: *enabled = GetClassementMenuControl() != nullptr; return true;
    case kVUVUserComptesActionsCommand: *enabled = GetActionsMenuControl() != nullptr && selected; return true;
    case kVUVUserComptesDeviseCommand: *enabled = GetDeviseMenuControl() != nullptr; return true;
    default:
        if (command >= kVUVUserComptesSortCommand && command <= kVUVUserComptesSortCommand + 4) {
            *enabled = true;
            if (checked) *checked = int(command - kVUVUserComptesSortCommand) == GetSortOrder();
            return true;
        }
        return VUVUserModule::GetCommandState(command, enabled, checked);
    }
}

bool VUVUserComptes::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVUserComptesCopyCommand: DoUserCopy(); return true;
    case kVUVUserComptesOpenCommand: DoUserOpenComptes(false); return true;
    case kVUVUserComptesRepairCommand: DoUserOpenComptes(true); return true;
    case kVUVUserComptesCloseCommand: DoUserCloseComptes(); return true;
    case kVUVUserComptesRemoveCommand: DoUserRemoveComptes(false); return true;
    case kVUVUserComptesEditCommand: DoUserEditComptes(); return true;
    case kVUVUserComptesShowOriginalCommand: DoUserShowOriginal(); return true;
    case kVUVUserComptesImportCommand: DoUserImport(); return true;
    case kVUVUserComptesExportCommand: DoUserExport(GetModifiers()); return true;
    case kVUVUserComptesSendSoldesCommand: DoUserSendSoldes(GetModifiers()); return true;
    case kVUVUserComptesPimbrelCommand: DoUserPimbrel(); return true;
    case kVUVUserComptesAddExistingCommand: DoUserAddExisting(); return true;
    case kVUVUserComptesClassementCommand: {
        // Items 1 to 5 are the sort orders 0 to 4.
        CPControl* control = GetClassementMenuControl();
        const long item = control ? control->GetValue() : 0;
        if (item < 1 || item > 5) return control != nullptr;
        SetSortOrder(short(item - 1));
        return true;
    }
    case kVUVUserComptesActionsCommand: {
        // The account's information (its entry), then its file in its folder.
        CPControl* control = GetActionsMenuControl();
        switch (control ? control->GetValue() : 0) {
        case 1: DoUserEditComptes(); break;
        case 2: DoUserShowOriginal(); break;
        default: break;
        }
        return control != nullptr;
    }
    case kVUVUserComptesDeviseCommand: {
        CPControl* control = GetDeviseMenuControl();
        if (!control) return false;
        SetDeviseCode(VUVGetMenuDevise(*control, GetUserPrefs()));
        Reload();
        return true;
    }
    default:
        if (command >= kVUVUserComptesSortCommand && command <= kVUVUserComptesSortCommand + 4) {
            SetSortOrder(short(command - kVUVUserComptesSortCommand));
            return true;
        }
        return VUVUserModule::DoCommand(command);
    }
}

// ---------------------------------------------------------------- list

VUVUserComptesListView::VUVUserComptesListView(VUVUserComptes& module, CPWindow* window, CPPane* parent, uint32_t id,
                                               long left, long top, long width, long height, long resizing)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizing, &module.GetHeader()),
      mModule(module) {
    module.SetListView(this);
    SetLineHeight(short(module.GetTextSize() + 5));
    SetCanMoveLines(true);
    SetCanMoveSelection(true);
    SetDragIfSelected(false);
    SetLinesListing(module.GetUserPrefs().GetLinesListing());
    SetDrawFocusRing(false);
    module.AddListener(this, true);
    module.GetUserPrefs().AddListener(this, true);
    DependUpon(&module.GetItems());
}

VUVUserComptesListView::~VUVUserComptesListView() {
    if (mModule.GetListView() == this) mModule.SetListView(nullptr);
}

void VUVUserComptesListView::PrepareLine(short line) {
    mPrepared = line;
    mItem = VUVUserComptesItem{};
    if (line >= 1 && uint32_t(line) <= mModule.GetItems().GetNumItems())
        mModule.GetItems().GetArrayItem(uint32_t(line), &mItem);
    mModule.Prepare(uint32_t(line), mValues);
}

void VUVUserComptesListView::BeforeDrawingLine(short line) { PrepareLine(line); }

void VUVUserComptesListView::SetLineStyle(CPGraphicEnv* env, short line) {
    env->ClearGraphicMode();
    env->SetTextStyle(mModule.GetTextFont(), mModule.GetTextSize(), 0, 1);
    if (mPrepared != line) PrepareLine(line);
    env->SetForeColor(mItem.compteID ? kCPBlackColor : kGroupRowColor);
}

void VUVUserComptesListView::GetLineString(short line, short columnId, unsigned char* text) {
    if (mPrepared != line) PrepareLine(line);
    mModule.CellText(mItem, mValues, columnId, text);
}

void VUVUserComptesListView::GetAccessibleLineString(short line, short columnId, unsigned char* text) {
    if (mPrepared != line) PrepareLine(line);
    if (IsAmountColumn(columnId) && mValues.locked) {
        CPString(kVUVUserComptesStrings, kVUVUserComptesLockedIndex).GetString(text);
        return;
    }
    GetLineString(line, columnId, text);
    if (mItem.compteID && VUVUserComptesColumnKind(columnId) != 0)
        CPString(kVUVUserComptesStrings, text[0] && text[1] == kTick ? kVUVUserComptesTickedIndex
                                                                     : kVUVUserComptesUntickedIndex)
            .GetString(text);
}

void VUVUserComptesListView::DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style,
                                          bool selected) {
    if (mPrepared != line) PrepareLine(line);
    const short h = short(r.bottom - r.top);
    const bool dark = GetLinesListing();
    if (mItem.compteID == 0 && !IsPrinting()) {
        // The banded title row: caps in the first and last visible columns.
        CPListHeader* header = GetHeader();
        Rect band{short(r.top - 1), r.left, r.bottom, short(r.right + GetColumnsInterval())};
        const short position = header->GetVisibleColumnPosition(columnId);
        const short last = header->GetNbOfVisibleColumns();
        const short bh = short(band.bottom - band.top);
        if (position == 1) {
            CPDrawApplicationImage(env, dark ? "list_group_bkg_dark_left.tiff" : "list_group_bkg_light_left.tiff",
                                   Rect{band.top, band.left, band.bottom, short(band.left + bh)});
            band.left = short(band.left + bh);
        }
        if (position == last) band.right = short(band.right - bh);
        CPDrawApplicationImage(env, dark ? "list_group_bkg_dark_center.tiff" : "list_group_bkg_light_center.tiff",
                               band);
        if (position == last)
            CPDrawApplicationImage(env, dark ? "list_group_bkg_dark_right.tiff" : "list_group_bkg_light_right.tiff",
                                   Rect{band.top, band.right, band.bottom, short(band.right + bh)});
        // The grey-blue text is unreadable on the dark band: white there.
        env->SetForeColor(dark ? kCPWhiteColor : kGroupRowColor);
    }
    const short left = short((r.left + r.right) / 2 - h / 2);
    const Rect square{r.top, left, r.bottom, short(left + h)};
    if (IsAmountColumn(columnId) && mValues.locked) {
        CPDrawApplicationImage(env, "smallpicture_lock.tiff", square);
        return;
    }
    if (mItem.compteID != 0 && VUVUserComptesColumnKind(columnId) != 0) {
        unsigned char text[256] = {0};
        GetLineString(line, columnId, text);
        if (text[0] && text[1] == kTick) CPDrawApplicationImage(env, "smallpicture_coche.tiff", square);
        return;
    }
    if (mItem.compteID != 0 && IsAmountColumn(columnId) && !(selected && dark)) {
        const short colour = columnId == kVUVComptesColPointe || columnId == kVUVComptesColInternet ? 5
                             : columnId == kVUVComptesColPrevu                                  ? 3
                                                                                                  : 4;
        PlatformRGBColor c{};
        mModule.GetUserPrefs().GetColor(colour, &c, nullptr);
        env->SetForeColor(RGBColor{c.red, c.green, c.blue});
    }
    if (mItem.compteID != 0 && columnId == kVUVComptesColName) r.left = short(r.left + kIndent);
    CPListWithHeaderView::DrawLineItem(env, line, columnId, r, style, selected);
    SetLineStyle(env, line);
}

bool VUVUserComptesListView::ClickInLineItem(short row, short columnId, Point, bool doubleClick, short) {
    if (doubleClick) DoubleClick(short(row + 1), columnId);
    return true;
}

void VUVUserComptesListView::DoubleClick(short line, short columnId) {
    std::vector<short> rows;
    GetSelection(rows);
    std::vector<short> lines{line};
    for (short r : rows)
        if (r + 1 > line) lines.push_back(short(r + 1));
    VUVUserPreferences& group = mModule.GetUserPrefs();
    const ModuleGlobal kind = VUVUserComptesColumnKind(columnId);
    if (kind != 0) {
        for (short l : lines) {
            VUVUserComptesItem item;
            mModule.GetItems().GetArrayItem(uint32_t(l), &item);
            UserCompte entry;
            short position = 0;
            if (!item.compteID || !group.GetCompteIndex(item.compteID, &position) ||
                !group.GetComptes()->ReadResource(item.compteID, &entry, sizeof entry))
                continue;
            if (Boolean* flag = TickFlag(entry, columnId)) group.CheckModule(position, kind, !*flag);
        }
        mPrepared = 0;
        Refresh();
        return;
    }
    for (short l : lines) {
        VUVUserComptesItem item;
        mModule.GetItems().GetArrayItem(uint32_t(l), &item);
        if (item.compteID) {
            mModule.DoUserOpenComptes(false);
            return;
        }
    }
}

void VUVUserComptesListView::LineToTabCrStream(short line, CPTabCrStream& stream) {
    PrepareLine(line);
    CPListWithHeaderView::LineToTabCrStream(line, stream);
}

void VUVUserComptesListView::MoveLine(short from, short to) {
    CPBroadcastArray& items = mModule.GetItems();
    VUVUserComptesItem a, b;
    const uint32_t count = items.GetNumItems();
    if (mModule.GetSortOrder() != 0 || from < 1 || to < 1 || uint32_t(from) > count || uint32_t(to) > count) {
        CPBeep();
        return;
    }
    items.GetArrayItem(uint32_t(from), &a);
    items.GetArrayItem(uint32_t(to), &b);
    VUVUserPreferences& group = mModule.GetUserPrefs();
    short pa = 0, pb = 0;
    if (!a.compteID || !b.compteID || !CPEqualString(a.label, b.label, true) ||
        !group.GetCompteIndex(a.compteID, &pa) || !group.GetCompteIndex(b.compteID, &pb)) {
        CPBeep();
        return;
    }
    group.GetComptes()->MoveResourceTo(pa, pb);
}

bool VUVUserComptesListView::HandleKeyDown(unsigned char key, short modifiers) {
    switch (key) {
    case 8: mModule.DoUserRemoveComptes(false); return true;
    case 13:
    case 3: mModule.DoUserOpenComptes(false); return true;
    default: return CPListWithHeaderView::HandleKeyDown(key, modifiers);
    }
}

std::string VUVUserComptesListView::GetAccessibleName() {
    Str255 name = {0};
    CPString(kVUVUserComptesStrings, kVUVUserComptesListNameIndex).GetString(name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

bool VUVUserComptesListView::GetHelp(Point, unsigned char* text, Rect* r) {
    CPString(kHelpTexts, kListHelp).GetString(text);
    if (r) *r = Rect{0, 0, GetHeight(), GetWidth()};
    return true;
}

void VUVUserComptesListView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == CPFourCC("USER") && code == 14 && data) SetLinesListing(*static_cast<bool*>(data));
    // The lines made again (the module's own messages) or their figures changed: the line
    // prepared last is read afresh.
    if (broadcastClass == CPFourCC("USER") || broadcastClass == kVUVModuleMessage ||
        broadcastClass == kVUVUserModuleMessage || broadcastClass == CPFourCC("CPTS")) {
        mPrepared = 0;
        Refresh();
    }
    CPListWithHeaderView::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- adding and printing

void VUVUserComptes::DoUserAddExisting() {
    Str255 title = {0};
    CPString(kVUVUserComptesStrings, kVUVUserComptesAddTitleIndex).GetString(title);
    const uint32_t types[] = {CPFourCC("CPT3")};
    FSSpec file;
    if (!CPStandardOpenFile(title, nullptr, types, 1, true, nullptr, &file)) return;
    if (!AddCompteFiles({file})) CPBeep();
}

bool VUVUserComptes::AddCompteFiles(const std::vector<FSSpec>& files) {
    bool added = false;
    for (const FSSpec& file : files) added = GetUserPrefs().AddCompte(file) > 0 || added;
    return added;
}

void VUVUserComptes::UpdatePrintInfos(Rect page, VUVUserComptesPrintInfos& infos) {
    page = Rect{short(page.top + 1), short(page.left + 1), short(page.bottom - 1), short(page.right - 1)};
    VUVGetDefaultHeaderRect(page, &infos.header);
    VUVGetDefaultFooterRect(page, &infos.footer);
    infos.list = Rect{short(infos.header.bottom - 1), page.left, infos.footer.top, page.right};
}

void VUVUserComptes::Paginate(Rect page, short* across, short* down, bool* acrossFirst) {
    if (!mList) {
        *across = *down = 0;
        return;
    }
    VUVUserComptesPrintInfos infos;
    UpdatePrintInfos(page, infos);
    mList->Paginate(infos.list, across, down, acrossFirst);
}

void VUVUserComptes::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    VUVUserComptesPrintInfos infos;
    UpdatePrintInfos(rect, infos);
    // The list's own title, also where the list is shown in another window.
    Str255 title = {0};
    GetTitle(title);
    VUVPrintDefaultHeader(doc, page, env, infos.header, title, nullptr);
    VUVPrintDefaultFooter(doc, page, env, infos.footer);
    if (mList) mList->PrintContents(doc, page, env, infos.list);
}

void VUVUserComptes::PreparePrinting(CPPrintDoc& doc, CPPrintPage& page) {
    VUVUserModule::PreparePrinting(doc, page);
    if (mList) mList->PreparePrinting(doc, page);
}

void VUVUserComptes::PrintingDone(CPPrintDoc& doc) {
    VUVUserModule::PrintingDone(doc);
    if (mList) mList->PrintingDone(doc);
}

// ---------------------------------------------------------------- the line menu

void VUVUserComptesListView::BuildLineMenu(CPMenu& menu, short line, std::vector<uint32_t>& commands) {
    commands.clear();
    VUVUserComptesItem item;
    if (line >= 1 && uint32_t(line) <= mModule.GetItems().GetNumItems())
        mModule.GetItems().GetArrayItem(uint32_t(line), &item);
    const auto add = [&](uint32_t command, short text) {
        bool enabled = false, checked = false;
        mModule.GetCommandState(command, &enabled, &checked);
        menu.AddItem(CPString(kVUVUserComptesMenuTexts, text), enabled, false, false);
        commands.push_back(command);
    };
    if (!item.compteID) {
        add(kVUVUserComptesOpenCommand, kVUVUserComptesMenuOpen);
        return;
    }
    VUVUserCompteServices* open = nullptr;
    if (mModule.GetUserPrefs().GetCompte(item.compteID, &open, false) && open) {
        add(kVUVUserComptesCloseCommand, kVUVUserComptesMenuClose);
    } else {
        add(kVUVUserComptesOpenCommand, kVUVUserComptesMenuOpen);
        add(kVUVUserComptesRepairCommand, kVUVUserComptesMenuRepair);
    }
    // The entry's own commands, each only when the window answers for it.
    const auto named = [&](uint32_t command) {
        bool enabled = false, checked = false;
        if (!mModule.GetCommandState(command, &enabled, &checked)) return;
        Str255 name = {0};
        mModule.GetCommandName(command, name);
        // Not in the bar (the window is not in front): the window's own text names it.
        if (!name[0])
            CPString(kVUVUserComptesStrings, command == kVUVUserComptesEditCommand           ? kEditName
                                             : command == kVUVUserComptesShowOriginalCommand ? kShowName
                                                                                             : kRemoveName)
                .GetString(name);
        menu.AddItem(name, enabled, checked, false);
        commands.push_back(command);
    };
    menu.AddSeparator(false);
    commands.push_back(0);
    named(kVUVUserComptesEditCommand);
    named(kVUVUserComptesShowOriginalCommand);
    // One separator when the entry's commands are not offered.
    if (commands.back() != 0) {
        menu.AddSeparator(false);
        commands.push_back(0);
    }
    named(kVUVUserComptesRemoveCommand);
}

void VUVUserComptesListView::LongClickInLine(short row, Point where) {
    if (!IsActive()) return;
    CPMenu menu(true);
    std::vector<uint32_t> commands;
    BuildLineMenu(menu, short(row + 1), commands);
    // The point handed over is measured up from the table's bottom: the menu goes where
    // the mouse is, or under the line when the keyboard asked for it.
    GetContextMenuPlace(&where);
    const short chosen = menu.ChooseItem(0, *this, where, nullptr, nullptr);
    if (chosen <= 0 || size_t(chosen) > commands.size()) return;
    // Run only when still enabled now.
    if (const uint32_t command = commands[size_t(chosen - 1)]) mModule.ExecuteCommand(command);
}

// ---------------------------------------------------------------- drags

namespace {

// The account files among the drag's items.
std::vector<FSSpec> DroppedComptes(CPDroppable& pane, PlatformDrag& drag) {
    std::vector<FSSpec> files;
    for (short item = 1, count = pane.GetDropItemsCount(&drag); item <= count; ++item) {
        uint32_t creator = 0, type = 0;
        FSSpec file;
        if (pane.GetDropFileTypes(&drag, item, &creator, &type) && type == kCompteFileType &&
            pane.GetDropFile(&drag, item, &file))
            files.push_back(file);
    }
    return files;
}

} // namespace

std::string VUVUserComptesListView::DraggedText(short line) {
    VUVUserComptesItem item;
    if (line < 1 || uint32_t(line) > mModule.GetItems().GetNumItems()) return {};
    mModule.GetItems().GetArrayItem(uint32_t(line), &item);
    if (!item.compteID) {
        if (uint32_t(line) == mModule.GetItems().GetNumItems()) {
            Str255 global = {0};
            CPString(kVUVUserComptesStrings, kVUVUserComptesGlobalIndex).GetString(global);
            return std::string(reinterpret_cast<const char*>(global + 1), global[0]);
        }
        return std::string(reinterpret_cast<const char*>(item.label + 1), item.label[0]);
    }
    VUVUserPreferences& group = mModule.GetUserPrefs();
    short position = 0;
    FSSpec file;
    if (!group.GetCompteIndex(item.compteID, &position) || !group.GetNthCompte(position, &file, false)) {
        CPBeep();
        return {};
    }
    return std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0]);
}

void VUVUserComptesListView::FillDragData(CPDragRef drag, short item, short row) {
    const std::string text = DraggedText(short(row + 1));
    if (drag && !text.empty()) AddDragData(drag, item, kTextFlavor, long(text.size()), text.data(), false);
}

bool VUVUserComptesListView::WriteDraggedLines(const std::vector<short>& rows, PlatformPasteboard& pasteboard) {
    std::string text;
    for (short row : rows) {
        const std::string one = DraggedText(short(row + 1));
        if (one.empty()) continue;
        if (!text.empty()) text += '\r';
        text += one;
    }
    if (text.empty()) return false;
    CPDesktopClipboard board(pasteboard);
    return board.Put(kTextFlavor, text.data(), uint32_t(text.size())) == 0;
}

void VUVUserComptesListView::SelectionDraggedToTrash() { mModule.DoUserRemoveComptes(true); }

bool VUVUserComptesListView::AcceptDrop(CPDragRef drag, short item) {
    if (!drag) return false;
    if (CPListWithHeaderView::AcceptDrop(drag, item)) return true;
    uint32_t creator = 0, type = 0;
    return GetDropFileTypes(drag, item, &creator, &type) && type == kCompteFileType;
}

bool VUVUserComptesListView::Drop(CPDragRef drag, short item, bool fromPane, bool fromWindow, bool copy) {
    if (CPListWithHeaderView::Drop(drag, item, fromPane, fromWindow, copy)) return true;
    uint32_t creator = 0, type = 0;
    FSSpec file;
    if (!drag || !GetDropFileTypes(drag, item, &creator, &type) || type != kCompteFileType ||
        !GetDropFile(drag, item, &file))
        return false;
    return mModule.AddCompteFiles({file});
}

bool VUVUserComptesListView::AcceptsForeignDrag(PlatformDragSession& session) {
    return !DroppedComptes(*this, session.Items()).empty();
}

bool VUVUserComptesListView::ForeignDrop(PlatformDragSession& session) {
    return mModule.AddCompteFiles(DroppedComptes(*this, session.Items()));
}

// ---------------------------------------------------------------- the corner button

namespace {

enum : short { kFontsMenuId = 250, kSizesMenuId = 251 };

} // namespace

VUVUserComptesDisplayView::VUVUserComptesDisplayView(VUVUserComptes& module, CPWindow* window, CPPane* parent,
                                                     uint32_t id, Rect frame, long resizing)
    : CPListWithHeaderDisplayView(module.GetListView(), window, parent, id, frame, resizing), mModule(module) {
    mModule.SetDisplayView(this);
}

VUVUserComptesDisplayView::~VUVUserComptesDisplayView() {
    if (mModule.GetDisplayView() == this) mModule.SetDisplayView(nullptr);
}

void VUVUserComptesDisplayView::BuildMenu(CPMenu& menu, std::vector<short>& columns) {
    columns.clear();
    VUVUserComptesHeader& header = mModule.GetHeader();
    for (short c = 1, n = header.GetNbOfColumns(); c <= n; ++c) {
        short id = 0;
        bool visible = false;
        Str255 title = {};
        header.GetColumn(c, &id, &visible, title);
        // The name is always shown and the old balance column never.
        if (id < 1 || title[0] == 0 || id == kVUVComptesColName || id == kVUVComptesColSolde) continue;
        menu.AddItem(title, true, visible, false);
        columns.push_back(id);
    }
    menu.AddSeparator(false);
    mTextMenus.AddTo(menu, mModule.GetTextFont(), mModule.GetTextSize());
    SetupHeaderMenuManager(menu, mModule.GetUserPrefs().GetUserColumns(), nullptr);
}

void VUVUserComptesDisplayView::HandleChoice(short k, short menuId, short item, const std::vector<short>& columns) {
    if (k <= 0) return;
    VUVUserComptesHeader& header = mModule.GetHeader();
    const short n = short(columns.size());
    if (k <= n) {
        const short index = header.IdToColumn(columns[size_t(k - 1)]);
        header.ShowColumn(index, !header.ColumnIsVisible(index));
        return;
    }
    if (k <= n + 3) {
        if (menuId == kFontsMenuId && mTextMenus.Fonts()) {
            Str255 name = {};
            mTextMenus.Fonts()->GetTextFont(item, name);
            mModule.SetTextFont(name);
        } else if (menuId == kSizesMenuId && mTextMenus.Sizes()) {
            mModule.SetTextSize(mTextMenus.Sizes()->GetTextSize(item));
        }
        return;
    }
    bool replaced = false;
    VUVUserPreferences& group = mModule.GetUserPrefs();
    if (HandleHeaderMenuChoice(header, group.GetUserColumns(), nullptr, short(k - n - 3), nullptr, &replaced,
                               group.GetEnumerationPos())) {
        if (replaced) header.ClearColumns();
        else header.CheckColumns();
    }
}

void VUVUserComptesDisplayView::ShowMenu() {
    CPMenu menu(false);
    std::vector<short> columns;
    BuildMenu(menu, columns);
    short menuId = 0, item = 0;
    const short chosen = menu.ChooseItem(1, *this, Point{GetHeight(), 0}, &menuId, &item);
    HandleChoice(chosen, menuId, item, columns);
}

bool VUVUserComptesDisplayView::ClickInside(CPGraphicEnv*, Point, short, short, short) {
    ShowMenu();
    return true;
}

bool VUVUserComptesDisplayView::HandleKeyDown(unsigned char character, short modifiers) {
    if (character != ' ' && character != 13 && character != 3) return CPListWithHeaderDisplayView::HandleKeyDown(character, modifiers);
    ShowMenu();
    return true;
}

bool VUVUserComptesDisplayView::GetHelp(Point, unsigned char* text, Rect* r) {
    CPString(kHelpTexts, kDisplayHelp).GetString(text);
    if (r) *r = Rect{0, 0, GetHeight(), GetWidth()};
    return true;
}

void VUVUserComptesDisplayView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    CPListWithHeaderDisplayView::DescribeAccessibility(info);
    info.role = PlatformAccessibleRole::PushButton;
    info.focusable = true;
    Str255 name = {0};
    CPString(kVUVUserComptesStrings, kVUVUserComptesColumnsNameIndex).GetString(name);
    info.name = PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
}

// ---------------------------------------------------------------- showing

VUVModule* VUVShowUserComptes(VUVUserPreferences& group) {
    return VUVShowUserModule(
        group.GetUserComptes(), [&] { return new VUVUserComptes(group, true); }, [](VUVUserComptes& module) { module.IUserComptes(nullptr); });
}
