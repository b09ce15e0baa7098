#include "prefs/VUVGroupFolderPanel.h"

#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"
#include "prefs/VUVModelFiles.h"
#include "prefs/VUVNewComptesAssistant.h"

#include <string>

namespace {

CPString Text(short index) { return CPString(kVUVModelStrings, index); }

} // namespace

VUVGroupFolderPanel::VUVGroupFolderPanel(CPAssistantForm* form, unsigned char* groupName, FSSpec& place,
                                         bool inDocuments, bool proposeName)
    : CPAssistantFormPanel(form, 36), fGroupName(groupName), fPlace(place), fProposeName(proposeName) {
    if (fProposeName && fGroupName[0] == 0) CPStrCopy(Text(28), fGroupName);
    SetTitle(Text(22));
    SetComment(Text(23));
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 20, 36, Text(65));
    CPString documents = Text(66);
    CPStrInsertVar(documents, 1, Text(67));
    fDocuments = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20, documents, 1, inDocuments);
    new CPAssistantFormStaticText(this, 2, 35, 100, 10, 10, 18, Text(68));
    fName = new CPAssistantFormEditText(this, 3, 150, 220, 12, 1, 22, fGroupName, false);
    fElsewhere = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20, Text(69), 1, !inDocuments);
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 20, 36, Text(70));
    fBadName = new CPAssistantFormStaticText(this, 2, 0, 0, 10, 5, 36, CPString(" "));
}

void VUVGroupFolderPanel::HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) {
    if (item == fElsewhere && fElsewhere->IsOn() && !ChooseElsewhere()) fDocuments->SetOn(true);
    Str255 name = {};
    fName->GetText(name, 255);
    const bool next = item && item->GetID() == kCPAssistantNextButton;
    if (fProposeName || next) CPStrCopy(name, fGroupName);
    if (next && fDocuments->IsOn() && !PlaceInDocuments(name)) return; // stays on the step
    // The typed name becomes a folder's name inside the chosen place: one that would
    // lead elsewhere is refused.
    const bool plain = VUVIsPlainItemName(name);
    fBadName->SetText(fDocuments->IsOn() && name[0] && !plain ? Text(29) : CPString(), false);
    SetButtonState(kCPAssistantNextButton, fElsewhere->IsOn() || plain);
    CPAssistantFormPanel::HandleItemEvent(form, item, event);
}

bool VUVGroupFolderPanel::ChooseElsewhere() {
    FSSpec chosen;
    bool replacing = false;
    const CPString name = fProposeName ? CPString(fGroupName) : Text(28);
    const std::string defaultName(reinterpret_cast<const char*>(static_cast<const unsigned char*>(name)) + 1,
                                  name.GetLength());
    if (!PlatformUI().SaveFile(CPListMessage(kVUVModelStrings, 27), defaultName, nullptr, chosen, replacing))
        return false;
    fPlace = chosen;
    return true;
}

bool VUVGroupFolderPanel::PlaceInDocuments(const unsigned char* name) {
    if (!VUVIsPlainItemName(name)) return false;
    FSSpec documents, professional, place;
    if (PlatformFindFolder(PlatformFolderKind::Documents, true, &documents) != 0) return false;
    const CPString sub = Text(67);
    if (!CPGetSubDirectory(documents, sub, &professional)) {
        if (!CPMakeDirectory(documents, sub, &professional)) return false;
    } else if (!CPIsFolder(professional)) {
        return false;
    }
    if (CPGetSubDirectory(professional, name, &place)) {
        CPString message = Text(71);
        CPStrInsertVar(message, 1, name);
        CPAlertDialog(message);
        return false;
    }
    if (PlatformMakeSpec(PlatformSpecPath(professional), name, &place) != 0) return false;
    fPlace = place;
    return true;
}
