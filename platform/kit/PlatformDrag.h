// Drags of the procedural world: numbered items (from 1), each carrying typed flavours
// (four-char codes) in the order they were added, an item's bounds and the outline
// the user sees. The in-app drag of the object kit (PlatformDragSession) tracks the
// pointer; this record is what a pane fills and what a receiving pane reads.
#pragma once

#include "platform/Files.h"
#include "platform/gfx/PlatformGeometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PlatformDrag {
public:
    struct Flavor {
        uint32_t type = 0;
        std::string data;
        bool senderOnly = false;  // offered to this application only
    };

    // Adds the flavour to item (creating the items up to it); false for item 0, a count
    // over 32767 items or a type the item carries already.
    bool AddFlavor(int item, uint32_t type, std::string data, bool senderOnly);
    int CountItems() const { return int(fItems.size()); }
    // 0 outside the items.
    int CountFlavors(int item) const;
    // The index-th type of the item, from 1.
    std::optional<uint32_t> FlavorType(int item, int index) const;
    // Null when the item or the type is not there.
    const Flavor* FindFlavor(int item, uint32_t type) const;

    // A file: an 'hfs ' flavour of 80 bytes (type, creator, Finder flags, then volume,
    // parent folder id and the name cut to 63 bytes), the published file layout, while
    // the drag keeps the whole reference. false, adding nothing, when the file's Finder
    // information cannot be read (a folder, a missing file).
    bool AddFile(int item, const FSSpec& file, bool senderOnly);
    // The file an 'hfs ' flavour of this drag names; null for bytes it did not make.
    const FSSpec* FileOf(const std::string& flavorBytes) const;

    // An item's bounds, and the outline rectangles drawn for it, in global coordinates.
    void SetItemBounds(int item, PlatformLongRect bounds);
    std::optional<PlatformLongRect> ItemBounds(int item) const;
    void AddOutline(PlatformLongRect r) { fOutline.push_back(r); }
    const std::vector<PlatformLongRect>& Outline() const { return fOutline; }

private:
    struct Item {
        std::vector<Flavor> flavors;
        std::optional<PlatformLongRect> bounds;
    };
    const Item* ItemAt(int item) const;
    std::vector<Item> fItems;
    std::vector<PlatformLongRect> fOutline;
    std::vector<std::pair<std::string, FSSpec>> fFiles;  // flavour bytes -> reference
};

constexpr size_t kPlatformFileFlavorSize = 80;
