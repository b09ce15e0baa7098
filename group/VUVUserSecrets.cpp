#include "group/VUVUserSecrets.h"

#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/SecretStore.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// What a field holds in the secret's place; no typed key begins with it in practice,
// and one that did would only be looked up, never sent.
constexpr std::string_view kReferencePrefix = "@trousseau:";

std::string Text(const unsigned char* field) {
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

std::string MacText(const std::string& utf8) {
    std::string mac;
    if (!PlatformUTF8ToMacRoman(utf8, mac)) mac = utf8;
    return mac;
}

void SetText(unsigned char* field, const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), 255);
    field[0] = uint8_t(n);
    std::memcpy(field + 1, text.data(), n);
}

} // namespace

bool VUVIsSecretReference(const unsigned char* field) {
    return Text(field).rfind(kReferencePrefix, 0) == 0;
}

bool VUVSecretForFile(unsigned char* field, const unsigned char* label, bool* told) {
    if (field[0] == 0 || VUVIsSecretReference(field)) return true;
    PlatformSecretStore& store = PlatformSecrets();
    const std::string reference = PlatformNewSecretReference();
    if (store.Available() &&
        store.Store(reference, PlatformMacRomanToUTF8(Text(label)), PlatformMacRomanToUTF8(Text(field)))) {
        SetText(field, std::string(kReferencePrefix) + reference);
        return true;
    }
    if (told && !*told) {
        *told = true;
        CPAsk().Alert(CPListMessage(kVUVSecretsList, kVUVSecretNoStoreIndex, label));
    }
    field[0] = 0;
    return false;
}

bool VUVSecretInUse(const unsigned char* field, const unsigned char* prompt, std::string* secret) {
    if (field[0] != 0 && !VUVIsSecretReference(field)) {
        *secret = Text(field);
        return true;
    }
    if (field[0] != 0) {
        const std::string reference = Text(field).substr(kReferencePrefix.size());
        if (std::optional<std::string> stored = PlatformSecrets().Lookup(reference)) {
            *secret = MacText(*stored);
            return true;
        }
    }
    std::string typed;
    if (!PlatformUI().AskPassword(PlatformMessage{0, 0, Text(prompt)}, typed) || typed.empty()) return false;
    *secret = typed; // the prompt answers in Mac Roman
    std::fill(typed.begin(), typed.end(), '\0');
    return true;
}
