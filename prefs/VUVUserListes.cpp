#include "prefs/VUVUserListes.h"

#include "account/VUVCompte.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserResourceHandler.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVCompteListes.h"
#include "mainwindow/VUVUserListView.h"
#include "platform/ColourPicker.h"
#include "platform/MacRoman.h"
#include "records/Mode.h"
#include "records/OperationAuto.h"
#include "records/VUVCompteBanqueInfos.h"
#include "records/VUVCompteResourceSets.h"
#include "records/VUVSharedDataStructures.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPDataViewerProviders.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <exception>

namespace {

using ListColumn = VUVCompteListeColumn;

enum : short { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2, kAlignOfType = -1 };

// Windows, sorts and columns of the group's lists, kept in the group file under these ids.
constexpr short kDevisesIDs[] = {1053, 1063, 10019};
constexpr short kModesIDs[] = {1054, 1064, 10020};
constexpr short kColorsIDs[] = {1056, 1066, 10022};

constexpr ListColumn kDevisesColumns[] = {
    {1, true, 150, kAlignLeft}, {2, true, 0, kAlignOfType}, {3, true, 0, kAlignOfType},
    {4, true, 200, kAlignLeft}, {5, true, 40, kAlignLeft},
};
constexpr short kSymbolColumn = 5, kSymbolMinWidth = 20, kSymbolMaxWidth = 200;

constexpr ListColumn kColorsColumns[] = {{1, true, 150, kAlignLeft}, {2, true, 40, kAlignCentre}};
constexpr short kSwatchColumn = 2, kSwatchTitleList = 375, kSwatchTitleIndex = 35;

// Texts of the group modes list: the rename prompt and its merge question (356), the
// rename question for the accounts (426).
enum : short {
    kModesStrings = 356,
    kRenamePromptIndex = 1,
    kRenameOntoExistingIndex = 2,
    kRenameProgressIndex = 7,
    kGroupStrings = 426,
};
// Seconds before the rename's bar shows: a group of a few accounts renames unseen.
constexpr short kRenameProgressDelay = 1;

void CopyText(const unsigned char* from, unsigned char* to) { std::memcpy(to, from, size_t(from[0]) + 1); }

// The provider of a group list with its own starting columns; columns past the header
// count are not shown at all.
class ColumnsProvider : public CPDataViewerResourceProvider {
public:
    ColumnsProvider(CPResourceSet& set, CPDataStructure& description, std::span<const ListColumn> columns,
                    unsigned short headers)
        : CPDataViewerResourceProvider(set, description), mColumns(columns), mHeaders(headers) {}

    unsigned short GetNbOfHeaders() override {
        const unsigned short all = CPDataViewerResourceProvider::GetNbOfHeaders();
        return mHeaders ? std::min(mHeaders, all) : all;
    }
    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override {
        if (!CPDataViewerResourceProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth,
                                                     title, style, insertAfter))
            return false;
        if (id != kCPCustomOrderHeaderID) VUVApplyListeColumns(mColumns, id, initiallyVisible, width, style);
        Adjust(id, minWidth, maxWidth, title);
        return true;
    }

protected:
    virtual void Adjust(short, short*, short*, unsigned char*) {}

private:
    std::span<const ListColumn> mColumns;
    unsigned short mHeaders;
};

class DevisesProvider : public ColumnsProvider {
public:
    using ColumnsProvider::ColumnsProvider;

protected:
    void Adjust(short id, short* minWidth, short* maxWidth, unsigned char*) override {
        if (id != kSymbolColumn) return;
        *minWidth = kSymbolMinWidth;
        *maxWidth = kSymbolMaxWidth;
    }
};

// The colour column: titled as a colour, its text the colour as "#RRGGBB" (copied,
// printed and searched as such).
class ColorsProvider : public ColumnsProvider {
public:
    ColorsProvider(VUVUserColorsSet& set, CPDataStructure& description)
        : ColumnsProvider(set, description, kColorsColumns, 2), mColors(set) {}

    // The colours' ids count from 0, which a line's reference cannot be: a line's
    // reference is its position, the colour's id one less.
    long DataIndexToDataRef(unsigned long index) override {
        return index >= 1 && index <= GetNbOfLines() ? long(index) : 0;
    }
    unsigned long DataRefToDataIndex(long ref) override {
        return ref >= 1 && (unsigned long)ref <= GetNbOfLines() ? (unsigned long)ref : 0;
    }
    bool ModifyData(unsigned long index) override {
        const short id = short(DataIndexToDataRef(index) - 1);
        if (id < 0) return false;
        Str255 name = {};
        try {
            return mColors.ModifyResource(id, name, nullptr);
        } catch (const std::exception&) {
            return false;
        }
    }
    void GetNthLine(unsigned long index, short headerID, unsigned char* text) override {
        text[0] = 0;
        const short id = short(DataIndexToDataRef(index) - 1);
        if (id < 0 || !mColors.ResourceExists(id)) return;
        if (headerID == 1) {
            mColors.GetResourceName(id, text);
            return;
        }
        PlatformRGBColor colour{};
        if (headerID == kSwatchColumn && mColors.GetResourceColor(id, colour))
            CopyText(CPString(PlatformColourText(colour).c_str()), text);
    }

protected:
    void Adjust(short id, short*, short*, unsigned char* title) override {
        if (id == kSwatchColumn) CopyText(CPString(kSwatchTitleList, kSwatchTitleIndex), title);
    }

private:
    VUVUserColorsSet& mColors;
};

// The colours' pane: the swatch of each colour, 25 pixels wide and centred in its cell.
class ColorsListView : public CPDataViewerListView {
public:
    ColorsListView(VUVUserColorsListe& liste, VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                   long top, long height, long binding)
        : CPDataViewerListView(&liste, window, parent, id, 0, top, -1, height, binding, liste.GetListHeader()),
          mListe(liste), mGroup(group) {
        SetDrawFocusRing(false);
        SetLinesListing(group.GetLinesListing());
    }
    std::string GetAccessibleName() override {
        Str255 name = {};
        mGroup.GetName(name);
        return "Couleurs du groupe " +
               PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
    }
    void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style,
                      bool selected) override {
        if (columnId != kSwatchColumn || !env) {
            CPDataViewerListView::DrawLineItem(env, line, columnId, r, style, selected);
            return;
        }
        constexpr short kWidth = 25, kCorner = 4;
        const short id = short(mListe.DataIndexToDataRef(short(mListe.ListToDataIndex((unsigned long)line))) - 1);
        PlatformRGBColor colour{};
        if (!mGroup.GetColors()->ResourceExists(id)) return;
        mGroup.GetColor(id, &colour, nullptr);
        env->SetForeColor(colour);
        const short left = short((r.left + r.right - kWidth) / 2);
        env->PaintRoundRect(Rect{short(r.top + 2), left, short(r.bottom - 2), short(left + kWidth)}, kCorner);
    }

private:
    VUVUserColorsListe& mListe;
    VUVUserPreferences& mGroup;
};

// The group's modes with the name alone as a column.
class ModesNameStructure : public VUVUserModeDataStructure {
public:
    using VUVUserModeDataStructure::VUVUserModeDataStructure;
    int16_t GetNbOfProperties() const override { return 1; }
};

std::string Text(const unsigned char* pascal) {
    return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(pascal + 1), pascal[0]));
}

} // namespace

// ---- currencies

VUVUserDevisesListe::VUVUserDevisesListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group)
    : VUVUserListeParts(std::make_unique<VUVDeviseDataStructure>(group.GetDevises())),
      VUVUserDataViewer(supervisor, group, false, kDevisesIDs[0], kDevisesIDs[1], kDevisesIDs[2]) {
    SetDataStructure(mDescription.get(), false);
    SetDataProvider(new DevisesProvider(*group.GetDevises(), *mDescription, kDevisesColumns, 0), true);
    LoadPreferences();
}

void VUVUserDevisesListe::IDataViewer(CPWindow* host) {
    VUVUserDataViewer::IDataViewer(host);
    if (GetListView()) GetListView()->SetCanMoveSelection(true);
}

std::unique_ptr<CPDataViewerListView> VUVUserDevisesListe::MakeListView(CPWindow* window, CPPane* parent,
                                                                        short height, long resizing) {
    return std::make_unique<VUVUserListView>(*this, GetUserPrefs(), window, height, "Devises", parent, resizing);
}

// ---- colours

VUVUserColorsListe::VUVUserColorsListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group)
    : VUVUserListeParts(std::make_unique<VUVColorDataStructure>(group.GetColors())),
      VUVUserDataViewer(supervisor, group, false, kColorsIDs[0], kColorsIDs[1], kColorsIDs[2]) {
    SetDataStructure(mDescription.get(), false);
    SetDataProvider(new ColorsProvider(*group.GetColors(), *mDescription), true);
    LoadPreferences();
}

std::unique_ptr<CPDataViewerListView> VUVUserColorsListe::MakeListView(CPWindow* window, short height) {
    return std::make_unique<ColorsListView>(*this, GetUserPrefs(), window, nullptr, 1, 0, height, 2 | 16);
}

std::unique_ptr<CPDataViewerListView> VUVUserColorsListe::MakeListView(CPWindow* window, CPPane* parent, uint32_t id,
                                                                       long top) {
    constexpr long kFollowSize = 16 | 32;
    return std::make_unique<ColorsListView>(*this, GetUserPrefs(), window, parent, id, top, -1, kFollowSize);
}

// ---- payment modes

VUVUserModesListe::VUVUserModesListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group)
    : VUVUserTableDataViewer(supervisor, group, std::make_unique<VUVUserModeHandler>(group),
                             std::make_unique<ModesNameStructure>(group.GetModes()), true, kModesIDs[0],
                             kModesIDs[1], kModesIDs[2]) {
    LoadPreferences();
}

void VUVUserModesListe::IDataViewer(CPWindow* host) {
    VUVUserTableDataViewer::IDataViewer(host);
    if (GetListView()) GetListView()->SetCanMoveSelection(true);
}

namespace {

// Where an account uses one payment mode, to give the uses back after a merge.
struct ModeUses {
    short mode = 0;
    std::vector<int32_t> operations;
    bool byDefault = false;
    std::vector<short> preds, autos, libelles;
};

template <class T> std::vector<short> UsesIn(CPResourceSet_T<T>* set, short mode) {
    std::vector<short> ids;
    if (!set) return ids;
    for (short n = 1, count = set->GetResourcesCount(); n <= count; ++n) {
        const short id = set->GetNthResource(n, false);
        T record;
        set->GetResource(id, &record);
        if (record.mode == mode) ids.push_back(id);
    }
    return ids;
}

template <class T> void GiveBack(CPResourceSet_T<T>* set, const std::vector<short>& ids, short mode) {
    if (!set) return;
    for (short id : ids) {
        if (!set->ResourceExists(id)) continue;
        T record;
        set->GetResource(id, &record);
        record.mode = mode;
        set->SetResource(id, record);
    }
}

ModeUses FindUses(VUVCompte& compte, short mode) {
    ModeUses uses;
    uses.mode = mode;
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
        if (op.mode == mode) uses.operations.push_back(id);
    VUVCompteDefaultValues values;
    compte.GetDefaultValues(&values);
    uses.byDefault = values.mode == mode;
    uses.preds = UsesIn(compte.GetOpPredefinies(), mode);
    uses.autos = UsesIn(compte.GetOpAutomatiques(), mode);
    uses.libelles = UsesIn(compte.GetLibelles(), mode);
    return uses;
}

void GiveBack(VUVCompte& compte, const ModeUses& uses) {
    for (int32_t id : uses.operations) {
        Operation op;
        compte.GetOperation(id, &op);
        if (op.mode == uses.mode) continue;
        op.mode = uses.mode;
        compte.ModifyOperation(id, op);
    }
    if (uses.byDefault) {
        VUVCompteDefaultValues values;
        compte.GetDefaultValues(&values);
        values.mode = uses.mode;
        compte.SetDefaultValues(values);
    }
    GiveBack(compte.GetOpPredefinies(), uses.preds, uses.mode);
    GiveBack(compte.GetOpAutomatiques(), uses.autos, uses.mode);
    GiveBack(compte.GetLibelles(), uses.libelles, uses.mode);
}

} // namespace

std::function<void(VUVCompte&)> VUVUserModesListe::RenameModeInCompte(VUVCompte& compte, const unsigned char* oldName,
                                                                      const unsigned char* newName) {
    CPResourceSet* modes = compte.GetModes();
    if (!modes || !modes->ResourceExists(oldName) || CPEqualString(oldName, newName, true)) return {};
    const short id = modes->GetResourceID(oldName);
    CPString before(oldName);
    // A name that only changes case or accents finds the mode itself: a plain rename.
    if (!modes->ResourceExists(newName) || modes->GetResourceID(newName) == id) {
        modes->SetResourceName(id, newName);
        return [id, before](VUVCompte& c) {
            if (CPResourceSet* m = c.GetModes(); m && m->ResourceExists(id)) m->SetResourceName(id, before);
        };
    }
    // A mode of that name already there: the old one's uses move to it, the old one stays.
    const short existing = modes->GetResourceID(newName);
    ModeUses uses = FindUses(compte, id);
    try {
        compte.ChangeMode(id, existing);
    } catch (...) {
        GiveBack(compte, uses);
        throw;
    }
    return [uses](VUVCompte& c) { GiveBack(c, uses); };
}

void VUVUserModesListe::RenameInCompte(short, const unsigned char* oldName, const unsigned char* newName,
                                       VUVCompte& compte) {
    RenameModeInCompte(compte, oldName, newName);
}

bool VUVUserModesListe::RenameInAllComptes(short ref, const unsigned char* oldName, const unsigned char* newName,
                                           const std::vector<FSSpec>& files, std::string* failedCompte) {
    std::vector<RenamedCompte> done;
    return RenameInAllComptes(ref, oldName, newName, files, failedCompte, done);
}

void VUVUserModesListe::PutBack(const std::vector<RenamedCompte>& done, const unsigned char* newName) {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        try {
            // The account holds the new name the group does not have yet.
            ForEachCompte({it->file}, {CPString(newName)}, it->undo);
        } catch (const std::exception&) {
            // Nothing more can be done for that one; the others still go back.
        }
    }
}

bool VUVUserModesListe::RenameInAllComptes(short, const unsigned char* oldName, const unsigned char* newName,
                                           const std::vector<FSSpec>& files, std::string* failedCompte,
                                           std::vector<RenamedCompte>& done) {
    // A mode without a name could be told apart from none nor matched by name.
    if (newName[0] == 0) return false;
    // One bar for the whole walk, a step per account.
    CPProgressDial progress(kModesStrings, kRenameProgressIndex, 0, kRenameProgressDelay);
    for (size_t n = 0; n < files.size(); ++n) {
        const FSSpec& file = files[n];
        progress.SetValue(short(n * 100 / files.size()));
        progress.ShowIfTime();
        std::string name = Text(file.name);
        try {
            ForEachCompte({file}, {CPString(oldName)}, [&](VUVCompte& compte) {
                Str255 shown = {};
                compte.GetName(shown);
                name = Text(shown);
                if (auto undo = RenameModeInCompte(compte, oldName, newName))
                    done.push_back({file, std::move(undo)});
            });
        } catch (const std::exception&) {
            // The accounts done so far are put back, last first.
            PutBack(done, newName);
            done.clear();
            if (failedCompte) *failedCompte = name;
            return false;
        }
    }
    progress.SetValue(100);
    return true;
}

bool VUVUserModesListe::RenameLine(long ref) {
    CPResourceSet* modes = GetUserPrefs().GetModes();
    const short id = short(ref);
    if (!modes || !id || !modes->ResourceExists(id)) return false;
    Str255 oldName = {}, newName = {};
    modes->GetResourceName(id, oldName);
    CopyText(oldName, newName);
    if (!CPAskDialog(kModesStrings, kRenamePromptIndex, newName)) return false;
    // Checked once, before anything changes: the group would refuse it after the accounts took it.
    if (newName[0] == 0) {
        CPBeep();
        return false;
    }
    if (CPEqualString(oldName, newName, true)) return false;
    if (modes->ResourceExists(newName) && !CPYesOrNotDialog(kModesStrings, kRenameOntoExistingIndex)) return false;
    auto* provider = GetDataProvider();
    if (!provider) return false;
    const std::vector<FSSpec> files = GetCompteFiles();
    std::vector<RenamedCompte> done;
    if (CPYesOrNotDialog(kGroupStrings, kVUVRenameInComptesQuestionIndex)) {
        std::string failed;
        if (!RenameInAllComptes(id, oldName, newName, files, &failed, done)) {
            std::string mac;
            PlatformUTF8ToMacRoman(failed, mac);
            CPAsk().Alert(CPListMessage(kModesStrings, kVUVRenameFailedInCompteIndex, CPString(mac.c_str())));
            return false;
        }
    }
    // The group's rename and the accounts' are one change: a group that refuses it
    // gets the accounts put back.
    bool renamed = false;
    try {
        renamed = provider->RenameData(DataRefToDataIndex(id), newName);
    } catch (...) {
        PutBack(done, newName);
        throw;
    }
    if (!renamed) PutBack(done, newName);
    return renamed;
}

VUVUserDataViewer* VUVOpenUserListe(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group,
                                    const std::string& table) {
    VUVUserDataViewer* liste = nullptr;
    const char* title = nullptr;
    if (table == "devises") {
        liste = new VUVUserDevisesListe(supervisor, group);
        title = "Devises";
    } else if (table == "modes") {
        liste = new VUVUserModesListe(supervisor, group);
        title = "Modes de paiement";
    } else if (table == "couleurs") {
        liste = new VUVUserColorsListe(supervisor, group);
        title = "Couleurs";
    } else {
        return nullptr;
    }
    std::string mac;
    PlatformUTF8ToMacRoman(title, mac);
    liste->MakeWindow(CPString(mac.c_str()));
    return liste;
}
