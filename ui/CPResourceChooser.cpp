#include "ui/CPResourceChooser.h"

#include "core/CPResourceSet.h"
#include "platform/UserInteraction.h"

#include <string>

PlatformPoint gResourceSetDialogPos;

bool CPChooseResource(const unsigned char* title, CPResourceSet* set, short& id, bool, PlatformPoint&) {
    if (!set) return false;
    PlatformMessage prompt;
    if (title) prompt.text.assign(reinterpret_cast<const char*>(title + 1), title[0]);
    std::string answer;
    if (id != 0 && set->ResourceExists(id)) {
        unsigned char name[256] = {};
        set->GetResourceName(id, name);
        answer.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    if (!PlatformUI().AskText(prompt, answer)) return false;
    if (answer.size() > 255) answer.resize(255);
    unsigned char name[256];
    name[0] = (unsigned char)answer.size();
    answer.copy(reinterpret_cast<char*>(name + 1), answer.size());
    if (!set->ResourceExists(name)) return false;
    id = set->GetResourceID(name);
    return true;
}

bool CPChooseAndEditResource(const unsigned char* title, CPResourceSet* set, short& id, bool flag,
                             PlatformPoint& position) {
    return CPChooseResource(title, set, id, flag, position);
}
