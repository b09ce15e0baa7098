#include "platform/kit/PlatformDrag.h"

#include <algorithm>

namespace {

constexpr int kMostItems = 32767;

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
