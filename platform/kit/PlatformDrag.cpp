#include "platform/kit/PlatformDrag.h"

#include "platform/PlatformTypes.h"

#include <algorithm>

namespace {

constexpr int kMostItems = 32767;
constexpr uint32_t kFileFlavor = CPFourCC("hfs ");

void PutBig(std::string& out, uint32_t v, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(char(uint8_t(v >> shift)));
}

}  // namespace

const PlatformDrag::Item* PlatformDrag::ItemAt(int item) const {
    return item >= 1 && item <= CountItems() ? &fItems[size_t(item - 1)] : nullptr;
}

bool PlatformDrag::AddFlavor(int item, uint32_t type, std::string data, bool senderOnly) {
    if (item < 1 || item > kMostItems) return false;
    if (FindFlavor(item, type)) return false;
    if (item > CountItems()) fItems.resize(size_t(item));
    fItems[size_t(item - 1)].flavors.push_back({type, std::move(data), senderOnly});
    return true;
}

int PlatformDrag::CountFlavors(int item) const {
    const Item* i = ItemAt(item);
    return i ? int(i->flavors.size()) : 0;
}

std::optional<uint32_t> PlatformDrag::FlavorType(int item, int index) const {
    const Item* i = ItemAt(item);
    if (!i || index < 1 || index > int(i->flavors.size())) return std::nullopt;
    return i->flavors[size_t(index - 1)].type;
}

const PlatformDrag::Flavor* PlatformDrag::FindFlavor(int item, uint32_t type) const {
    const Item* i = ItemAt(item);
    if (!i) return nullptr;
    const auto it = std::find_if(i->flavors.begin(), i->flavors.end(), [type](const Flavor& f) { return f.type == type; });
    return it == i->flavors.end() ? nullptr : &*it;
}

void PlatformDrag::SetItemBounds(int item, PlatformLongRect bounds) {
    if (item < 1 || item > kMostItems) return;
    if (item > CountItems()) fItems.resize(size_t(item));
    fItems[size_t(item - 1)].bounds = bounds;
}

std::optional<PlatformLongRect> PlatformDrag::ItemBounds(int item) const {
    const Item* i = ItemAt(item);
    return i ? i->bounds : std::nullopt;
}

bool PlatformDrag::AddFile(int item, const FSSpec& file, bool senderOnly) {
    PlatformFInfo info;
    FSSpec folder;
    int16_t volume = 0;
    int32_t parent = 0;
    if (PlatformGetFInfo(file, &info) != kNoErr || PlatformGetParent(file, &folder) != kNoErr ||
        PlatformGetVolumeRef(file, &volume) != kNoErr || PlatformGetFolderDirID(folder, &parent) != kNoErr)
        return false;
    std::string bytes;
    PutBig(bytes, info.fdType, 4);
    PutBig(bytes, info.fdCreator, 4);
    PutBig(bytes, info.fdFlags, 2);
    PutBig(bytes, uint16_t(volume), 2);
    PutBig(bytes, uint32_t(parent), 4);
    // Str63: a longer name is cut here; the drag keeps the whole reference.
    const size_t length = std::min<size_t>(file.name[0], 63);
    bytes.push_back(char(length));
    bytes.append(reinterpret_cast<const char*>(file.name + 1), length);
    bytes.resize(kPlatformFileFlavorSize, '\0');
    if (!AddFlavor(item, kFileFlavor, bytes, senderOnly)) return false;
    fFiles.emplace_back(std::move(bytes), file);
    return true;
}

const FSSpec* PlatformDrag::FileOf(const std::string& flavorBytes) const {
    for (const auto& [bytes, spec] : fFiles)
        if (bytes == flavorBytes) return &spec;
    return nullptr;
}
