#include "group/VUVUserSets.h"

#include "core/CPColors.h"
#include "core/CPDevise.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVCompteSettingsSets.h"
#include "records/VUVEntryEditors.h"
#include "platform/ColourPicker.h"
#include "records/VUVRecordHooks.h"

#include <cstring>
#include <vector>

namespace {

template <class F> void ForEachPart(void* data, uint32_t size, F convert) {
    if (size < sizeof(VUVUserEcheancierHeader)) return;
    auto* bytes = static_cast<unsigned char*>(data);
    VUVUserEcheancierHeader header;
    std::memcpy(&header, bytes, sizeof header);
    convert(header);
    std::memcpy(bytes, &header, sizeof header);
    for (uint32_t at = sizeof header; at + sizeof(VUVUserEcheancierItem) <= size; at += sizeof(VUVUserEcheancierItem)) {
        VUVUserEcheancierItem item;
        std::memcpy(&item, bytes + at, sizeof item);
        convert(item);
        std::memcpy(bytes + at, &item, sizeof item);
    }
}

} // namespace

void VUVUserComptesEventsSet::EncodeResource(short, void* data, uint32_t size, const CPDataEncoding& encoding) {
    ForEachPart(data, size, [&](auto& part) { part.Encode(encoding); });
}

void VUVUserComptesEventsSet::DecodeResource(short, void* data, uint32_t size, const CPDataEncoding& encoding) {
    ForEachPart(data, size, [&](auto& part) { part.Decode(encoding); });
}

void VUVUserComptesEventsSet::WriteResource(short id, const unsigned char* name,
                                            const VUVUserEcheancierHeader& header,
                                            const CPArray_T<VUVUserEcheancierItem>& items) {
    const uint32_t count = items.GetNumItems();
    std::vector<unsigned char> data(sizeof header + count * sizeof(VUVUserEcheancierItem));
    std::memcpy(data.data(), &header, sizeof header);
    for (uint32_t n = 1; n <= count; ++n) {
        VUVUserEcheancierItem item;
        items.GetArrayItem(n, item);
        std::memcpy(data.data() + sizeof header + (n - 1) * sizeof item, &item, sizeof item);
    }
    Str255 copy;
    CPStrCopy(name, copy);
    if (ResourceExists(id)) {
        SetResource(id, data.data(), uint32_t(data.size()));
        SetResourceName(id, copy);
    } else {
        AddResource(id, copy, data.data(), uint32_t(data.size()), nullptr);
    }
}

bool VUVUserComptesEventsSet::ReadResource(short id, VUVUserEcheancierHeader& header,
                                           CPArray_T<VUVUserEcheancierItem>& items) {
    Handle data = nullptr;
    if (!CPResourceSet::ReadResource(id, data)) return false;
    const size_t size = PlatformGetHandleSize(data);
    const bool whole = size >= sizeof header && (size - sizeof header) % sizeof(VUVUserEcheancierItem) == 0;
    if (whole) {
        std::memcpy(&header, *data, sizeof header);
        items.Clear();
        for (size_t at = sizeof header; at < size; at += sizeof(VUVUserEcheancierItem)) {
            VUVUserEcheancierItem item;
            std::memcpy(&item, *data + at, sizeof item);
            items.AddItem(item);
        }
    }
    PlatformDisposeHandle(data);
    return whole;
}

// ---- currencies

namespace {

bool IsLegacyEuro(const unsigned char* code) {
    char c[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && i < code[0]; ++i) c[i] = char(code[i + 1]);
    return CPIsDeviseZoneEuro(CPFourCC(c[0], c[1], c[2], c[3]), nullptr);
}

enum : short { kDevisesStrings = 426, kOpenIndex = 40, kCloseIndex = 41, kEuroIndex = 42, kReferenceIndex = 43 };

} // namespace

unsigned char* VUVDevisesCustomResourceSet::GetResourceName(short id, unsigned char* name) {
    Str255 code;
    mParent->GetResourceName(id, code);
    Devise devise;
    mParent->GetResource(id, &devise, sizeof devise);
    Str255 monnaie;
    CPStrCopy(devise.monnaie, monnaie, sizeof(Monnaie) - 1);
    CPStrCopy(code, name);
    CPStrConcat(name, CPString{kDevisesStrings, kOpenIndex});
    CPStrConcat(name, monnaie);
    CPStrConcat(name, CPString{kDevisesStrings, kCloseIndex});
    if (IsLegacyEuro(code)) CPStrConcat(name, CPString{kDevisesStrings, kEuroIndex});
    if (id == 1) CPStrConcat(name, CPString{kDevisesStrings, kReferenceIndex});
    return name;
}

bool VUVDevisesCustomResourceSet::GetResourceColor(short id, PlatformRGBColor& colour) {
    if (id == 1) {
        colour = kCPRedColor;
        return true;
    }
    Str255 code;
    mParent->GetResourceName(id, code);
    if (!IsLegacyEuro(code)) return false;
    colour = kCPBlueColor;
    return true;
}

// ---- settings

void VUVUserPreferencesSet::GetResource(short id, void* buffer, uint32_t size) {
    VUVCheckPreferenceSize(id, GetResourceSize(id), size);
    CPResourceSet::GetResource(id, buffer, size);
}
void VUVUserPreferencesSet::EncodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) {
    VUVConvertPreference(id, data, size, encoding, true);
}
void VUVUserPreferencesSet::DecodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) {
    VUVConvertPreference(id, data, size, encoding, false);
}

// ---- colours

VUVUserColorsSet::VUVUserColorsSet(VUVProUserPrefs& prefs)
    : CPResourceSet_T<CPRGBColor>(*this, kVUVUserColorsType), mPrefs(prefs) {}

UserColorItem& VUVUserColorsSet::Item(short id) {
    if (uint16_t(id) >= kUserColorsCount) throw short(1); // as the stores do for a missing record
    return mPrefs.colors[id];
}

// The colours are kept in memory form: no conversion.
void VUVUserColorsSet::GetEncoding(CPDataEncoding& encoding) {
    encoding = CPMacIntelEncoding();
}
short VUVUserColorsSet::GetUniqueID(uint32_t) {
    throw CPException(kAddResFailed, kCPErrorStrings, kCPStorageErrorIndex);
}
bool VUVUserColorsSet::ResourceExists(uint32_t, short id) {
    return uint16_t(id) < kUserColorsCount;
}
bool VUVUserColorsSet::ResourceExists(uint32_t session, const unsigned char* name) {
    return GetResourceID(session, name) >= 0;
}
void VUVUserColorsSet::AddResource(uint32_t, short, const CPDataEncoding&, const unsigned char*, const void*,
                                   uint32_t, short*) {
    throw CPException(kAddResFailed, kCPErrorStrings, kCPStorageErrorIndex);
}
void VUVUserColorsSet::RemoveResource(uint32_t, short) {
    throw CPException(kRmvResFailed, kCPErrorStrings, kCPStorageErrorIndex);
}
short VUVUserColorsSet::GetResourcesCount(uint32_t) {
    return kUserColorsCount;
}
uint32_t VUVUserColorsSet::GetResourceSize(uint32_t, short id) {
    Item(id);
    return sizeof(CPRGBColor);
}
void VUVUserColorsSet::GetResource(uint32_t, short id, CPDataEncoding& encoding, void* buffer, uint32_t size) {
    const CPRGBColor& colour = Item(id).color;
    std::memcpy(buffer, &colour, size < sizeof colour ? size : sizeof colour);
    encoding = CPMacIntelEncoding();
}
unsigned char* VUVUserColorsSet::GetResourceName(uint32_t, short id, unsigned char* name) {
    return CPStrCopy(Item(id).name, name, sizeof(ColorName) - 1);
}
// -1 when no colour has the name (0 is a colour's id).
short VUVUserColorsSet::GetResourceID(uint32_t, const unsigned char* name) {
    for (short id = 0; id < kUserColorsCount; ++id) {
        Str255 own;
        CPStrCopy(mPrefs.colors[id].name, own, sizeof(ColorName) - 1);
        if (CPEqualString(own, name, false)) return id;
    }
    return -1;
}
short VUVUserColorsSet::GetNthResource(uint32_t, short n) {
    if (n < 1 || n > kUserColorsCount) throw CPException(1);
    return short(n - 1);
}
void VUVUserColorsSet::SetResource(uint32_t, short id, const CPDataEncoding&, const void* data, uint32_t size) {
    CPRGBColor& colour = Item(id).color;
    std::memcpy(&colour, data, size < sizeof colour ? size : sizeof colour);
}
void VUVUserColorsSet::SetResourceName(uint32_t, short id, const unsigned char* name) {
    CPStrCopy(name, Item(id).name, sizeof(ColorName) - 1);
}

bool VUVUserColorsSet::ResourceExists(short id) {
    return uint16_t(id) < kUserColorsCount;
}

unsigned char* VUVUserColorsSet::GetResourceSetName(unsigned char* name) {
    return CPStrCopy(CPString{short(359), short(18)}, name);
}

bool VUVUserColorsSet::GetResourceColor(short id, PlatformRGBColor& colour) {
    const CPRGBColor& c = Item(id).color;
    colour = PlatformRGBColor{c.red, c.green, c.blue};
    return true;
}

bool VUVUserColorsSet::EditResource(unsigned char* name, CPRGBColor* colour) {
    constexpr uint16_t kOptionKey = 0x0800;
    constexpr short kColourPrompts = 353, kColourNameIndex = 3;
    if (CPGetKeyModifiers() & kOptionKey) return CPAskDialog(kColourPrompts, kColourNameIndex, name);
    PlatformMessage prompt;
    prompt.text.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    PlatformRGBColor chosen{colour->red, colour->green, colour->blue};
    if (!PlatformChooseColour(prompt, chosen)) return false;
    *colour = CPRGBColor{chosen.red, chosen.green, chosen.blue};
    return true;
}

short VUVUserColorsSet::GetResourceImportMode() {
    return CPYesOrNotDialog(353, 12) ? 0 : 1;
}

void VUVUserColorsSet::EncodeResource(short, CPRGBColor* colour, const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) colour->ByteSwap();
}
void VUVUserColorsSet::DecodeResource(short, CPRGBColor* colour, const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) colour->ByteSwap();
}

bool VUVUserDevisesSet::EditResource(unsigned char* name, Devise* record) {
    VUVUserServices* group = VUVGetUserServices();
    return VUVEditEntry(&VUVEntryEditors::devise, name, *record, group && group->GetThousands());
}

bool VUVUserDevisesSet::GetResourceColor(short id, PlatformRGBColor& colour) {
    if (id != 1) return false;
    colour = PlatformRGBColor{0xDD6B, 0x08C2, 0x06A2};
    return true;
}

// ---- accounts' events

VUVUserComptesEventsSet::VUVUserComptesEventsSet(CPResourceStorage& storage, CPResourceSet* comptes)
    : CPResourceSet(storage, kVUVUserComptesEventsType, kCPVariableResourceSize), mComptes(comptes) {
    if (mComptes) mComptes->AddListener(this, true);
}

void VUVUserComptesEventsSet::ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t, void*) {
    if (broadcastClass == kCPResourceSetMessage) Check();
}

void VUVUserComptesEventsSet::Check() {
    if (!mComptes) return;
    std::vector<short> gone;
    for (short n = 1, count = GetResourcesCount(); n <= count; ++n) {
        const short id = GetNthResource(n, true);
        if (!mComptes->ResourceExists(id)) gone.push_back(id);
    }
    for (short id : gone) RemoveResource(id);
}

// ---- budget posts

enum : short { kPostesSetNameIndex = 22, kNewPosteIndex = 23, kPostesRootIndex = 4 };

VUVUserPostesSet::VUVUserPostesSet(VUVUserPreferences& group, CPResourceStorage& storage, CPResourceSet& indexes,
                                   short indexId)
    : CPResourceSetArray_T<Poste, BudgetItem>(storage, CPFourCC("PBDG")),
      CPHierarchicResourceIndex(this, indexes, indexId), mGroup(group) {}

unsigned char* VUVUserPostesSet::GetResourceSetName(unsigned char* name) {
    return CPStrCopy(CPString{short(359), short(kPostesSetNameIndex)}, name);
}
unsigned char* VUVUserPostesSet::GetNewResourceName(unsigned char* name) {
    return CPStrCopy(CPString{short(359), short(kNewPosteIndex)}, name);
}
unsigned char* VUVUserPostesSet::GetResourceName(short id, unsigned char* name) {
    if (id == 0) return CPStrCopy(CPString{short(359), short(kPostesRootIndex)}, name);
    return CPResourceSetArray_T<Poste, BudgetItem>::GetResourceName(id, name);
}
bool VUVUserPostesSet::EditResource(unsigned char* name, Poste* record) {
    return VUVEditEntry(&VUVEntryEditors::poste, name, *record, *mGroup.GetEnumerationPos());
}
bool VUVUserPostesSet::GetResourceColor(short id, PlatformRGBColor& colour) {
    Poste poste;
    if (id != 0 && ResourceExists(id)) GetResource(id, &poste);
    if (poste.colorID <= 0) return false;
    mGroup.GetColor(poste.colorID, colour, nullptr);
    return true;
}

VUVUserPostesExtraSet::VUVUserPostesExtraSet(CPResourceStorage& storage, VUVUserPostesSet& postes)
    : CPResourceSetArray_T<PosteExtra, PosteExtraItem>(storage, CPFourCC("PBDX")), mPostes(postes) {
    mPostes.AddListener(this, true);
}

void VUVUserPostesExtraSet::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass != kCPResourceSetMessage || sender != static_cast<CPBroadcaster*>(&mPostes)) return;
    if (code == kCPResourceRenamed && data) {
        const short id = *static_cast<short*>(data);
        if (!ResourceExists(id) || !mPostes.ResourceExists(id)) return;
        Str255 name;
        mPostes.GetResourceName(id, name);
        SetResourceName(id, name);
    } else if (code == kCPResourceRemoved || code == 1) {
        CheckResources();
    }
}

void VUVUserPostesExtraSet::CheckResources() {
    std::vector<short> ids;
    for (short n = 1, count = GetResourcesCount(); n <= count; ++n) ids.push_back(GetNthResource(n, true));
    for (short id : ids) {
        if (!mPostes.ResourceExists(id)) {
            RemoveResource(id);
            continue;
        }
        Str255 theirs, mine;
        mPostes.GetResourceName(id, theirs);
        GetResourceName(id, mine);
        if (!CPEqualString(theirs, mine, true)) SetResourceName(id, theirs);
    }
}

// ---- names of the sets (list 359)

namespace {

unsigned char* SetString(short index, unsigned char* name) {
    return CPStrCopy(CPString{short(359), index}, name);
}

} // namespace

unsigned char* VUVUserComptesSet::GetResourceSetName(unsigned char* name) {
    return SetString(26, name);
}
unsigned char* VUVUserComptesSet::GetNewResourceName(unsigned char* name) {
    return SetString(27, name);
}
bool VUVUserComptesSet::EditResource(unsigned char* name, UserCompte* record) {
    FSSpec file;
    if (mGroup) mGroup->GetFileSpec(&file);
    return VUVEditEntry(&VUVEntryEditors::userCompte, name, GetStorage(), &file, record);
}
unsigned char* VUVUserDevisesSet::GetResourceSetName(unsigned char* name) {
    return SetString(15, name);
}
unsigned char* VUVUserDevisesSet::GetNewResourceName(unsigned char* name) {
    return SetString(17, name);
}
unsigned char* VUVUserFiltersSetsSet::GetResourceSetName(unsigned char* name) {
    return SetString(kVUVFiltersSetsSetNameIndex, name);
}
unsigned char* VUVUserFiltersSetsSet::GetUndefinedName(unsigned char* name) {
    return SetString(50, name);
}
unsigned char* VUVUserFiltersSetsSet::GetNewResourceName(unsigned char* name) {
    return SetString(49, name);
}
unsigned char* VUVUserFiltersSetsSet::GetResourceName(short id, unsigned char* name) {
    if (id == 0) return SetString(50, name);
    return CPHierarchicResourceSet::GetResourceName(id, name);
}
bool VUVUserFiltersSetsSet::EditResource(unsigned char* name, void*, uint32_t) {
    return CPAskDialog(kVUVCompteSetStrings, kVUVFiltersSetsSetNameIndex, name);
}

void VUVUserPostesSet::ChangeEachAmount(const std::function<double(double)>& change) {
    const short total = GetResourcesCount();
    for (short i = 1; i <= total && i > 0; ++i) {
        const short id = GetNthResource(i, false);
        Poste poste;
        CPArray_T<BudgetItem> items;
        if (id == 0 || !ReadResource(id, &poste, items)) continue;
        for (uint32_t k = 1; k <= items.GetNumItems(); ++k) {
            BudgetItem item;
            items.GetArrayItem(k, &item);
            item.montant = change(item.montant);
            items.SetArrayItem(k, &item);
        }
        SetResource(id, poste, items);
    }
}
