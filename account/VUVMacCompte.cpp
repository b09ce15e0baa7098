#include "account/VUVMacCompte.h"
#include "account/VUV3Compte.h"
#include "account/VUV3CompteReader.h"

#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "records/VUVCompteSettingsSets.h"
#include "platform/Files.h"

#include <cstdio>
#include <cstring>

unsigned char* VUVVirementEventName(char letter, uint32_t key, unsigned char* name) {
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%c%lu", letter, static_cast<unsigned long>(key));
    name[0] = static_cast<unsigned char>(length);
    std::memcpy(name + 1, text, size_t(length));
    return name;
}

unsigned char* VUVMacCompte::GetName(unsigned char* name) {
    std::memcpy(name, mFile.name, mFile.name[0] + 1u);
    return name;
}

void VUVMacCompte::SavePreferences() {
    const uint32_t session = mStore.OpenResourceSet(CPFourCC("vers"));
    try {
        if (mStore.ResourceExists(session, 2)) mStore.RemoveResource(session, 2);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        mStore.CloseResourceSet(session);
        throw;
    }
    mStore.CloseResourceSet(session);
    VUVCompte::SavePreferences();
}

bool VUVMacCompte::ReadReportValues(const FSSpec& file, MontantSet* values) {
    bool found = false;
    CPTryAction([&] {
        if (VUVCompte::ReadReportValues(file, values)) {
            found = true;
            return;
        }
        PlatformFInfo info;
        if (PlatformGetFInfo(file, &info) != 0 || info.fdType != kVUV3CompteType) return;
        VUV3CompteReader reader(file);
        MontantSet report, sums;
        reader.GetReportValues(&report);
        reader.GetSumValues(&sums);
        *values = report + sums;
        found = true;
    });
    return found;
}

// ---- notes pages

void VUVMacCompte::GetNote(short id, unsigned char* name, CPText& text) {
    name[0] = 0;
    text.Clear();
    CPResourceSet* texts = GetCompteNotesText();
    if (!texts || !texts->ResourceExists(id)) return;
    texts->GetResourceName(id, name);
    texts->ReadResource(id, text.text);
    if (CPResourceSet* styles = GetCompteNotesStyle()) styles->ReadResource(id, text.style);
    // Readers of a page expect both handles, even when a record was missing.
    if (!text.text) text.text = CPNewHandle();
    if (!text.style) text.style = CPNewHandle();
}

bool VUVMacCompte::SetNote(short id, const unsigned char* name, const CPText& text) {
    CPResourceSet* texts = GetCompteNotesText();
    CPResourceSet* styles = GetCompteNotesStyle();
    bool stored = true;
    // A page without a text handle goes; an emptied page stays, empty, under its name.
    if (!text.text) {
        if (texts->ResourceExists(id)) texts->RemoveResource(id);
    } else {
        stored = texts->WriteResource(id, name, text.text);
    }
    if (text.style && CPGetHandleSize(text.style) > 0)
        stored = styles->WriteResource(id, name, text.style) && stored;
    else if (styles->ResourceExists(id))
        styles->RemoveResource(id);
    return stored;
}

void VUVMacCompte::DeleteNote(short id) {
    for (CPResourceSet* set : {static_cast<CPResourceSet*>(GetCompteNotesText()),
                               static_cast<CPResourceSet*>(GetCompteNotesStyle())})
        if (set && set->ResourceExists(id)) set->RemoveResource(id);
}

namespace {

// The target account's events, over its resource fork for the length of one posting.
// The fork is closed on the way out in every case; closing it makes the change durable.
class EventsOfCompte {
public:
    explicit EventsOfCompte(const FSSpec& file) : mStream(file) {
        mStore.SetResRefnum(mStream.OpenResources(kCPReadWriteAccess));
        mSet = std::make_unique<VUVCompteEventsSet>(mStore);
    }
    ~EventsOfCompte() {
        mSet.reset();
        try {
            mStream.CloseResources();
        } catch (...) {
            // A destructor passes nothing on: a failure to close here is dropped.
        }
    }
    // The normal end: a failing close is the caller's to hear about.
    void Close() {
        mSet.reset();
        mStream.CloseResources();
    }

    // The id of the record with that letter and key, 0 when none.
    short Find(char letter, uint32_t key) {
        Str255 name;
        VUVVirementEventName(letter, key, name);
        return mSet->ResourceExists(name) ? mSet->GetResourceID(name) : 0;
    }
    void Add(char letter, uint32_t key, const void* data, uint32_t size) {
        Str255 name;
        VUVVirementEventName(letter, key, name);
        mSet->AddResource(mSet->GetUniqueID(), name, data, size, nullptr);
    }
    void Replace(short id, const void* data, uint32_t size) { mSet->SetResource(id, data, size); }
    void Rename(short id, char letter, uint32_t key) {
        Str255 name;
        VUVVirementEventName(letter, key, name);
        mSet->SetResourceName(id, name);
    }

private:
    CMacFileStream mStream;
    MacResourceStorage mStore;
    std::unique_ptr<VUVCompteEventsSet> mSet;
};

struct Event {
    CPHandleStream stream;
    const void* Data() const { return *static_cast<char**>(stream); }
    uint32_t Size() { return uint32_t(stream.GetLength()); }
};

// Files a transfer's event under its key, as a creation ('A') or a change ('M'). An event
// not applied yet takes the new content: a creation stays a creation, and a change
// becomes a creation when a creation comes.
void FileEvent(const FSSpec& file, uint32_t key, Event& event, char kind) {
    EventsOfCompte events(file);
    if (short id = events.Find('M', key)) {
        events.Replace(id, event.Data(), event.Size());
        if (kind == 'A') events.Rename(id, 'A', key);
    } else if (short id = events.Find('A', key)) {
        events.Replace(id, event.Data(), event.Size());
    } else {
        events.Add(kind, key, event.Data(), event.Size());
    }
    events.Close();
}

} // namespace

void VUVMacCompte::PostVirementCreateEventToCompte(const FSSpec& file, int32_t opId, const Operation& op,
                                                   bool reverse) {
    Operation copy = op;
    Event event;
    if (ConvertVirementToEvent(opId, copy, reverse, event.stream)) FileEvent(file, op.virementKey, event, 'A');
}

void VUVMacCompte::PostVirementUpdateEventToCompte(const FSSpec& file, int32_t opId, const Operation& op,
                                                   bool reverse) {
    Operation copy = op;
    Event event;
    if (ConvertVirementToEvent(opId, copy, reverse, event.stream)) FileEvent(file, op.virementKey, event, 'M');
}

void VUVMacCompte::PostVirementConvertEventToCompte(const FSSpec& file, const Operation& op, bool) {
    EventsOfCompte events(file);
    if (!events.Find('C', op.virementKey)) events.Add('C', op.virementKey, nullptr, 0);
    events.Close();
}

void VUVMacCompte::PostVirementKillEventToCompte(const FSSpec& file, const Operation& op) {
    EventsOfCompte events(file);
    const uint32_t key = op.virementKey;
    short id = events.Find('M', key);
    if (!id) id = events.Find('A', key);
    if (id)
        events.Rename(id, 'D', key);
    else
        events.Add('D', key, nullptr, 0);
    events.Close();
}
