// The register of open small-note windows: which document object each window
// annotates, so that the text a window reports as it goes reaches that document.
#include "account/VUVDocumentHooks.h"
#include "account/VUVSmallNoteHandler.h"
#include "app/VUV3Container.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "app/VUVContainerWindows.h"

#include <algorithm>

namespace {

// The note windows, as the main window's floor installed them.
bool NewNote(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title, Handle text,
                     const VUVSmallNoteInfos& infos, int32_t* reference) {
    const auto make = gDocumentHooks.container.newSmallNote;
    return make && make(supervisor, title, text, infos, reference);
}
bool SelectNote(int32_t reference) {
    const auto select = gDocumentHooks.container.selectSmallNote;
    return select && select(reference);
}
void CloseNote(int32_t reference) {
    if (const auto close = gDocumentHooks.container.closeSmallNote) close(reference);
}
void KillNote(int32_t reference) {
    if (const auto kill = gDocumentHooks.container.killSmallNote) kill(reference);
}
bool NoteIsOpen(int32_t reference) {
    const auto open = gDocumentHooks.container.smallNoteIsOpen;
    return open && open(reference);
}

bool Same(const SmallNoteItem& item, VUVSmallNoteHandler* handler, uint32_t kind, int32_t id, int32_t subId) {
    return item.handler == handler && item.kind == kind && item.id == id && item.subId == subId;
}

} // namespace

bool VUV3Container::NewSmallNote(VUVSmallNoteHandler* handler, uint32_t kind, uint32_t key1, uint32_t key2,
                                 short noteId, const unsigned char* title, Handle text,
                                 const VUVSmallNoteInfos* infos, int32_t* reference) {
    if (!handler) return false;
    SmallNoteItem item;
    item.handler = handler;
    item.kind = kind;
    item.id = int32_t(key1);
    item.subId = int32_t(key2);
    item.value = noteId;
    int32_t open = 0;
    if (FindSmallNote(item, &open)) {
        SelectNote(open);
        if (reference) *reference = open;
        return true;
    }
    CPPlateformWindowOwnerSupervisor* supervisor = GetWindowOwnerSupervisor();
    if (!supervisor) return false;
    if (!NewNote(*supervisor, title, text, infos ? *infos : VUVSmallNoteInfos(), &item.reference))
        return false;
    mSmallNotes.push_back(item);
    if (reference) *reference = item.reference;
    return true;
}

bool VUV3Container::FindSmallNote(const SmallNoteItem& item, int32_t* reference) const {
    for (const SmallNoteItem& open : mSmallNotes)
        if (Same(open, item.handler, item.kind, item.id, item.subId)) {
            if (reference) *reference = open.reference;
            return true;
        }
    return false;
}

void VUV3Container::SmallNoteClosed(int32_t reference, CPText& text, const VUVSmallNoteInfos& infos) {
    auto it = std::find_if(mSmallNotes.begin(), mSmallNotes.end(),
                           [&](const SmallNoteItem& i) { return i.reference == reference; });
    if (it == mSmallNotes.end()) return;
    const SmallNoteItem item = *it;
    // A note saved while it stays open (its save command) keeps its entry.
    if (!NoteIsOpen(reference)) mSmallNotes.erase(it);
    VUVSmallNoteInfos placement = infos;
    try {
        item.handler->SetNote(item.kind, item.id, item.subId, text, placement);
    } catch (...) {
        // The top of a user action: every failure is told, memory exhausted by its own alert.
        CPReportCurrentException();
    }
}

void VUV3Container::SmallNoteDeleted(int32_t reference) {
    auto it = std::find_if(mSmallNotes.begin(), mSmallNotes.end(),
                           [&](const SmallNoteItem& i) { return i.reference == reference; });
    if (it == mSmallNotes.end()) return;
    const SmallNoteItem item = *it;
    mSmallNotes.erase(it);
    try {
        item.handler->ClearNote(item.kind, item.id, item.subId);
    } catch (...) {
        // The top of a user action: every failure is told, memory exhausted by its own alert.
        CPReportCurrentException();
    }
}

void VUV3Container::CloseSmallNote(VUVSmallNoteHandler* handler, uint32_t kind, uint32_t key1,
                                   uint32_t key2) {
    auto it = std::find_if(mSmallNotes.begin(), mSmallNotes.end(), [&](const SmallNoteItem& i) {
        return Same(i, handler, kind, int32_t(key1), int32_t(key2));
    });
    if (it == mSmallNotes.end()) return;
    const int32_t reference = it->reference;
    mSmallNotes.erase(it);
    CloseNote(reference);
}

void VUV3Container::KillSmallNote(VUVSmallNoteHandler* handler, uint32_t kind, uint32_t key1, uint32_t key2) {
    auto it = std::find_if(mSmallNotes.begin(), mSmallNotes.end(), [&](const SmallNoteItem& i) {
        return Same(i, handler, kind, int32_t(key1), int32_t(key2));
    });
    if (it == mSmallNotes.end()) return;
    const int32_t reference = it->reference;
    mSmallNotes.erase(it);
    KillNote(reference);
}

namespace {

// Closes the windows of the matching notes while their items are registered, so each
// stores its text; items whose window did not report are dropped afterwards.
template <class Match> void CloseMatching(std::vector<SmallNoteItem>& notes, Match match) {
    std::vector<int32_t> references;
    for (const SmallNoteItem& item : notes)
        if (match(item)) references.push_back(item.reference);
    for (int32_t reference : references)
        CloseNote(reference);
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [&](const SmallNoteItem& item) {
                                   return std::find(references.begin(), references.end(), item.reference) !=
                                          references.end();
                               }),
                notes.end());
}

} // namespace

void VUV3Container::CloseSmallNotes(VUVSmallNoteHandler* handler) {
    if (!handler) return;
    CloseMatching(mSmallNotes, [&](const SmallNoteItem& item) { return item.handler == handler; });
}

void VUV3Container::CloseSmallNotes(VUVSmallNoteHandler* handler, uint32_t kind) {
    if (!handler) return;
    CloseMatching(mSmallNotes,
                  [&](const SmallNoteItem& item) { return item.handler == handler && item.kind == kind; });
}

bool VUV3Container::StoreSmallNote(VUVSmallNoteHandler* handler, uint32_t kind, uint32_t key1, uint32_t key2) {
    const auto match = [&](const SmallNoteItem& item) { return Same(item, handler, kind, int32_t(key1), int32_t(key2)); };
    if (!handler || std::none_of(mSmallNotes.begin(), mSmallNotes.end(), match)) return false;
    CloseMatching(mSmallNotes, match);
    return true;
}

void VUV3Container::KillAllSmallNotes() {
    std::vector<SmallNoteItem> left;
    left.swap(mSmallNotes);
    for (const SmallNoteItem& item : left)
        KillNote(item.reference);
}
