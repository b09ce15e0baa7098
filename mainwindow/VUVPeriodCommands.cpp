#include "mainwindow/VUVPeriodCommands.h"

#include "core/CPDates.h"
#include "core/CPQuestions.h"
#include "mainwindow/VUVMainWindowControls.h"

namespace {

constexpr uint32_t kPeriodBeginCommand = 9105;
constexpr short kLengths[] = {3, 6, 9, 12, 24};
enum : short { kPromptStrings = 353, kPeriodBeginIndex = 56, kPeriodLengthIndex = 57 };

} // namespace

void VUVPeriodCommands::DoCmdDefinePeriodLength() {
    int32_t months = GetCommandsPeriod().GetNbOfMonths();
    if (!CPAskMinMaxLongDialog(kPromptStrings, kPeriodLengthIndex, months, 1, GetMaxPeriodMonths())) return;
    DoCmdDefinePeriodLength(short(months));
}

void VUVPeriodCommands::DoCmdDefinePeriodBegin() {
    unsigned char text[256] = {0};
    MacDateToString(GetCommandsPeriod().GetBeginDate(), text);
    unsigned char answer[256] = {0};
    if (!CPAskDialog(kPromptStrings, kPeriodBeginIndex, text, answer)) return;
    uint32_t date = 0;
    if (answer[0] == 0 || !CPIsValidDateStr(answer) || !MacStringToDate(answer, date, false)) return;
    SetPeriodBegin(date);
}

bool VUVPeriodCommands::DoPeriodCommand(uint32_t command) {
    switch (command) {
    case kPeriodBeginCommand: DoCmdDefinePeriodBegin(); return true;
    case kVUVPeriodChooseCommand: DoCmdDefinePeriodLength(); return true;
    case kVUVPeriodPreviousCommand: GoToPrevPeriod(); return true;
    case kVUVPeriodNextCommand: GoToNextPeriod(); return true;
    default: break;
    }
    if (command < kVUVPeriod3Command || command > kVUVPeriod24Command) return false;
    DoCmdDefinePeriodLength(kLengths[command - kVUVPeriod3Command]);
    return true;
}

bool VUVPeriodCommands::GetPeriodCommandState(uint32_t command, bool* enabled, bool* checked) {
    const bool length = command >= kVUVPeriod3Command && command <= kVUVPeriod24Command;
    if (!length && command != kPeriodBeginCommand && command != kVUVPeriodChooseCommand &&
        command != kVUVPeriodPreviousCommand && command != kVUVPeriodNextCommand)
        return false;
    if (enabled) *enabled = true;
    if (length && checked) *checked = GetCommandsPeriod().GetNbOfMonths() == kLengths[command - kVUVPeriod3Command];
    return true;
}
