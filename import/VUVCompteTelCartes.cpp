// The card views of the bank-data module: the current card, its outstanding lines
// beside the operations paid with it, a deferred debit of the statement ticked off
// against them and settled when its view is left, and the card lines that a load
// brings, replacing or joining the ones held.
#include "import/VUVCompteTel.h"

#include "account/VUVCompte.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "records/Operation.h"
#include "ui/CPPopUpButton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace {

constexpr double kExact = 0.0001;
constexpr short kComptePrompts = 353;
constexpr short kNoLineIndex = 15, kNotDebitIndex = 16;
enum : short { kPanelOperations = 1, kPanelCartes = 2 };

std::string_view Number(const unsigned char* p) { return {reinterpret_cast<const char*>(p + 1), p[0]}; }

} // namespace

// ---------------------------------------------------------------- card lines held

VUVCardLineKeys::VUVCardLineKeys(const VUVCompteTel& module) : mOneCard(module.fCartes->GetResourcesCount() == 1) {
    const std::unordered_set<uint32_t> pending(module.fPendingDeletes.begin(), module.fPendingDeletes.end());
    for (const VUVInternetDataItem& line : module.fAllData)
        if (line.kind == kVUVDataCarte && !pending.count(line.filePos))
            mNumbers.emplace(Key(line), std::string(Number(line.numero)));
}

std::string VUVCardLineKeys::Key(const VUVInternetDataItem& line) {
    // Amounts of either sign, to the cent: the banks give two decimals.
    return std::string(Number(line.libelle)) + '\t' + std::to_string(line.date) + '\t' +
           std::to_string(std::llabs(std::llround(line.montant * 100)));
}

bool VUVCardLineKeys::Has(const VUVInternetDataItem& line) const {
    const auto [from, to] = mNumbers.equal_range(Key(line));
    for (auto it = from; it != to; ++it)
        if (mOneCard || VUVCompteTel::NoCartesAreTheSame(it->second, Number(line.numero))) return true;
    return false;
}

bool VUVCardLineKeys::Take(const VUVInternetDataItem& line) {
    if (Has(line)) return false;
    mNumbers.emplace(Key(line), std::string(Number(line.numero)));
    return true;
}

bool VUVCompteTel::CanLoadEncoursCarte(const VUVInternetDataItem& line) { return !VUVCardLineKeys(*this).Has(line); }

void VUVCompteTel::BeforeLoadingEncoursCarte(const unsigned char* number) {
    Mode mode;
    short id = 0;
    if (!(number ? GetEncoursCarte(number, &mode, &id) : GetEncoursCarte(&mode, &id))) return;
    // A card with statements of its own keeps its lines until its deferred debit.
    if (mode.releveSepare) return;
    const bool oneCard = fCartes->GetResourcesCount() == 1;
    std::unordered_set<uint32_t> queued(fPendingDeletes.begin(), fPendingDeletes.end());
    for (const VUVInternetDataItem& line : fAllData) {
        if (line.kind != kVUVDataCarte || line.deleted || queued.count(line.filePos)) continue;
        if (number && !NoCartesAreTheSame(Number(line.numero), Number(number))) continue;
        if (oneCard || (mode.noCarte[0] && NoCartesAreTheSame(Number(line.numero), Number(mode.noCarte)))) {
            fPendingDeletes.push_back(line.filePos);
            queued.insert(line.filePos);
        }
    }
}

void VUVCompteTel::FollowMoved(const std::unordered_map<uint32_t, uint32_t>& moved) {
    const auto follow = [&](uint32_t& pos) {
        auto it = moved.find(pos);
        if (it != moved.end()) pos = it->second;
    };
    for (auto& pos : fPendingDeletes) follow(pos);
    follow(mDebitFilePos);
}

// ---------------------------------------------------------------- the current card

bool VUVCompteTel::GetEncoursCarte(Mode* mode, short* id) {
    VUVCompteInternetPrefs prefs;
    GetCompte().GetPrefs(prefs);
    if (!prefs.encoursMode || !fCartes->ResourceExists(prefs.encoursMode)) return false;
    if (mode) fCartes->GetResource(prefs.encoursMode, mode);
    if (id) *id = prefs.encoursMode;
    return true;
}

bool VUVCompteTel::GetEncoursCarte(const unsigned char* number, Mode* mode, short* id) {
    const short count = fCartes->GetResourcesCount();
    for (short n = 1; n <= count; ++n) {
        const short card = fCartes->GetNthResource(n, false);
        Mode m;
        fCartes->GetResource(card, &m);
        if (!NoCartesAreTheSame(Number(m.noCarte), Number(number))) continue;
        if (mode) *mode = m;
        if (id) *id = card;
        return true;
    }
    return false;
}

bool VUVCompteTel::GetEncoursCarteNo(unsigned char* number) {
    number[0] = 0;
    Mode mode;
    if (!GetEncoursCarte(&mode)) return false;
    const uint8_t n = uint8_t(std::min<int>(mode.noCarte[0], kVUVDataNumeroMax));
    number[0] = n;
    std::copy_n(mode.noCarte + 1, n, number + 1);
    return true;
}

void VUVCompteTel::SetEncoursCarte(short id, bool load) {
    // The card alone is stored: the other settings stay as the user left them.
    VUVCompteInternetPrefs prefs;
    GetCompte().GetPrefs(prefs);
    if (prefs.encoursMode != id) {
        prefs.encoursMode = id;
        GetCompte().SetPrefs(prefs);
    }
    EncoursCartesChanged();
    if (load) LoadDownloadedEncours();
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelCarteChanged, &id);
}

void VUVCompteTel::EncoursCartesChanged() {
    if (mCartesPopUp) {
        mCartesPopUp->RemoveItems();
        short current = 0;
        GetEncoursCarte(nullptr, &current);
        const short count = fCartes->GetResourcesCount();
        short chosen = 1;
        for (short n = 1; n <= count; ++n) {
            const short card = fCartes->GetNthResource(n, false);
            Str255 name = {};
            fCartes->GetResourceName(card, name);
            mCartesPopUp->AddItem(name, true, false, false);
            if (card == current) chosen = n;
        }
        if (count) mCartesPopUp->SetValue(chosen);
        mCartesPopUp->Show(count > 0); // an account without cards has no card to choose
    }
    LoadData();
}

void VUVCompteTel::DoSelectEncoursCarte(short item) {
    if (item < 1 || item > fCartes->GetResourcesCount()) return;
    SetEncoursCarte(fCartes->GetNthResource(item, false), true);
    Reset();
    Preload();
    SumEncours();
    DoUserFindFirstValidData(false);
}

void VUVCompteTel::LoadDownloadedEncours() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    short id = 0;
    if (!group || !GetEncoursCarte(nullptr, &id)) return;
    FSSpec compte;
    GetCompte().GetCompteIdentifier(compte);
    Str255 name = {};
    fCartes->GetResourceName(id, name);
    std::vector<FSSpec> files;
    group->GetReleveCarteFiles(compte, name, files);
    for (const FSSpec& file : files) LoadBanqueFile(file, false, false);
    if (!files.empty()) group->DeleteRelevesInternetFiles(files);
}

// ---------------------------------------------------------------- switching views

double VUVCompteTel::GetEncoursTotal() const {
    // The outstanding view follows its lines as they are loaded, made operations or
    // deleted; the deferred debit's amount stays what it was.
    if (!GetEncours()) return mEncoursTotal;
    double sum = 0;
    for (uint32_t at : fShown) sum += fAllData.Montant(at);
    return 0 - sum;
}

void VUVCompteTel::SumEncours() {
    if (fShowDebitDiffere) return; // the deferred debit's amount stays the total
    double sum = 0;
    for (uint32_t at : fShown) sum += fAllData.Montant(at);
    mEncoursTotal = 0 - sum;
}

void VUVCompteTel::ReloadView() {
    GetActionHandler().ClearLastAction();
    Reset();
    Preload();
    EncoursCartesChanged();
    SumEncours();
    LoadDownloadedEncours();
    LoadData();
    SumEncours();
}

bool VUVCompteTel::ShowEncours() {
    if (InCardView()) return false;
    fShowEncours = true;
    fShowDebitDiffere = false;
    ReloadView();
    return true;
}

bool VUVCompteTel::ShowDebitDiffere(uint32_t shown) {
    if (InCardView() || shown < 1 || shown > fShown.size()) return false;
    const VUVInternetDataItem line = GetDataItem(shown);
    if (!FindAll(line.filePos)) return false;
    mDebitDate = line.date;
    mDebitFilePos = line.filePos;
    mEncoursTotal = 0 - line.montant;
    mPointeTotal = 0;
    fShowEncours = fShowDebitDiffere = true;
    ReloadView();
    return true;
}

void VUVCompteTel::SettleDebitDiffere() {
    const uint32_t at = FindAll(mDebitFilePos);
    if (!at) return;
    if (std::fabs(mEncoursTotal - mPointeTotal) < kExact)
        fAllData.SetFlag(at - 1, &VUVInternetDataItem::deleted, true);
    else
        fAllData.SetMontant(at - 1, fAllData.Montant(at - 1) + mPointeTotal); // what is still to be covered
}

bool VUVCompteTel::ShowOperations() {
    if (!InCardView()) return false;
    if (fShowDebitDiffere) {
        SettleDebitDiffere();
        GetActionHandler().ClearLastAction();
        fShowDebitDiffere = false;
    }
    fShowEncours = false;
    Reset();
    Preload();
    LoadData();
    return true;
}

void VUVCompteTel::DoEventShowEncours() {
    const std::vector<uint32_t> selected = fDataSelection;
    if (ShowEncours()) {
        short panel = kPanelCartes;
        BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelViewChanged, &panel);
        mRememberedRow = selected.empty() ? -1 : int32_t(selected.front());
        DoUserFindFirstValidData(false);
    }
    BroadcastMessage(CPFourCC("CMDN"), 1, nullptr);
}

void VUVCompteTel::DoEventShowDebitDiffere(uint32_t shown) {
    const std::vector<uint32_t> selected = fDataSelection;
    if (ShowDebitDiffere(shown)) {
        short panel = kPanelCartes;
        BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelViewChanged, &panel);
        mRememberedRow = selected.empty() ? -1 : int32_t(selected.front());
        DoUserFindFirstValidData(false);
    }
    BroadcastMessage(CPFourCC("CMDN"), 1, nullptr);
}

void VUVCompteTel::DoEventShowOperations() {
    short panel = kPanelOperations;
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelViewChanged, &panel);
    if (ShowOperations() && mRememberedRow >= 1 && uint32_t(mRememberedRow) <= fShown.size()) {
        // The line that was chosen before, and its first match.
        const uint32_t row = uint32_t(mRememberedRow);
        SelectData({row});
        uint32_t position = 0;
        std::vector<uint32_t> rows;
        if (FindFirstValidOperation(row, true, &position, &rows) ||
            FindFirstValidOperation(row, false, &position, &rows))
            SelectOperations(rows);
    }
    BroadcastMessage(CPFourCC("CMDN"), 1, nullptr);
}

void VUVCompteTel::DoUserSwitchEncours() {
    if (GetEncours())
        DoEventShowOperations();
    else if (!InCardView())
        DoEventShowEncours();
}

void VUVCompteTel::DoUserSwitchDebitDiffere() {
    if (GetDebitDiffere()) {
        DoEventShowOperations();
        return;
    }
    if (InCardView()) return;
    if (fDataSelection.empty()) {
        CPAlertDialog(kComptePrompts, kNoLineIndex);
    } else if (fAllData.Montant(fShown[fDataSelection.front() - 1]) >= 0) {
        CPAlertDialog(kComptePrompts, kNotDebitIndex);
    } else {
        DoEventShowDebitDiffere(fDataSelection.front());
        return;
    }
    BroadcastMessage(CPFourCC("CMDN"), 1, nullptr);
}

// ---------------------------------------------------------------- the rest

void VUVCompteTel::DoUserAdded() {
    if (fDataSelection.empty()) return;
    const bool flag = !fAllData.Flag(fShown[fDataSelection.front() - 1], &VUVInternetDataItem::added);
    MarkData(ShownFilePos(fDataSelection), &VUVInternetDataItem::added, flag);
}

void VUVCompteTel::SetDataTextFont(short font) {
    mDataFont = font;
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelFontChanged, nullptr);
}

void VUVCompteTel::SetDataTextSize(short size) {
    mDataSize = size;
    BroadcastMessage(kVUVCompteTelMessage, kVUVCompteTelFontChanged, nullptr);
}

void VUVCompteTel::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    // The account's payment modes: a card added, changed or gone.
    if (broadcastClass == kCPResourceSetMessage &&
        sender == static_cast<CPBroadcaster*>(GetCompte().GetModes())) {
        if (code == 1 || (code >= 3 && code <= 7) || (code >= 9 && code <= 11)) EncoursCartesChanged();
        return;
    }
    VUVCompteModule::ListenTo(sender, broadcastClass, code, data);
}
