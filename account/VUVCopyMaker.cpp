#include "account/VUVCopyMaker.h"

#include "core/CPQuestions.h"
#include "records/VUVCompteMessages.h"

void VUVCopyMaker::CopyData() {
    MakeDataArray();
    CopyDataArray();
}

void VUVCopyMaker::CopySteps(const std::function<void()>& first, const std::function<void()>& last) {
    CPRunReportingFailure(kVUVCompteAlertStrings, kVUVCopyFailedIndex, [&] {
        if (first) first();
        CopyInfos();
        if (mDialog) mDialog->SetValue(10);
        CopyPrefs();
        if (mDialog) mDialog->SetValue(30);
        CopyResources();
        if (mDialog) mDialog->SetValue(70);
        CopyData();
        if (mDialog) mDialog->SetValue(100);
        if (last) last();
    });
}
