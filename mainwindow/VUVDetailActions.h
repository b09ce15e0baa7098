// The note and enclosure commands of a detail window, as undoable actions posted to
// the window's action handler. Each works on the lines selected when it was made;
// only operation and split lines are touched (VAT, carried-forward and capital-gains
// lines are skipped). Undo selects those lines again and puts back the notes and
// enclosures the action removed, replaced or edited; redo does the change once more.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPString.h"
#include "mainwindow/VUVDetail.h"
#include "platform/Files.h"
#include "records/VUVModuleDisplayPrefs.h"

#include <memory>
#include <vector>

class VUVDetailAction : public CPAction {
public:
    VUVDetailAction(short undoListId, short undoIndex, short redoListId, short redoIndex, VUVDetail& detail);
    bool UndoAction() override;
    bool RedoAction() override;

    const std::vector<DetailItem>& GetItems() const { return mItems; }

protected:
    // The operation and split lines among the items.
    static bool IsRecordLine(const DetailItem& item) {
        return item.compte && (item.type == kDetailOperation || item.type == kDetailSousOperation);
    }
    static int32_t SousOp(const DetailItem& item) {
        return item.type == kDetailSousOperation ? item.sousOperation : 0;
    }
    // What a line held before the change, to put back on undo.
    struct Kept {
        DetailItem item;
        bool hadNote = false;
        std::unique_ptr<CPText> note;
        VUVSmallNoteInfos infos;
        bool hadEnclosure = false;
        FSSpec enclosure{};
    };
    // The line's note or enclosure as it is now.
    static Kept Capture(const DetailItem& item, bool note, bool enclosure);
    // Keeps the line's note or enclosure before the change.
    void Keep(const DetailItem& item, bool note, bool enclosure) { mKept.push_back(Capture(item, note, enclosure)); }
    // Gives the line the note it had when captured: that text, or none.
    static void PutNoteBack(const Kept& kept);
    void Reselect();
    // The change itself, again on redo; the base changes nothing.
    virtual void Apply() {}

    VUVDetail& mDetail;
    std::vector<short> mLines;
    std::vector<DetailItem> mItems;
    std::vector<Kept> mKept;
    // Undo takes away an enclosure the line did not have before.
    bool mClearsNewEnclosures = false;
};

// Opens the note of each line; undo gives the lines back the notes they had before
// (none where there was none), redo the notes as the user left them.
class VUVDetailShowNoteAction : public VUVDetailAction {
public:
    explicit VUVDetailShowNoteAction(VUVDetail& detail) : VUVDetailAction(0, 0, 0, 0, detail) {}
    bool DoAction() override;
    bool UndoAction() override;

protected:
    void Apply() override;

private:
    std::vector<Kept> mEdited;
};

class VUVDetailRemoveNoteAction : public VUVDetailAction {
public:
    explicit VUVDetailRemoveNoteAction(VUVDetail& detail) : VUVDetailAction(0, 0, 0, 0, detail) {}
    bool DoAction() override;

protected:
    void Apply() override;
};

class VUVDetailSetEnclosureAction : public VUVDetailAction {
public:
    explicit VUVDetailSetEnclosureAction(VUVDetail& detail) : VUVDetailAction(0, 0, 0, 0, detail) {
        mClearsNewEnclosures = true;
    }
    bool DoAction() override;

protected:
    void Apply() override;

private:
    FSSpec mFile{};
};

class VUVDetailShowEnclosureAction : public VUVDetailAction {
public:
    explicit VUVDetailShowEnclosureAction(VUVDetail& detail) : VUVDetailAction(0, 0, 0, 0, detail) {}
    bool DoAction() override;
};

class VUVDetailOpenEnclosureAction : public VUVDetailAction {
public:
    explicit VUVDetailOpenEnclosureAction(VUVDetail& detail) : VUVDetailAction(0, 0, 0, 0, detail) {}
    bool DoAction() override;
};

class VUVDetailRemoveEnclosureAction : public VUVDetailAction {
public:
    explicit VUVDetailRemoveEnclosureAction(VUVDetail& detail) : VUVDetailAction(0, 0, 0, 0, detail) {}
    bool DoAction() override;

protected:
    void Apply() override;
};
