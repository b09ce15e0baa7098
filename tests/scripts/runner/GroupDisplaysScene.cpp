// The main window over a copy of the sample group, the group's row selected: its
// sections and rows in the displays pane, the payment modes shown in the display area.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "mainwindow/VUVMainWindow.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

// The rows of the displays pane shown, for the script's checks: "id title" joined by
// " | ", "+" before an open section, "*" before the selected row.
class Rows : public PlatformView {
public:
    explicit Rows(CPHierarchicView& pane) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fPane(pane) {
        SetIdentifier("lignes");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        std::string text;
        int32_t selected = 0;
        fPane.GetSelectedItemID(&selected, nullptr);
        for (long line = 1; line <= fPane.GetNbOfItems(); ++line) {
            CPHierarchicViewItem item;
            short level = 0;
            bool expanded = false;
            int32_t ref = 0;
            if (!fPane.GetNthItem(line, &item, &level, &expanded, &ref) || item.id == 0) continue;
            text += std::string(text.empty() ? "" : " | ") + (item.id == selected ? "*" : "") + (expanded ? "+" : "") +
                    std::to_string(item.id) + " " +
                    PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(item.name + 1), item.name[0]));
        }
        return text;
    }

private:
    CPHierarchicView& fPane;
};

struct GroupDisplaysScene : ScriptScene {
    GroupDisplaysScene() {
        window = std::make_unique<VUVMainWindow>(*sample.container, *sample.container);
        // Small enough for the desktop tests' screen as well.
        window->GetWindow()->SetPosition(Rect{60, 40, 740, 1140});
        window->SetContext();
        rows = std::make_unique<Rows>(*window->GetDisplaysView());
        window->GetWindow()->GetCocoaWindow()->ContentView()->AddSubview(rows.get());
    }
    ~GroupDisplaysScene() override {
        rows.reset();
        window.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"groupe"};
    std::unique_ptr<VUVMainWindow> window;
    std::unique_ptr<Rows> rows;
};

SceneRegistration sGroup("groupe-exemple", [] { return std::make_unique<GroupDisplaysScene>(); });

}  // namespace
#endif
