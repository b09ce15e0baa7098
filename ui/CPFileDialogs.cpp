#include "ui/CPFileDialogs.h"

#include "platform/UserInteraction.h"

#include <string>
#include <vector>

namespace {

std::string Text(const unsigned char* s) {
    return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string();
}

// The dialog shows the prompt as a title: no ending colon.
PlatformMessage Prompt(const unsigned char* prompt) {
    PlatformMessage m;
    m.text = Text(prompt);
    if (!m.text.empty() && m.text.back() == ' ') m.text.pop_back();
    if (!m.text.empty() && m.text.back() == ':') m.text.pop_back();
    if (!m.text.empty() && m.text.back() == ' ') m.text.pop_back();
    return m;
}

} // namespace

bool CPStandardChooseFile(const unsigned char* prompt, const FSSpec* defaultLocation, const uint32_t* types,
                          short typeCount, uint32_t, FSSpec* chosen, void*) {
    std::vector<uint32_t> typeList;
    if (types)
        for (short i = 0; i < typeCount; ++i)
            typeList.push_back(types[i]);
    FSSpec answer;
    if (!PlatformUI().ChooseFile(Prompt(prompt), defaultLocation, typeList, answer)) return false;
    if (chosen) *chosen = std::move(answer);
    return true;
}

bool CPStandardSaveFile(const unsigned char* prompt, const unsigned char* defaultName,
                        const FSSpec* defaultLocation, uint32_t, FSSpec* chosen, bool* replacing, void*) {
    FSSpec answer;
    bool replaces = false;
    if (!PlatformUI().SaveFile(Prompt(prompt), Text(defaultName), defaultLocation, answer, replaces))
        return false;
    if (chosen) *chosen = std::move(answer);
    if (replacing) *replacing = replaces;
    return true;
}
