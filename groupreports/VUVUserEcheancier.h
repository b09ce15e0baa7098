// The group's schedule: one month at a time, the notable coming events of every
// account ticked for it (large operations still planned or committed, and the days
// on which a balance crosses one of the account's alert thresholds). Open accounts
// compute their events themselves; a closed one is shown from the copy the group
// keeps of its last events. Changes only mark an account; its events are computed
// again once, at the next drawing. The schedule can also copy its events into the
// system calendar named after the group.
#pragma once

#include "mainwindow/VUVUserModule.h"
#include "records/UserCompte.h"
#include "core/CPCalendar.h"

#include <map>
#include <vector>

enum : uint32_t {
    kVUVEcheancierShowCommand = 2009,
    kVUVEcheancierPrevMonthCommand = 4300,
    kVUVEcheancierCurrentMonthCommand = 4301,
    kVUVEcheancierNextMonthCommand = 4302,
    kVUVEcheancierSynchronizeCommand = 4310,
    kVUVEcheancierSynchronizeAutoCommand = 4311,
};

enum : short {
    kVUVEcheancierModuleID = 1029,
    kVUVEcheancierTitleIndex = 16,
    kVUVEcheancierMenuID = 9029,
};

enum : VUVUserEcheancierType { kVUVEcheancierOperation = 1, kVUVEcheancierSeuil = 2 };

// An account's change mark.
struct VUVEcheancierCompteInfos {
    short compteID = 0;
    uint8_t changed = 0;
    uint8_t pad = 0;
};

class CPView;
class VUVUserEcheancierView;
class VUVUserCompteServices;

class VUVUserEcheancier : public VUVUserModule, public CPCalendar {
public:
    // A new calendar back end (the caller's, closed) of that title and id property.
    using CalendarMaker = CPCalendar* (*)(const unsigned char* title, const unsigned char* idProperty);

    explicit VUVUserEcheancier(VUVUserPreferences& group);
    // Synchronises first when the group asks for it.
    ~VUVUserEcheancier() override;

    // The group's schedule that has a window of its own; null when none.
    static VUVUserEcheancier* sFindOwnWindow(VUVUserPreferences& group);

    // The window given (a display), or a window of its own, titled and shown.
    void IUserEcheancier(CPWindow* window);

    void Reset() override;
    void Preload() override;
    void PreloadCompte(VUVUserCompteServices&) override {}
    void CompteOpened(VUVUserCompteServices& compte) override;
    void CompteClosed(VUVUserCompteServices& compte) override;

    // One account's events: from its open document, else from the group's copy, else,
    // with load or open, from the account opened for it.
    void AddCompte(short id, bool load, bool open, bool* asked = nullptr, bool* opened = nullptr);
    void UnLoadCompte(short id);
    void UpdateCompte(short id);
    void RemoveCompte(short id);
    void CompteChanged(short id);
    void CompteChanged(VUVUserCompteServices& compte);
    void CompteUpdated(short id);
    void CheckComptes();

    // The events in their order; a drawing writes the line positions back.
    const std::vector<VUVUserEcheancierItem>& GetItems() const { return mItems; }
    void SetItemPosition(size_t index, short position) { mItems.at(index).position = position; }
    // Grows with every change of the events.
    uint32_t GetRevision() const { return mRevision; }

    // Negative when a comes first.
    static int sSortItems(const VUVUserEcheancierItem& a, const VUVUserEcheancierItem& b);
    // The day an item is shown on: a planned operation whose day has passed is today's.
    static uint32_t sShownDate(const VUVUserEcheancierItem& item, uint32_t today);
    static void GetItemComment(const VUVUserEcheancierItem& item, unsigned char* text);
    // The account's name in the group's list; false when the list has no such account.
    bool GetCompteName(short id, unsigned char* name);

    void SetView(VUVUserEcheancierView* view) { mView = view; }
    VUVUserEcheancierView* GetView() const { return mView; }
    void UpdateWindowTitle();
    virtual void UpdateDateDisplay() { UpdateWindowTitle(); }
    // The title as UpdateWindowTitle gives it.
    void GetTitle(unsigned char* title);

    // Empties the calendar named after the group of what earlier runs wrote, then
    // writes one all-day event per item. Shows nothing.
    void DoUserSynchronize();
    void DoUserSwitchSynchronizeAuto();
    // The back end the synchronisation makes; null puts back the system's own.
    static void SetCalendarMaker(CalendarMaker maker);
    // The description of an item's event, as the synchronisation writes it.
    void GetItemDescription(const VUVUserEcheancierItem& item, unsigned char* text);

    uint32_t GetModuleType() override { return CPFourCC("eBud"); }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    short GetModuleMenuID() override { return kVUVEcheancierMenuID; }
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect rect) override;

private:
    void Listen(VUVUserCompteServices& compte, short id);
    void StopListening(short id);
    VUVEcheancierCompteInfos* FindMark(short id);
    void Redraw();

    std::vector<VUVUserEcheancierItem> mItems;
    std::vector<VUVEcheancierCompteInfos> mMarks;
    // The accounts listened to, by their broadcaster, and back.
    std::map<CPBroadcaster*, short> mListened;
    std::map<short, CPBroadcaster*> mListenedByID;
    VUVUserEcheancierView* mView = nullptr;
    CPView* mOwnView = nullptr;
    uint32_t mRevision = 0;
};
