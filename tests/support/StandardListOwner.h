// An owner of the standard list, as a module would be: the items of its operations
// in a broadcasting array kept in the order of its sort keys, and a list view that
// reads its lines from that array and finds an item's line through an index.
#pragma once

#include "core/CPBroadcastArray.h"
#include "mainwindow/VUVStandardList.h"

#include <cstring>
#include <string>
#include <unordered_map>

class StandardListOwner : public VUVStdListOwner {
public:
    void GetClassement(Classement* first, bool* firstAscending, Classement* second, bool* secondAscending) override {
        *first = keys.first;
        *firstAscending = keys.firstAscending;
        *second = keys.second;
        *secondAscending = keys.secondAscending;
    }
    void SetClassement(Classement first, bool firstAscending, Classement second, bool secondAscending) override {
        keys = VUVStdListSortKeys{first, firstAscending, second, secondAscending};
        sSortItems(items, keys);
        Reindex();
        VUVStdListOwner::SetClassement(first, firstAscending, second, secondAscending);
    }
    CPResourceSet* GetGlobalColumns() override { return global; }
    CPResourceSet* GetLocalColumns() override { return local; }
    void GetDeviseName(unsigned char* name) override {
        name[0] = uint8_t(devise.size());
        std::memcpy(name + 1, devise.data(), devise.size());
    }

    void Add(const VUVStdListData& item) {
        sInsertItem(items, item, keys);
        Reindex();
    }
    // The line (from 1) of an item.
    short LineOf(const VUVStdListData& item) const {
        const auto it = index.find(Key(item));
        return it == index.end() ? short(0) : it->second;
    }
    VUVStdListData ItemAt(uint32_t line) const {
        VUVStdListData item;
        items.GetArrayItem(line, &item);
        return item;
    }

    VUVStdListSortKeys keys;
    CPBroadcastArray items{sizeof(VUVStdListData)};
    CPResourceSet* global = nullptr;
    CPResourceSet* local = nullptr;
    std::string devise = "USD";

private:
    static std::string Key(const VUVStdListData& item) {
        const int32_t number = item.kind == kVUVStdListSousOperation ? item.sousOperation : item.operation;
        return std::to_string(item.kind) + ':' + std::to_string(reinterpret_cast<uintptr_t>(item.compte)) + ':' +
               std::to_string(number);
    }
    void Reindex() {
        index.clear();
        for (uint32_t i = 1, n = items.GetNumItems(); i <= n; ++i) index[Key(ItemAt(i))] = short(i);
    }

    std::unordered_map<std::string, short> index;
};

class StandardListView : public VUVStdListView {
public:
    StandardListView(StandardListOwner& owner, CPWindow* window, long width, long height, CPListHeader* header)
        : VUVStdListView(owner, window, nullptr, 1, 0, 0, width, height, 2 | 16, header), mOwner(owner) {
        DependUpon(&owner.items);
    }
    bool GetLineData(short line, VUVStdListData* data) override {
        if (line < 1 || uint32_t(line) > mOwner.items.GetNumItems()) return false;
        *data = mOwner.ItemAt(uint32_t(line));
        return true;
    }
    bool SearchDataLine(const VUVStdListData& data, short* line) override {
        *line = mOwner.LineOf(data);
        return *line != 0;
    }

private:
    StandardListOwner& mOwner;
};
