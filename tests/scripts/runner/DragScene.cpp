// Drags between panes: a pane that drags a text, panes in two windows that take it
// (one of them files too) or refuse it, each telling the journal what it heard.
#include "Scenes.h"

#include "core/CPHandle.h"
#include "core/CPStream.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPane.h"
#include "ui/CPWindow.h"

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kText = CPFourCC("TEXT");

std::string sJournal;

void Note(const std::string& line) { sJournal += line + "; "; }

std::string FourCC(uint32_t c) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(char(uint8_t(c >> shift)));
    return s;
}

class SourcePane : public CPView {
public:
    SourcePane(CPWindow* window, uint32_t id, long left, long top) : CPView(window, nullptr, id, left, top, 60, 60, 0) {
        GetCocoaView()->SetIdentifier("source");
    }
    void DrawContents(CPGraphicEnv* env, Rect, Rect) override {
        env->SetForeColor(RGBColor{0x9999, 0xCCCC, 0x9999});
        env->PaintRect(Rect{0, 0, GetHeight(), GetWidth()});
    }
    bool ClickInside(CPGraphicEnv*, Point where, short, short, short) override {
        bool out = true;
        const bool dropped = Drag(Rect{0, 0, 20, 20}, where, 1, &out);
        Note(std::string("drag ") + (dropped ? "dropped" : "not dropped") + (out ? " out" : ""));
        return true;
    }
    void FillDragData(CPDragRef drag, short item) override {
        std::string text;
        PlatformUTF8ToMacRoman("Épargne", text);
        AddDragData(drag, item, kText, long(text.size()), text.data(), false);
    }
    void DrawDragItem(CPDragRef, Rect rect, short, CPDragRegion& region, CPGraphicEnv*) override { region.push_back(rect); }
};

// Takes a text when takeText, a file when takeFiles; tells each notice.
class TargetPane : public CPView, public CPDroppable {
public:
    TargetPane(CPWindow* window, uint32_t id, std::string name, long left, long top, bool takeText, bool takeFiles)
        : CPView(window, nullptr, id, left, top, 100, 60, 0), CPDroppable(this), fName(std::move(name)),
          fText(takeText), fFiles(takeFiles) {
        GetCocoaView()->SetIdentifier(fName);
    }
    void DrawContents(CPGraphicEnv* env, Rect, Rect) override {
        env->SetForeColor(fLit ? RGBColor{0xFFFF, 0xCCCC, 0x6666} : RGBColor{0xDDDD, 0xDDDD, 0xEEEE});
        env->PaintRect(Rect{0, 0, GetHeight(), GetWidth()});
    }
    bool AcceptDrop(CPDragRef drag, short item) override {
        long size = 0;
        uint32_t type = 0, creator = 0;
        return (fText && GetDropItemDataSize(drag, item, kText, &size)) ||
               (fFiles && GetDropFileTypes(drag, item, &creator, &type));
    }
    void DropEnteredArea(CPDragRef drag, bool accepted) override {
        Note(fName + " entered items=" + std::to_string(GetDropItemsCount(drag)) + " accepted=" + (accepted ? "1" : "0"));
        fLit = accepted;
        Refresh();
    }
    void DropInArea(CPDragRef, Point where) override {
        Note(fName + " in " + std::to_string(where.h) + "," + std::to_string(where.v));
    }
    void DropLeftArea(CPDragRef) override {
        Note(fName + " left");
        fLit = false;
        Refresh();
    }
    bool Drop(CPDragRef drag, short item, bool fromPane, bool fromWindow, bool copy) override {
        std::string what;
        FSSpec file;
        uint32_t type = 0, creator = 0;
        if (fText && GetDropItemData(drag, item, kText, fStream)) {
            what = "text " + PlatformMacRomanToUTF8(fStream.Text());
        } else if (fFiles && GetDropFile(drag, item, &file) && GetDropFileTypes(drag, item, &creator, &type)) {
            const std::string name =
                PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0]));
            what = "file " + name + " type=" + (type ? FourCC(type) : "none") + " size=" + std::to_string(FileSize(file));
        } else {
            return false;
        }
        Note(fName + " drop " + std::to_string(item) + " " + what + " pane=" + (fromPane ? "1" : "0") +
             " window=" + (fromWindow ? "1" : "0") + " copy=" + (copy ? "1" : "0"));
        return true;
    }

private:
    // The text of the drops so far, as a stream collects it.
    struct TextStream : CPHandleStream {
        std::string Text() {
            Handle h = *this;
            return h ? std::string(*h, CPGetHandleSize(h)) : std::string();
        }
    };
    static long FileSize(const FSSpec& file) {
        PlatformItemInfo info;
        return PlatformGetItemInfo(file, &info) == kNoErr ? long(info.dataLength) : -1;
    }
    std::string fName;
    bool fText, fFiles;
    bool fLit = false;
    TextStream fStream;
};

class JournalView : public PlatformView {
public:
    JournalView() {
        SetIdentifier("journal");
        SetHidden(true);
    }
    std::string DumpValue() const override { return sJournal; }
};

CPWindow* MakeWindow(const char* utf8Title, Rect bounds) {
    std::string title;
    PlatformUTF8ToMacRoman(utf8Title, title);
    PStr t(title);
    CPWindowPos pos{bounds};
    auto* w = new CPWindow(nullptr, kCPDocumentWindow, t.data, kCPWindowClosable, &pos);
    w->Show();
    return w;
}

struct DragScene : ScriptScene {
    DragScene() {
        sJournal.clear();
        from = MakeWindow("Glisser", Rect{80, 40, 200, 300});
        to = MakeWindow("Dépôt", Rect{80, 400, 200, 660});
        source = std::make_unique<SourcePane>(from, 1, 10, 10);
        a = std::make_unique<TargetPane>(from, 2, "A", 120, 10, true, false);
        b = std::make_unique<TargetPane>(to, 1, "B", 10, 10, true, true);
        c = std::make_unique<TargetPane>(to, 2, "C", 130, 10, false, false);
        from->GetCocoaView()->AddSubview(&journal);
    }
    ~DragScene() override {
        source.reset();
        a.reset();
        b.reset();
        c.reset();
        journal.RemoveFromSuperview();
        delete from;
        delete to;
    }
    CPWindow* from;
    CPWindow* to;
    std::unique_ptr<SourcePane> source;
    std::unique_ptr<TargetPane> a, b, c;
    JournalView journal;
};

SceneRegistration sDrags("drags", [] { return std::make_unique<DragScene>(); });

}  // namespace
