#include "groupreports/VUVUserEcheancier.h"

#include "contacts/VUVCalendarBackEnds.h"
#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserCompteServices.h"
#include "group/VUVUserSets.h"
#include "groupreports/VUVUserEcheancierView.h"
#include "mainwindow/VUVPrint.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Schedules.h"
#include "records/VUVCompteMessages.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kDay = 86400;
constexpr short kModuleTitleStrings = 360;
constexpr unsigned char kIDProperty[] = "\x07X-KMBID";

VUVUserEcheancier::CalendarMaker sMaker = nullptr;
std::vector<VUVUserEcheancier*> sInstances;

int32_t DayOf(uint32_t date) { return int32_t(date / kDay); }

// UTF-8 text to Mac Roman bytes.
std::string Mac(const char* utf8) {
    std::string out;
    PlatformUTF8ToMacRoman(utf8, out);
    return out;
}

std::string FromPascal(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

// At most 255 bytes; what goes beyond is cut off.
void ToPascal(const std::string& text, unsigned char* out) {
    out[0] = static_cast<unsigned char>(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}

} // namespace

VUVUserEcheancier::VUVUserEcheancier(VUVUserPreferences& group)
    : VUVUserModule(group, kModuleEcheancier, kVUVEcheancierModuleID) {
    sInstances.push_back(this);
}

VUVUserEcheancier* VUVUserEcheancier::sFindOwnWindow(VUVUserPreferences& group) {
    for (VUVUserEcheancier* module : sInstances)
        if (&module->GetUserPrefs() == &group && module->OwnsWindow() && module->GetWindow()) return module;
    return nullptr;
}

VUVUserEcheancier::~VUVUserEcheancier() {
    std::erase(sInstances, this);
    VUVUserEcheancierPrefs prefs;
    GetUserPrefs().GetPrefs(&prefs);
    // Never stops the closing: the run swallows its own failures.
    if (prefs.synchronize) {
        try {
            DoUserSynchronize();
        } catch (...) {
            // A destructor passes nothing on; the calendar is brought up to date at the
            // next synchronisation.
        }
    }
    if (mOwnView) {
        CPView* view = mOwnView;
        mOwnView = nullptr;
        view->DetachFromParent();
        delete view;
    }
    mView = nullptr;
    while (!mListenedByID.empty()) StopListening(mListenedByID.begin()->first);
}

void VUVUserEcheancier::IUserEcheancier(CPWindow* window) {
    IModule(window);
    IUserModule();
    if (OwnsWindow() && GetWindow()) {
        Rect frame{};
        GetWindow()->GetContainerFrame(&frame);
        mOwnView = new VUVUserEcheancierView(*this, GetWindow(), nullptr, 1, 0, 0, frame.right - frame.left,
                                             frame.bottom - frame.top, 2 | 16);
        UpdateWindowTitle();
        GetWindow()->LoadPosition();
        GetWindow()->Show();
        // The keys go to the month from the start.
        if (PlatformWindow* shown = GetWindow()->GetCocoaWindow())
            if (PlatformView* month = mOwnView->GetCocoaView()) shown->MakeFirstResponder(month);
    }
}

// ---------------------------------------------------------------- loading

void VUVUserEcheancier::Reset() {
    VUVUserModule::Reset();
    mItems.clear();
    mMarks.clear();
    ++mRevision;
    Redraw();
}

void VUVUserEcheancier::Preload() {
    mItems.clear();
    mMarks.clear();
    ++mRevision;
    bool asked = false, opened = false;
    VUVUserPreferences& group = GetUserPrefs();
    for (const short position : GetComptesPositions()) {
        short id = 0;
        if (!group.GetNthCompte(position, &id)) continue;
        AddCompte(id, !asked, opened, &asked, &opened);
    }
    BroadcastMessage(kVUVUserModuleMessage, kVUVUserModulePreloaded, nullptr);
    Redraw();
}

void VUVUserEcheancier::AddCompte(short id, bool load, bool open, bool* asked, bool* opened) {
    VUVUserPreferences& group = GetUserPrefs();
    std::vector<VUVUserEcheancierItem> events;
    VUVUserCompteServices* compte = nullptr;
    short position = 0;
    const bool listed = group.GetCompteIndex(id, &position);
    if (listed && group.GetNthCompte(position, &compte, false) && compte && !compte->IsBeingClosed()) {
        CPArray_T<VUVUserEcheancierItem> computed;
        compte->GetEcheancierEvents(computed);
        for (uint32_t n = 1; n <= computed.GetNumItems(); ++n) {
            VUVUserEcheancierItem item;
            computed.GetArrayItem(n, item);
            events.push_back(item);
        }
    } else {
        compte = nullptr;
        bool cached = false;
        if (VUVUserComptesEventsSet* set = group.GetComptesEvents()) {
            try {
                VUVUserEcheancierHeader header;
                CPArray_T<VUVUserEcheancierItem> items;
                if (set->ResourceExists(id) && set->ReadResource(id, header, items) && header.version == 1) {
                    cached = true;
                    for (uint32_t n = 1; n <= items.GetNumItems(); ++n) {
                        VUVUserEcheancierItem item;
                        items.GetArrayItem(n, item);
                        events.push_back(item);
                    }
                }
            } catch (...) {
                // A kept list that cannot be read is as none kept: the account's events
                // are computed again below.
                cached = false;
                events.clear();
            }
        }
        if (!cached && listed) {
            if (load) {
                if (asked) *asked = true;
                if (opened) *opened = true;
            }
            if (load || open) {
                compte = group.OpenCompte(position, false, false);
                if (compte) {
                    CPArray_T<VUVUserEcheancierItem> computed;
                    compte->GetEcheancierEvents(computed);
                    for (uint32_t n = 1; n <= computed.GetNumItems(); ++n) {
                        VUVUserEcheancierItem item;
                        computed.GetArrayItem(n, item);
                        events.push_back(item);
                    }
                }
            }
        }
    }
    if (compte) Listen(*compte, id);
    // Sorted apart, then merged: each item lands at its sorted place, after its equals.
    const auto before = [](const VUVUserEcheancierItem& a, const VUVUserEcheancierItem& b) {
        return sSortItems(a, b) < 0;
    };
    for (VUVUserEcheancierItem& item : events) item.compteID = id;
    std::stable_sort(events.begin(), events.end(), before);
    std::vector<VUVUserEcheancierItem> merged;
    merged.reserve(mItems.size() + events.size());
    std::merge(mItems.begin(), mItems.end(), events.begin(), events.end(), std::back_inserter(merged), before);
    mItems.swap(merged);
    ++mRevision;
    CompteUpdated(id);
    Redraw();
}

void VUVUserEcheancier::UnLoadCompte(short id) {
    std::erase_if(mItems, [id](const VUVUserEcheancierItem& item) { return item.compteID == id; });
    ++mRevision;
}

void VUVUserEcheancier::UpdateCompte(short id) {
    UnLoadCompte(id);
    AddCompte(id, false, false);
}

void VUVUserEcheancier::RemoveCompte(short id) {
    StopListening(id);
    UnLoadCompte(id);
    std::erase_if(mMarks, [id](const VUVEcheancierCompteInfos& mark) { return mark.compteID == id; });
    Redraw();
}

VUVEcheancierCompteInfos* VUVUserEcheancier::FindMark(short id) {
    for (VUVEcheancierCompteInfos& mark : mMarks)
        if (mark.compteID == id) return &mark;
    return nullptr;
}

void VUVUserEcheancier::CompteChanged(short id) {
    VUVEcheancierCompteInfos* mark = FindMark(id);
    if (!mark) {
        mMarks.push_back(VUVEcheancierCompteInfos{id, 0, 0});
        mark = &mMarks.back();
    }
    mark->changed = 1;
}

void VUVUserEcheancier::CompteChanged(VUVUserCompteServices& compte) {
    short id = 0;
    if (GetUserPrefs().GetCompteID(compte, &id)) CompteChanged(id);
}

void VUVUserEcheancier::CompteUpdated(short id) {
    if (VUVEcheancierCompteInfos* mark = FindMark(id)) mark->changed = 0;
}

void VUVUserEcheancier::CheckComptes() {
    std::vector<short> changed;
    for (VUVEcheancierCompteInfos& mark : mMarks)
        if (mark.changed) {
            mark.changed = 0;
            changed.push_back(mark.compteID);
        }
    for (short id : changed) UpdateCompte(id);
}

void VUVUserEcheancier::CompteOpened(VUVUserCompteServices& compte) {
    VUVUserModule::CompteOpened(compte);
    CompteChanged(compte);
    Redraw();
}

void VUVUserEcheancier::CompteClosed(VUVUserCompteServices& compte) {
    CPBroadcaster* sender = &compte.GetCompteBroadcaster();
    if (auto it = mListened.find(sender); it != mListened.end()) StopListening(it->second);
    VUVUserModule::CompteClosed(compte);
}

void VUVUserEcheancier::Listen(VUVUserCompteServices& compte, short id) {
    CPBroadcaster* sender = &compte.GetCompteBroadcaster();
    if (auto it = mListenedByID.find(id); it != mListenedByID.end()) {
        if (it->second == sender) return;
        StopListening(id);
    }
    sender->AddListener(this, true);
    mListened[sender] = id;
    mListenedByID[id] = sender;
}

void VUVUserEcheancier::StopListening(short id) {
    const auto it = mListenedByID.find(id);
    if (it == mListenedByID.end()) return;
    CPBroadcaster* sender = it->second;
    // A broadcaster that went has dropped the link itself.
    if (std::find(mBroadcasters.begin(), mBroadcasters.end(), sender) != mBroadcasters.end())
        sender->RemoveListener(this);
    mListened.erase(sender);
    mListenedByID.erase(it);
}

void VUVUserEcheancier::Redraw() {
    if (mView) mView->Refresh();
}

// ---------------------------------------------------------------- items

int VUVUserEcheancier::sSortItems(const VUVUserEcheancierItem& a, const VUVUserEcheancierItem& b) {
    const bool seuilA = a.type == kVUVEcheancierSeuil, seuilB = b.type == kVUVEcheancierSeuil;
    if (seuilA != seuilB) return seuilA ? -1 : 1;
    if (a.type != b.type) return a.type < b.type ? -1 : 1;
    if (a.date != b.date) return a.date < b.date ? -1 : 1;
    const double ma = std::fabs(a.montant), mb = std::fabs(b.montant);
    if (ma != mb) return ma > mb ? -1 : 1;
    if (a.compteID != b.compteID) return a.compteID < b.compteID ? -1 : 1;
    if (a.dataID != b.dataID) return a.dataID < b.dataID ? -1 : 1;
    return 0;
}

uint32_t VUVUserEcheancier::sShownDate(const VUVUserEcheancierItem& item, uint32_t today) {
    if (item.type == kVUVEcheancierOperation && item.status == 0 && DayOf(item.date) < DayOf(today)) return today;
    return item.date;
}

void VUVUserEcheancier::GetItemComment(const VUVUserEcheancierItem& item, unsigned char* text) {
    text[0] = 0;
    const char* comment = nullptr;
    if (item.type == kVUVEcheancierSeuil) {
        if (item.extra > 0 && item.status == 0) comment = "Le solde final a dépassé le seuil positif";
        else if (item.extra > 0 && item.status == 1) comment = "Le solde réel a dépassé le seuil positif";
        else if (item.extra < 0 && item.status == 0) comment = "Le solde final a dépassé le seuil négatif";
        else if (item.extra < 0 && item.status == 1) comment = "Le solde réel a dépassé le seuil négatif";
    } else if (item.type == kVUVEcheancierOperation) {
        if (item.status == 1) comment = item.montant >= 0 ? "Recette engagée" : "Dépense engagée";
        else if (item.status == 0 && DayOf(item.date) < DayOf(CPGetDate()))
            comment = "Opération prévue avec date de règlement passée";
        else if (item.status == 0) comment = item.montant >= 0 ? "Recette prévue" : "Dépense prévue";
    }
    if (comment) ToPascal(Mac(comment), text);
}

bool VUVUserEcheancier::GetCompteName(short id, unsigned char* name) {
    name[0] = 0;
    VUVUserComptesSet* comptes = GetUserPrefs().GetComptes();
    if (!comptes || !comptes->ResourceExists(id)) return false;
    comptes->GetResourceName(id, name);
    return true;
}

// ---------------------------------------------------------------- title

void VUVUserEcheancier::GetTitle(unsigned char* title) {
    title[0] = 0;
    CPString(kModuleTitleStrings, kVUVEcheancierTitleIndex).GetString(title);
    unsigned char name[256] = {0};
    GetUserPrefs().GetName(name);
    CPStrInsertName(title, 1, name);
    if (!mView) return;
    const uint32_t date = mView->GetDate();
    unsigned char month[256] = {0};
    CPGetMonthName(CPGetMonth(date), month);
    ToPascal(FromPascal(title) + " - " + FromPascal(month) + " " + std::to_string(CPGetYear(date)), title);
}

void VUVUserEcheancier::UpdateWindowTitle() {
    if (!GetWindow() || !OwnsWindow()) return;
    unsigned char title[256] = {0};
    GetTitle(title);
    GetWindow()->SetName(title);
}

// ---------------------------------------------------------------- synchronisation

void VUVUserEcheancier::SetCalendarMaker(CalendarMaker maker) { sMaker = maker; }

void VUVUserEcheancier::GetItemDescription(const VUVUserEcheancierItem& item, unsigned char* text) {
    VUVUserPreferences& group = GetUserPrefs();
    std::string out;
    unsigned char name[256] = {0};
    if (GetCompteName(item.compteID, name)) out += Mac("Compte : ") + FromPascal(name) + "\r";
    if (item.type == kVUVEcheancierOperation) out += Mac("Libellé : ") + FromPascal(item.libelle) + "\r";
    out += Mac(item.type == kVUVEcheancierSeuil ? "Solde : " : "Montant : ");
    unsigned char number[256] = {0};
    MacNumToStr(item.montant, number, group.GetDecimals(), group.GetThousands());
    out += FromPascal(number) + "\r\r";
    unsigned char comment[256] = {0};
    GetItemComment(item, comment);
    out += FromPascal(comment) + ".\r";
    ToPascal(out, text);
}

void VUVUserEcheancier::DoUserSynchronize() {
    unsigned char title[256] = {0};
    GetUserPrefs().GetName(title);
    std::unique_ptr<CPCalendar> calendar((sMaker ? sMaker : &VUVMakeCalendar)(title, kIDProperty));
    if (!calendar || !calendar->Open(nullptr, nullptr)) return;
    // What earlier runs wrote carries the program's id: it goes whatever its date, and
    // what the user put in that calendar stays. From the last so that positions hold.
    for (unsigned long n = calendar->GetNbOfEvents(); n >= 1; --n) {
        CPCalendarEvent* raw = nullptr;
        if (!calendar->GetNthEvent(n, &raw) || !raw) continue;
        std::unique_ptr<CPCalendarEvent> event(raw);
        unsigned char id[256] = {0};
        event->GetID(id);
        event.reset();
        if (id[0]) calendar->DeleteEvent(n);
    }
    const uint32_t today = CPGetDate();
    for (const VUVUserEcheancierItem& shown : mItems) {
        VUVUserEcheancierItem item = shown;
        item.date = sShownDate(item, today);
        CPCalendarEvent* raw = nullptr;
        if (!calendar->AddEvent(&raw) || !raw) continue;
        std::unique_ptr<CPCalendarEvent> event(raw);
        unsigned char description[256] = {0};
        GetItemDescription(shown, description);
        event->SetDate(item.date);
        event->SetSummary(item.libelle);
        event->SetComment(description);
        event->Flush();
    }
    calendar->Close();
}

void VUVUserEcheancier::DoUserSwitchSynchronizeAuto() {
    VUVUserEcheancierPrefs prefs;
    GetUserPrefs().GetPrefs(&prefs);
    prefs.synchronize = prefs.synchronize ? 0 : 1;
    GetUserPrefs().SetPrefs(prefs);
}

// ---------------------------------------------------------------- messages and commands

void VUVUserEcheancier::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVUserMessage && sender == static_cast<CPBroadcaster*>(&GetUserPrefs())) {
        if (code == kVUVUserCompteClosing) {
            Redraw();
        } else if (code == kVUVUserModuleChecked && data) {
            const auto* check = static_cast<const VUVUserModuleCheck*>(data);
            short id = 0;
            if (check->module == kModuleEcheancier && GetUserPrefs().GetNthCompte(check->position, &id)) {
                if (check->value)
                    AddCompte(id, false, false);
                else
                    RemoveCompte(id);
            }
        }
    } else if (broadcastClass == kVUVCompteMessage) {
        const auto it = mListened.find(sender);
        if (it != mListened.end()) {
            switch (code) {
            case kVUVCompteOperationAdded:
            case kVUVCompteOperationModified:
            case kVUVCompteOperationDeleted:
                CompteChanged(it->second);
                Redraw();
                break;
            case kVUVCompteEcheancierChanged:
                CompteChanged(it->second);
                Redraw();
                break;
            default:
                break;
            }
        }
    }
    VUVUserModule::ListenTo(sender, broadcastClass, code, data);
}

bool VUVUserEcheancier::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kVUVEcheancierSynchronizeCommand || command == kVUVEcheancierSynchronizeAutoCommand) {
        *enabled = true;
        if (checked) {
            VUVUserEcheancierPrefs prefs;
            GetUserPrefs().GetPrefs(&prefs);
            *checked = command == kVUVEcheancierSynchronizeAutoCommand && prefs.synchronize;
        }
        return true;
    }
    if (mView && mView->GetCommandState(command, enabled, checked)) return true;
    return VUVUserModule::GetCommandState(command, enabled, checked);
}

bool VUVUserEcheancier::DoCommand(uint32_t command) {
    if (command == kVUVEcheancierSynchronizeCommand) {
        DoUserSynchronize();
        return true;
    }
    if (command == kVUVEcheancierSynchronizeAutoCommand) {
        DoUserSwitchSynchronizeAuto();
        BroadcastMessage(CPFourCC("CMDN"), 1, nullptr);
        return true;
    }
    if (mView && mView->DoCommand(command)) return true;
    return VUVUserModule::DoCommand(command);
}

// ---------------------------------------------------------------- printing

void VUVUserEcheancier::Paginate(Rect, short* across, short* down, bool* acrossFirst) {
    if (across) *across = 1;
    if (down) *down = 1;
    if (acrossFirst) *acrossFirst = false;
}

void VUVUserEcheancier::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) {
    Rect header{}, footer{};
    VUVGetDefaultHeaderRect(rect, &header);
    VUVGetDefaultFooterRect(rect, &footer);
    unsigned char title[256] = {0};
    if (GetWindow()) GetWindow()->GetName(title);
    if (!title[0]) GetTitle(title);
    if (mView) {
        const Rect content = VUVGetDefaultContentRect(rect);
        mView->DrawContents(env, content, content);
    }
    VUVPrintDefaultHeader(doc, page, env, header, title, nullptr);
    VUVPrintDefaultFooter(doc, page, env, footer);
}
