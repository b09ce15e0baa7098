// The program's own dialogs, as their resources lay them out: every title of a button, a
// check box or a radio button shows whole in the room its item gives it.
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTheme.h"
#include "platform/toolbox/PlatformDialogs.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// The dialogs' ids, as their sources declare them.
std::vector<int16_t> DialogIds() {
    std::vector<int16_t> ids;
    const std::regex declared(R"(^@dialog\s+(\d+))");
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KAMBRIO_SOURCE_DIR) + "/resources/dialogs")) {
        if (entry.path().extension() != ".dlg") continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, declared)) ids.push_back(int16_t(std::stoi(m[1])));
    }
    return ids;
}

using DialogTexts = HeadlessFixture;

// A push button's title is centred inside its bezel; a check box's or a radio button's
// stands right of its box. Each must hold its title in the controls' face, so that no
// "Tout ajouter >>" or month name loses its end on the screen.
TEST_F(DialogTexts, EveryButtonTitleShowsWhole) {
    const std::vector<int16_t> ids = DialogIds();
    ASSERT_GT(ids.size(), 20u);
    for (int16_t id : ids) {
        PlatformDialogRef dialog = PlatformGetNewDialog(id);
        if (!dialog) {
            ADD_FAILURE() << "dialog " << id << " does not open";
            continue;
        }
        for (int16_t item = 1; item <= PlatformCountDITL(dialog); ++item) {
            auto* button = dynamic_cast<PlatformButton*>(PlatformGetDialogItemView(dialog, item));
            if (!button || button->Title().empty() || !button->Image().IsNull()) continue;
            const PlatformButtonType type = button->ButtonType();
            const bool checkLike = type == PlatformButtonType::Switch || type == PlatformButtonType::Radio;
            const float width = button->Frame().size.width;
            const float room = checkLike ? width - 2 - PlatformTheme::kCheckBoxSize - PlatformTheme::kLabelGap
                                         : width - 2 * PlatformTheme::kButtonMarginX;
            EXPECT_LE(PlatformTheme::TextWidth(button->Font(), button->Title()), room)
                << "dialog " << id << " item " << item << " \"" << button->Title() << "\" in " << width << " points";
        }
        PlatformDisposeDialog(dialog);
    }
}

} // namespace
