// The window of the group's invoice list: one line per document the list holds (its
// number, date, client, kind and total without tax), following the list as a request
// restricts it or documents change.
#pragma once

#include "mainwindow/VUVUserDataViewer.h"
#include "platform/GrafPort.h"
#include "records/RecordConventions.h"
#include "ui/CPDataViewerDataProvider.h"
#include "ui/CPPane.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class VUVUserFactures;
struct FactureHeader;

// The colour of a document's line under a colour mode of the invoice list: one colour
// (0), by sign of the total (1), by payment mode (4), by kind of document (5), by client
// (6), by deal (7) or by allocation (8); black for a record without a colour.
PlatformRGBColor VUVFactureLineColour(VUVUserPreferences& group, const FactureHeader& header, ColorMode mode);

enum : short {
    kVUVFacturesListeStrings = 610,
    kVUVFacturesListeKindIndex = 3,    // 3 to 5: quote, delivery note, invoice
    kVUVFacturesListeColumnIndex = 6,  // 6 to 10: the columns' titles
    kVUVFacturesListeTitleIndex = 11,
    kVUVFacturesListeColumns = 5,
    kVUVFacturesListeTotalIndex = 12, // 12 one document, 13 several
};

class VUVUserFacturesProvider : public CPDataViewerDataProvider, public CPListener {
public:
    explicit VUVUserFacturesProvider(VUVUserPreferences& group);
    ~VUVUserFacturesProvider() override;

    unsigned short GetNbOfHeaders() override { return kVUVFacturesListeColumns; }
    short GetNthHeader(unsigned short index) override { return short(index); }
    bool GetHeaderIndex(short id, unsigned short* index) override;
    void GetHeaderName(short id, unsigned char* name) override;
    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override;
    unsigned long GetNbOfLines() override;
    void GetNthLine(unsigned long index, short headerID, unsigned char* text) override;
    // The line's text takes the colour the group's invoice settings choose.
    void SetStyle(CPGraphicEnv& env, unsigned long index) override;
    // A line's reference is its document's key in the group, so that what is selected
    // follows the documents when the list is read again; 0 for none.
    long DataIndexToDataRef(unsigned long index) override;
    unsigned long DataRefToDataIndex(long ref) override;
    // The list's news: its lines are read again.
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

private:
    VUVUserFactures* List() const;
    // The keys the viewer's lines stand for: the list's until it changes, then the new
    // ones once the viewer has noted what was selected.
    void TakeKeys();
    VUVUserPreferences& mGroup;
    VUVUserFactures* mListened = nullptr;
    std::vector<int32_t> mKeys;
    std::unordered_map<int32_t, unsigned long> mLines; // key to line, made when first asked
};

class VUVUserFacturesListe : public VUVUserDataViewer {
public:
    explicit VUVUserFacturesListe(VUVUserPreferences& group);
    ~VUVUserFacturesListe() override;
    // Documents live in the group only.
    void CopyToCompte(short, const unsigned char*, VUVCompte&, bool, bool) override {}
    void RenameInCompte(short, const unsigned char*, const unsigned char*, VUVCompte&) override {}
    void DeleteFromCompte(const unsigned char*, VUVCompte&) override {}
    void GetDataRefAsString(short, unsigned char* name) override { name[0] = 0; }
};

// The strip under the invoice list: how many documents it lists and their total without
// tax, in the group's number format, following the list. With placard, a raised
// background under the text.
class VUVUserFacturesBottomView : public CPView, public CPListener {
public:
    VUVUserFacturesBottomView(VUVUserPreferences& group, VUVUserFactures& list, CPWindow* window, CPPane* parent,
                              uint32_t id, long left, long top, long width, long height, long resizing, bool placard);
    ~VUVUserFacturesBottomView() override;

    bool ClickInside(CPGraphicEnv*, Point, short, short, short) override { return false; }
    void DrawContents(CPGraphicEnv* env, Rect frame, Rect area) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // "2 documents, total HT : 1 500,00" (Mac Roman).
    void GetStatusText(unsigned char* text);
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

private:
    VUVUserPreferences& mGroup;
    VUVUserFactures& mList;
    bool mPlacard;
};

// The group's invoice list, made when it has none, in its window; brought to the front
// when it shows already.
VUVUserFactures& VUVShowUserFacturesWindow(VUVUserPreferences& group);
