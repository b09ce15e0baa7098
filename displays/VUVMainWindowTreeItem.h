// What the group's and an account's rows in the main window's displays pane have in
// common: the sections the user opened, kept in the document's settings (record 10039);
// the filters rows, one per filter set; the rows added at once.
#pragma once

#include "core/CPBroadcaster.h"
#include "mainwindow/VUVMainWindow.h"
#include "ui/CPHierarchicView.h"

#include <cstddef>
#include <initializer_list>

class CPResourceSet;

// The settings record of the open sections.
enum : short { kVUVDisplayListStateID = 10039 };

// Settings record 10039 as far as it reads: whole items up to its count, in the file's
// byte order. A record whose count passes its bytes keeps the items it holds; false when
// there is no record or not even a count.
bool VUVReadDisplayListState(CPResourceSet& settings, CPHierViewState& state);

// A group display and the account display that stands for it: switching from the group
// to an account shows the one for the other, and back.
struct VUVDisplayCounterpart {
    short groupe;
    short compte;
};
inline constexpr VUVDisplayCounterpart kVUVDisplayCounterparts[] = {
    {1001, 2001}, {1005, 2002}, {1201, 2101}, {1202, 2102}, {1203, 2103}, {1204, 2104},
    {1205, 2105}, {1206, 2106}, {1301, 2201}, {1500, 2300}, {1600, 2400}, {1900, 2900},
    {1903, 2902}, {1904, 2903}, {1907, 2905}, {3000, 2920}, {3001, 2921}, {3051, 2922},
};

// A display of a document (an account, the group) that is built, and its maker.
template <class Document>
struct VUVDisplayMaker {
    short id;
    VUVMainWindowDisplay* (*make)(VUVMainWindow&, short documentItem, short id, CPContainerView* area,
                                  Document& document);
};

// The maker of display id: filters' for an id from its own to lastFilters (one display a
// filter set), else the one of makers with that id; null when the display is not built.
template <class Document, std::size_t N>
const VUVDisplayMaker<Document>* VUVFindDisplayMaker(const VUVDisplayMaker<Document> (&makers)[N],
                                                     const VUVDisplayMaker<Document>& filters, short lastFilters,
                                                     short id) {
    if (id >= filters.id && id <= lastFilters) return &filters;
    for (const VUVDisplayMaker<Document>& maker : makers)
        if (maker.id == id) return &maker;
    return nullptr;
}

// Mac Roman title of a UTF-8 literal.
struct VUVRowTitle {
    explicit VUVRowTitle(const char* utf8);
    operator const unsigned char*() const { return p; }
    unsigned char p[256] = {};
};

class VUVMainWindowTreeItem : public VUVMainWindowDocumentItem {
public:
    // The ids of the filters rows: the section that holds one row per filter set, the row
    // of no particular set (the only one when there is no set), and the last row id a set
    // may take.
    struct FilterRows {
        short group;
        short leaf;
        short lastLeaf;
    };

    VUVMainWindowTreeItem(VUVMainWindow& window, CPHierarchicView& displays, FilterRows filters)
        : VUVMainWindowDocumentItem(window, displays), mFilterRows(filters) {}

protected:
    // The rows added while one lives reach the pane at once, the whole tree laid out one time.
    class AddingRows {
    public:
        explicit AddingRows(CPHierarchicView& displays);
        ~AddingRows();

    private:
        CocoaHierarchicViewController* const mController;
    };

    // Whether the row of id may be chosen (its display is built).
    virtual bool IsRowShown(short id) const = 0;
    // The document's filter sets; null when it has none or is gone.
    virtual CPResourceSet* GetFilterSets() const = 0;

    CPHierarchicViewItem LeafRow(short id, const unsigned char* title, short icon) const;

    // The filters rows under parent, at index (0: at the end); ref gets the filters row.
    void AddFilterRows(int32_t parent, long index, int32_t* ref);
    // The filters rows of section made again from the sets, open when they were or when
    // row is to be selected.
    void RebuildFilterRows(int32_t section, int32_t* filters, short row);

    // The sections opened as settings keep them, only those of sections, each once; a record
    // that names none of them leaves the tree as it is.
    void LoadSectionsState(CPResourceSet* settings, std::initializer_list<short> sections);
    void SaveSectionsState(CPResourceSet& settings);
    // Deletes the rows of refs that were added and clears them.
    void RemoveRows(std::initializer_list<int32_t*> refs);

private:
    FilterRows mFilterRows;
};
