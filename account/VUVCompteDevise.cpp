// The account's currency: euro amounts, the commands that write a copy of the
// account converted into another currency, and the plain saved copy.
#include "account/VUVCompte.h"
#include "account/VUVDocumentHooks.h"
#include "app/VUVContainerAssistants.h"

#include "core/CPDates.h"
#include "core/CPDevise.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"

#include <cstring>

namespace {
enum : short { kVUVCompteConvertProgressList = 269, kVUVCompteConvertProgressIndex = 20 };
enum : short { kVUVCompteConvertPromptList = 353, kVUVCompteConvertEuroPromptIndex = 75 };
enum : short { kVUVCompteCopyNameList = 361, kVUVCompteCopyNameIndex = 1, kVUVCompteCopyPromptIndex = 62 };
enum : short { kVUVCompteCopyProgressIndex = 20 };
constexpr uint32_t kXEU = CPFourCC('X', 'E', 'U', ' ');
} // namespace

bool VUVCompte::IsCompteEuro() {
    const uint32_t devise = GetCompteDevise();
    return devise == kCPDeviseEuro || devise == kXEU;
}

double VUVCompte::MontantToEuro(double amount) {
    if (IsCompteEuro()) return amount;
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) throw CPException(kParamErr);
    return group->MontantToDevise(kCPDeviseEuro, group->DeviseToMontant(GetCompteDevise(), amount));
}

double VUVCompte::EuroToMontant(double amount) {
    if (IsCompteEuro()) return amount;
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) throw CPException(kParamErr);
    return group->MontantToDevise(GetCompteDevise(), group->DeviseToMontant(kCPDeviseEuro, amount));
}

unsigned char* VUVCompte::MakeDeviseFileName(const unsigned char* name, uint32_t devise, unsigned char* result) {
    unsigned char out[256] = {};
    std::memcpy(out, name, size_t(name[0]) + 1);
    const short open = CPStrPos(out, '[');
    const short close = CPStrPos(out, ']');
    // "Compte [FRF]": the code and the space before it go.
    if (open > 0 && close == open + 4) {
        out[0] = uint8_t(open - 1);
        if (out[0] > 0 && out[out[0]] == ' ') --out[0];
    }
    auto append = [&out](unsigned char c) {
        if (out[0] < 255) out[++out[0]] = c;
    };
    append('[');
    for (int i = 3; i >= 0; --i) {
        const unsigned char c = uint8_t(devise >> (8 * i));
        if (c != ' ' && c != 0) append(c);
    }
    append(']');
    std::memcpy(result, out, size_t(out[0]) + 1);
    return result;
}

bool VUVCompte::DoUserConvertToDevise() {
    // The assistant chooses the currency, then calls the conversion below.
    const auto assistant = gDocumentHooks.assistants.compteConvertDevise;
    return assistant && assistant(*this);
}

namespace {

// Writes the converted copy with its progress, between 'USER' 20 and 21; 21 also
// when the copy fails, so that listeners never stay in long-work mode.
void WriteConvertedCopy(VUVCompte& compte, const FSSpec& file, uint32_t devise,
                        short progressIndex = kVUVCompteConvertProgressIndex) {
    auto copy = [&] {
        CPString title(kVUVCompteConvertProgressList, progressIndex);
        CPProgressDial dialog(title, 0, 0);
        compte.CopyToFile(file, &dialog, devise, compte.GetHistoriqueDate());
    };
    if (VUVUserPreferences* group = VUVGetUserPreferences()) group->RunLongWork(copy);
    else copy();
}

// The place of a copy, asked with the prompt of the given index and the proposed
// name; false when the user cancels. The account's own file is never the place.
bool ChooseCopyPlace(const FSSpec& mine, short promptIndex, const unsigned char* proposed, FSSpec* chosen) {
    const PlatformMessage message = CPListMessage(kVUVCompteConvertPromptList, promptIndex);
    bool replacing = false;
    if (!PlatformUI().SaveFile(message, std::string(reinterpret_cast<const char*>(proposed + 1), proposed[0]), &mine,
                               *chosen, replacing))
        return false;
    if (PlatformEqualSpecs(*chosen, mine)) throw CPException(kParamErr);
    return true;
}

void PlaceInGroup(VUVCompte& compte, const FSSpec& file, bool replace, bool open) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) return;
    short position = 0;
    if (replace && group->GetCompteIndex(compte, &position)) group->SetNthCompte(position, file);
    if (open) group->OpenCompte(file, true, false);
}

} // namespace

void VUVCompte::DoUserConvertToDevise(uint32_t devise, bool replaceInGroup, bool open) {
    FSSpec mine;
    GetCompteIdentifier(mine);
    FSSpec file = mine;
    MakeDeviseFileName(mine.name, devise, file.name);
    WriteConvertedCopy(*this, file, devise);
    PlaceInGroup(*this, file, replaceInGroup, open);
}

bool VUVCompte::DoUserConvertToEuro() {
    FSSpec mine;
    GetCompteIdentifier(mine);
    unsigned char proposed[256];
    MakeDeviseFileName(mine.name, kCPDeviseEuro, proposed);
    FSSpec chosen;
    if (!ChooseCopyPlace(mine, kVUVCompteConvertEuroPromptIndex, proposed, &chosen)) return false;
    WriteConvertedCopy(*this, chosen, kCPDeviseEuro);
    PlaceInGroup(*this, chosen, true, true);
    return true;
}

// The proposed name of a saved copy: the account's name is shortened by what passes
// 31 characters.
static void MakeCopyFileName(const unsigned char* name, unsigned char* out) {
    Str255 date = {};
    CPDateToShortString(PlatformNow(), date);
    Str255 shortName = {};
    std::memcpy(shortName, name, size_t(name[0]) + 1);
    for (;;) {
        CPString text(kVUVCompteCopyNameList, kVUVCompteCopyNameIndex);
        Str255 built = {};
        std::memcpy(built, static_cast<const unsigned char*>(text), size_t(text.GetLength()) + 1);
        CPStrInsertVar(built, 1, shortName);
        CPStrInsertVar(built, 2, date);
        if (built[0] <= 31 || shortName[0] == 0) {
            std::memcpy(out, built, size_t(built[0]) + 1);
            return;
        }
        shortName[0] = uint8_t(built[0] - 31 >= shortName[0] ? 0 : shortName[0] - (built[0] - 31));
    }
}

bool VUVCompte::DoUserSaveCopyAs() {
    FSSpec mine;
    GetCompteIdentifier(mine);
    Str255 name = {};
    GetName(name);
    unsigned char proposed[256];
    MakeCopyFileName(name, proposed);
    FSSpec chosen;
    if (!ChooseCopyPlace(mine, kVUVCompteCopyPromptIndex, proposed, &chosen)) return false;
    WriteConvertedCopy(*this, chosen, 0, kVUVCompteCopyProgressIndex);
    return true;
}
