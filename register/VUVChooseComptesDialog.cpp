#include "register/VUVChooseComptesDialog.h"

#include "core/CPString.h"
#include "platform/UserInteraction.h"

#include <string>

namespace {

std::string NameOf(const FSSpec& file) {
    return std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0]);
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

bool VUVChooseComptesDialog(const std::vector<FSSpec>& files, std::vector<FSSpec>& chosen) {
    chosen.clear();
    PlatformMessage prompt;
    prompt.listId = kVUVChooseComptesStrings;
    prompt.index = kVUVChooseComptesPromptIndex;
    const CPString text(kVUVChooseComptesStrings, kVUVChooseComptesPromptIndex);
    prompt.text.assign(reinterpret_cast<const char*>(static_cast<const unsigned char*>(text) + 1),
                       static_cast<const unsigned char*>(text)[0]);
    std::string answer;
    for (const FSSpec& file : files)
        answer += (answer.empty() ? "" : ";") + NameOf(file);
    if (!PlatformUI().AskText(prompt, answer)) return false;

    std::vector<bool> ticked(files.size(), false);
    size_t start = 0;
    while (start <= answer.size()) {
        size_t end = answer.find(';', start);
        if (end == std::string::npos) end = answer.size();
        const std::string name = Trimmed(answer.substr(start, end - start));
        start = end + 1;
        if (name.empty()) continue;
        bool found = false;
        for (size_t n = 0; n < files.size() && !found; ++n) {
            if (NameOf(files[n]) != name) continue;
            ticked[n] = found = true;
        }
        if (!found) return false;
    }
    for (size_t n = 0; n < files.size(); ++n)
        if (ticked[n]) chosen.push_back(files[n]);
    return true;
}
