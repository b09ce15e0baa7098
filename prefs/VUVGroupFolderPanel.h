// The step of the folder-making assistants that places the new folder of accounts: in
// "Comptes professionnels" of the Documents folder under the typed name (the folder
// made when missing, a name already there refused), or wherever the save dialog says.
// The assistant keeps the answers: the folder's name and its place.
#pragma once

#include "core/CPFiles.h"
#include "ui/CPAssistantForm.h"

class VUVGroupFolderPanel : public CPAssistantFormPanel {
public:
    // groupName and place are the assistant's; inDocuments ticks the Documents choice at
    // first. With proposeName, an empty name starts as the default one, the typed name is
    // kept as it is typed and the save dialog proposes it; otherwise the name is kept at
    // Suite and the save dialog proposes the default name.
    VUVGroupFolderPanel(CPAssistantForm* form, unsigned char* groupName, FSSpec& place, bool inDocuments,
                        bool proposeName);

    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;

private:
    bool ChooseElsewhere();
    // The folder "Comptes professionnels" of the Documents folder, made when missing,
    // and the new folder's place in it; false when that place is taken or cannot be made.
    bool PlaceInDocuments(const unsigned char* name);

    unsigned char* fGroupName;
    FSSpec& fPlace;
    bool fProposeName;
    CPAssistantFormRadioBtn *fDocuments, *fElsewhere;
    CPAssistantFormEditText* fName;
    CPAssistantFormStaticText* fBadName;
};
