// The group as XMD: the "GROUPE" section with the group's settings, budget posts,
// shared tables, invoices and, on request, its accounts; and the reader of one
// invoice's "FACTURE" section.
#include "group/VUVUserPreferences.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPHandle.h"
#include "core/CPNumbers.h"
#include "core/CPPropertyNames.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMDPieces.h"
#include "core/CPXMDStream.h"
#include "group/VUVCompteFileNames.h"
#include "group/VUVUserRecordSets.h"
#include "group/VUVUserSets.h"
#include "group/VUVUserTitresSet.h"
#include "platform/MemoryHandle.h"
#include "platform/UserInteraction.h"
#include "records/VUVArticleDataStructure.h"
#include "records/VUVImmobilisationDataStructure.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVOpAutoDataStructure.h"
#include "records/VUVSharedDataStructures.h"
#include "records/VUVXMDBindings.h"
#include "records/VUVUserBackupPrefs.h"
#include "records/VUVUserFacturesPrefs.h"
#include "records/VUVUserSynchroPrefs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr short kInvitesStrings = 353, kImportProgressIndex = 91;
constexpr short kDeviseCodesList = 277, kCompanionDeviseIndex = 2;

// ---- The value tags of the "GROUPE" section, in the order they are written, each
// bound to a field of the work records.

using Kind = VUVXMDKind;
using Binding = VUVXMDBinding;

struct Fields {
    Str255 name = {};
    bool hasPassword = false;
    VUVUserComptesPrefs comptes;
    VUVUserAddress address;
    VUVUserBackupPrefs backup;
    VUVUserSendSoldesPrefs soldes;
    VUVUserEcheancierPrefs echeancier;
    VUVUserAchatsPrefs achats;
    VUVUserFacturesPrefs factures;
    VUVUserSiteMarchandPrefs site;
    VUVUserSynchroPrefs synchro;
};

std::vector<Binding> Bindings(Fields& f) {
    VUVUserAddress& a = f.address;
    VUVUserSendSoldesPrefs& s = f.soldes;
    VUVUserAchatsPrefs& h = f.achats;
    VUVUserFacturesPrefs& x = f.factures;
    VUVUserSiteMarchandPrefs& m = f.site;
    VUVUserSynchroPrefs& y = f.synchro;
    std::vector<Binding> bindings = {
        Binding{"NOM", Kind::kName, f.name, sizeof(f.name)},
        Binding{"MOTDEPASSE", Kind::kPassword, &f.hasPassword, 1},
        Binding{"COMPTES_DEVISE", Kind::kCode, &f.comptes.devise, 4},
        VUVXMDUnsigned("COMPTES_SORTBY", f.comptes.sortOrder),
    };
    VUVXMDAddressBindings(bindings, a);
    bindings.insert(bindings.end(), {
        VUVXMDText("ADRESSE_SIREN", a.siren, true),
        VUVXMDText("ADRESSE_ETABLISSEMENT", a.etablissement, true),
        VUVXMDText("ADRESSE_CODEAPE", a.codeAPE, true),
        VUVXMDFlag("BACKUP_ACTIF", f.backup.enabled),
        VUVXMDDate("BACKUP_DATE", f.backup.nextDate),
        VUVXMDUnsigned("BACKUP_INTERVAL", f.backup.delay),
        VUVXMDUnsigned("ENVOISOLDES_METHODE", s.sendMethod),
        VUVXMDText("ENVOISOLDES_EMAIL_EMAIL", s.email),
        VUVXMDText("ENVOISOLDES_EMAIL_SMTP", s.emailSMTP),
        VUVXMDFlag("ENVOISOLDES_EMAIL_AUTO", s.emailAuto),
        VUVXMDDate("ENVOISOLDES_EMAIL_DATE", s.emailNextDate),
        VUVXMDSigned("ENVOISOLDES_EMAIL_INTERVAL", s.emailDelay),
        VUVXMDText("ENVOISOLDES_ADDRESS_ID", s.addressID),
        VUVXMDFlag("ENVOISOLDES_ADDRESS_AUTO", s.addressUpdateAuto),
        VUVXMDText("ENVOISOLDES_CAL_ID", s.taskID),
        VUVXMDFlag("ENVOISOLDES_CAL_AUTO", s.taskUpdateAuto),
        VUVXMDText("ENVOISOLDES_IPHONE_KEY", s.phoneID, true),
        VUVXMDFlag("ENVOISOLDES_IPHONE_AUTO", s.phoneUpdateAuto, true),
        VUVXMDFlag("ECHEANCIER_AUTO", f.echeancier.synchronize),
        VUVXMDSigned("ACHATS_COMPTEUR_1", h.next1),
        VUVXMDText("ACHATS_FORMAT_1", h.format1),
        VUVXMDSigned("ACHATS_COMPTEUR_2", h.next2),
        VUVXMDText("ACHATS_FORMAT_2", h.format2),
        VUVXMDSigned("ACHATS_COMPTEUR_3", h.next3),
        VUVXMDText("ACHATS_FORMAT_3", h.format3),
        VUVXMDSigned("FACTURE_NO_DEVIS", x.nextNoDevis),
        VUVXMDText("FACTURE_FORMAT_DEVIS", x.formatNoDevis),
        VUVXMDSigned("FACTURE_NO_BL", x.nextNoBL),
        VUVXMDText("FACTURE_FORMAT_BL", x.formatNoBL),
        VUVXMDSigned("FACTURE_NO_FACTURE", x.nextNoFacture),
        VUVXMDText("FACTURE_FORMAT_FACTURE", x.formatNoFacture),
        VUVXMDText("FACTURE_LIBELLE1", x.libelle1),
        VUVXMDText("FACTURE_LIBELLE2", x.libelle2),
        VUVXMDText("FACTURE_LIBELLE3", x.libelle3),
        VUVXMDText("FACTURE_LIBELLE4", x.libelle4),
        VUVXMDFlag("FACTURE_PREVU_SI_BL", x.createOpPrevuSiBL),
        VUVXMDFlag("PIMBREL", m.pimbrel),
        VUVXMDText("PIMBREL_WEBSITE", m.pimbrelWebSite),
        VUVXMDText("PIMBREL_KEY", m.pimbrelKey),
        VUVXMDSigned("PIMBREL_INDEX", m.pimbrelIndex),
        VUVXMDFlag("PIMBREL_FACTURES", m.pimbrelFactures),
        VUVXMDSigned("PIMBREL_CPT_PAYPAL", m.pimbrelComptePaypal),
        VUVXMDSigned("PIMBREL_CPT_OTHER", m.pimbrelCompteOgone),
        VUVXMDFlag("SYNCHRO_ON", y.on),
        VUVXMDUnsigned("SYNCHRO_NOPIECE", y.nextNoPieceMethod),
        VUVXMDSigned("SYNCHRO_SHARED_FILE", y.sharedFileNoPieceAliasID),
        VUVXMDText("SYNCHRO_ONLINE_KEY", y.networkKey),
    });
    return bindings;
}


int64_t FieldNumber(const Binding& b) {
    const bool isSigned = b.kind == Kind::kSigned;
    switch (b.size) {
    case 1:
        return isSigned ? int64_t(*static_cast<int8_t*>(b.field)) : int64_t(*static_cast<uint8_t*>(b.field));
    case 2: {
        uint16_t v = 0;
        std::memcpy(&v, b.field, 2);
        return isSigned ? int64_t(int16_t(v)) : int64_t(v);
    }
    default: {
        uint32_t v = 0;
        std::memcpy(&v, b.field, 4);
        return isSigned ? int64_t(int32_t(v)) : int64_t(v);
    }
    }
}

// Stored into the field's width, as the field would keep it.
void SetFieldNumber(const Binding& b, int64_t value) {
    const uint64_t bits = uint64_t(value);
    switch (b.size) {
    case 1:
        *static_cast<uint8_t*>(b.field) = uint8_t(bits);
        break;
    case 2: {
        const uint16_t v = uint16_t(bits);
        std::memcpy(b.field, &v, 2);
        break;
    }
    default: {
        const uint32_t v = uint32_t(bits);
        std::memcpy(b.field, &v, 4);
        break;
    }
    }
}

// Signed decimal digits only; the value is wrapped into 64 bits at worst.
bool ReadInteger(const unsigned char* text, int64_t& value) {
    const std::string s = VUVXMDView(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    if (i >= s.size()) return false;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = std::min<uint64_t>(v * 10 + uint64_t(s[i] - '0'), uint64_t(1) << 40);
    }
    value = negative ? -int64_t(v) : int64_t(v);
    return true;
}

// The four characters of a code in the order the group makes codes from names; an
// unset code is four zero bytes.
void CodeText(uint32_t code, unsigned char* text) {
    text[0] = 4;
    for (int i = 0; i < 4; ++i)
        text[i + 1] = (unsigned char)(code >> (24 - 8 * i));
}

void WriteBinding(CPStream& stream, int16_t depth, const Binding& b, CPPlatform platform) {
    if (VUVXMDWritePlain(stream, depth, b, platform)) return;
    const CPString tag(b.tag);
    Str255 text = {};
    switch (b.kind) {
    case Kind::kUnsigned:
    case Kind::kSigned: {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(FieldNumber(b)));
        CPXMD_ExportValue(stream, depth, tag, CPString(digits), platform);
        break;
    }
    case Kind::kCode: {
        uint32_t code = 0;
        std::memcpy(&code, b.field, 4);
        CodeText(code, text);
        CPXMD_ExportValue(stream, depth, tag, text, platform);
        break;
    }
    default: break;
    }
}

// ---- The record-set lists, in the order they are written, with their tables.

constexpr uint32_t kListTypes[] = {
    CPFourCC("DEVI"), CPFourCC("FCAT"), CPFourCC("CATE"), CPFourCC("AFFE"), CPFourCC("MODE"),
    CPFourCC("TITR"), CPFourCC("COLO"), CPFourCC("TIER"), CPFourCC("CLFO"), CPFourCC("AFFA"),
    CPFourCC("TVA "), CPFourCC("DTVA"), CPFourCC("ARTI"), CPFourCC("IMMO"), CPFourCC("EXTL"),
    CPFourCC("SEL "), CPFourCC("FLTS"), CPFourCC("FLTR"),
};

// The group's set of that list type; null for a type the group has no set of.
CPResourceSet* ListSet(VUVUserPreferences& g, uint32_t type) {
    switch (type) {
    case CPFourCC("DEVI"):
        return g.GetDevises();
    case CPFourCC("CPTE"):
        return g.GetComptes();
    case CPFourCC("FCAT"):
        return g.GetCatFamilies();
    case CPFourCC("CATE"):
        return g.GetCategories();
    case CPFourCC("AFFE"):
        return g.GetAffectations();
    case CPFourCC("MODE"):
        return g.GetModes();
    case CPFourCC("TITR"):
        return g.GetTitres();
    case CPFourCC("COLO"):
        return g.GetColors();
    case CPFourCC("TIER"):
        return g.GetDico();
    case CPFourCC("CLFO"):
        return g.GetTiers();
    case CPFourCC("AFFA"):
        return g.GetAffaires();
    case CPFourCC("TVA "):
        return g.GetTVAs();
    case CPFourCC("DTVA"):
        return g.GetDeclarationsTVA();
    case CPFourCC("ARTI"):
        return g.GetArticles();
    case CPFourCC("IMMO"):
        return g.GetImmobilisations();
    case CPFourCC("EXTL"):
        return g.GetExternLinks();
    case CPFourCC("SEL "):
        return g.GetOpSelections();
    case CPFourCC("FLTS"):
        return g.GetFiltersSets();
    case CPFourCC("FLTR"):
        return g.GetFilters();
    default:
        return nullptr;
    }
}

// The property table of a list; null for a set without one. A category names its
// family, written before it.
std::unique_ptr<CPResourceStructure> ListStructure(VUVUserPreferences& g, uint32_t type) {
    switch (type) {
    case CPFourCC("DEVI"):
        return std::make_unique<VUVDeviseDataStructure>(g.GetDevises());
    case CPFourCC("CPTE"):
        return std::make_unique<VUVUserCompteDataStructure>(g.GetComptes());
    case CPFourCC("FCAT"):
        return std::make_unique<VUVCatFamilyDataStructure>(g.GetCatFamilies());
    case CPFourCC("CATE"):
        return std::make_unique<VUVCategorieDataStructure>(g.GetCategories());
    case CPFourCC("AFFE"):
        return std::make_unique<VUVAffectationDataStructure>(g.GetAffectations());
    case CPFourCC("MODE"):
        return std::make_unique<VUVUserModeDataStructure>(g.GetModes());
    case CPFourCC("TITR"):
        return std::make_unique<VUVTitreDataStructure>(g.GetTitres(), false);
    case CPFourCC("COLO"):
        return std::make_unique<VUVColorDataStructure>(g.GetColors());
    case CPFourCC("TIER"):
        return std::make_unique<VUVDicoDataStructure>(g.GetDico());
    case CPFourCC("CLFO"):
        return std::make_unique<VUVTiersDataStructure>(g.GetTiers());
    case CPFourCC("AFFA"):
        return std::make_unique<VUVAffaireDataStructure>(g.GetAffaires());
    case CPFourCC("TVA "):
        return std::make_unique<VUVTauxTVADataStructure>(g.GetTVAs());
    case CPFourCC("DTVA"):
        return std::make_unique<VUVDeclarationTVADataStructure>(g.GetDeclarationsTVA());
    case CPFourCC("ARTI"):
        return std::make_unique<VUVArticleDataStructure>(g.GetArticles(), g.GetCategories(), g.GetTVAs());
    case CPFourCC("IMMO"):
        return std::make_unique<VUVImmobilisationDataStructure>(g.GetImmobilisations());
    case CPFourCC("EXTL"): {
        auto* links = dynamic_cast<CPResourceSet_T<VUVExternLink>*>(g.GetExternLinks());
        return links ? std::make_unique<VUVExternLinkDataStructure>(links) : nullptr;
    }
    case CPFourCC("SEL "):
        return std::make_unique<VUVSelectionDataStructure>(g.GetOpSelections(), g.GetCategories(),
                                                           g.GetAffectations(), g.GetModes(), g.GetTVAs(),
                                                           g.GetTiers(), g.GetAffaires());
    case CPFourCC("FLTS"):
        return std::make_unique<VUVFilterSetDataStructure>(g.GetFiltersSets());
    case CPFourCC("FLTR"):
        return std::make_unique<VUVFilterDataStructure>(g.GetFilters(), g.GetCategories(),
                                                        g.GetAffectations(), g.GetModes(), g.GetTVAs(),
                                                        g.GetTiers(), g.GetAffaires(), g.GetFiltersSets());
    default:
        return nullptr;
    }
}

bool IsListType(uint32_t type) {
    return type == CPFourCC("CPTE") ||
           std::find(std::begin(kListTypes), std::end(kListTypes), type) != std::end(kListTypes);
}

void ExportList(VUVUserPreferences& g, CPStream& stream, int16_t* depth, uint32_t type, CPPlatform platform) {
    CPResourceSet* set = ListSet(g, type);
    const std::unique_ptr<CPResourceStructure> structure = set ? ListStructure(g, type) : nullptr;
    if (structure) {
        CPXMD_ExportResourceSet(stream, depth, type, *structure, platform);
        return;
    }
    // Without its table a set's records cannot be written: an export that left them
    // out would not bring the group back whole.
    if (set && set->GetResourcesCount() > 0) throw CPException(kUnimpErr);
    const CPDataTypeString name(type);
    CPXMD_ExportList(stream, depth, name, 0, platform);
    CPXMD_ExportUnList(stream, depth, name, platform);
}

// ---- Reading helpers.

bool NextList(CPStream& stream, CPPlatform platform, int32_t* count) {
    bool end = false;
    return stream.GetMarker() < stream.GetLength() && CPXMD_ImportList(stream, platform, count, &end) &&
           *count >= 0;
}

bool NextData(CPStream& stream, CPPlatform platform, void* record, const CPDataStructure& table) {
    bool end = false;
    return stream.GetMarker() < stream.GetLength() && CPXMD_ImportData(stream, record, table, platform, &end);
}

// The lines of a list whose opening line was read, through its closing line.
bool SkipList(CPStream& stream, CPPlatform platform, const char* tag) {
    int32_t count = 0;
    if (!NextList(stream, platform, &count)) return false;
    for (;;) {
        CPXMDLine line;
        if (!CPXMD_NextLine(stream, platform, line)) return false;
        if (line.section && line.closing && VUVXMDIs(line.tag, tag)) return true;
    }
}

// A "NOTE" list whose opening line was read: that many "TEXT" pieces appended.
bool ReadPieces(CPStream& stream, CPPlatform platform, std::string& text, int32_t* pieces) {
    int32_t count = 0;
    if (!NextList(stream, platform, &count)) return false;
    for (int32_t n = 0; n < count; ++n) {
        Str255 value;
        if (!CPXMD_NextValue(stream, platform, "TEXT", value)) return false;
        text += VUVXMDView(value);
    }
    if (pieces) *pieces = count;
    return CPXMD_NextClosing(stream, platform, "NOTE");
}

// An empty line, or one of tabs only: the bytes between two markers.
bool BlankBetween(CPStream& stream, int32_t from, int32_t to) {
    if (to <= from) return false;
    std::string bytes(size_t(to - from), '\0');
    const int32_t back = stream.GetMarker();
    stream.SetMarker(from, kCPFromStart);
    stream.ReadData(bytes.data(), int32_t(bytes.size()));
    stream.SetMarker(back, kCPFromStart);
    return bytes.find_first_not_of("\t\r\n") == std::string::npos;
}

// ---- The accounts' files.

} // namespace

// An account's name as a file name of the group's folder: no path separators, no
// leading dot (which would hide it or name a folder), nothing unprintable.
std::string CompteFileName(std::string name) {
    for (char& c : name)
        if (c == ':' || c == '/' || static_cast<unsigned char>(c) < 0x20) c = '-';
    if (!name.empty() && name[0] == '.') name[0] = '-';
    return name;
}

namespace {

// Any item at all, a dangling link included.
bool PlaceIsTaken(const FSSpec& spec) {
    std::error_code error;
    return std::filesystem::symlink_status(PlatformSpecPath(spec), error).type() !=
           std::filesystem::file_type::not_found;
}

} // namespace

// A place of the folder that no file, folder or account record holds yet: the
// name itself, else the name followed by " 2", " 3"…, cut to the name's limit.
bool FreshCompteFile(const FSSpec& folder, const std::string& wanted, CPResourceSet& comptes, FSSpec* file,
                     std::string* chosen) {
    const std::string folderPath = PlatformSpecPath(folder);
    for (int n = 1; n < 1000; ++n) {
        const std::string suffix = n == 1 ? std::string() : " " + std::to_string(n);
        const std::string name = wanted.substr(0, kCompteNameLimit - suffix.size()) + suffix;
        const CPString pname(name.c_str());
        FSSpec spec;
        if (PlatformMakeSpec(folderPath, pname, &spec) != 0) return false;
        if (PlaceIsTaken(spec) || comptes.ResourceExists(pname)) continue;
        *file = spec;
        *chosen = name;
        return true;
    }
    return false;
}

namespace {

// Closes an account this code opened, on every path.
struct OpenedComptes {
    std::vector<VUVCompte*> comptes;
    ~OpenedComptes() {
        for (VUVCompte* c : comptes)
            delete c;
    }
};

} // namespace

// ---------------------------------------------------------------------------------
// Export

namespace {

// The budget posts with their months and notes.
void ExportPostes(VUVUserPreferences& group, CPStream& stream, int16_t& depth, CPPlatform platform) {
    auto* postes = dynamic_cast<VUVUserPostesSet*>(group.GetPostes());
    if (!postes) throw CPException(kUnimpErr);
    const VUVPosteDataStructure table(postes);
    Str255 nameTag, colorTag;
    table.GetPropertyName(1, nameTag);
    table.GetPropertyName(2, colorTag);
    std::vector<short> ids;
    for (short n = 1, count = postes->GetResourcesCount(); n <= count; ++n) {
        const short id = postes->GetNthResource(n, true);
        if (id != 0) ids.push_back(id); // the root holds the categories under no post
    }
    const CPString gdbp("GDBP"), poste("POSTE"), data("DATA"), budget("BUDGET");
    CPXMD_ExportList(stream, &depth, gdbp, int32_t(ids.size()), platform);
    for (const short id : ids) {
        Poste record;
        CPArray_T<BudgetItem> months;
        postes->GetResource(id, &record, months);
        Str255 name = {};
        postes->GetResourceName(id, name);
        CPXMD_ExportSection(stream, &depth, poste, platform);
        CPXMD_ExportValue(stream, depth, CPString("ID"), int32_t(id), platform);
        CPXMD_ExportSection(stream, &depth, data, platform);
        CPXMD_ExportValue(stream, depth, nameTag, name, platform);
        CPXMD_ExportValue(stream, depth, colorTag, int32_t(record.colorID), platform);
        CPXMD_ExportUnSection(stream, &depth, data, platform);
        CPXMD_ExportList(stream, &depth, budget, int32_t(months.GetNumItems()), platform);
        for (uint32_t m = 1; m <= months.GetNumItems(); ++m) {
            BudgetItem item;
            months.GetArrayItem(m, item);
            CPXMD_ExportSection(stream, &depth, data, platform);
            CPXMD_ExportValue(stream, depth, CPString("MOIS"), int32_t(item.month), platform);
            CPXMD_ExportValue(stream, depth, CPString("ANNEE"), int32_t(item.year), platform);
            CPXMD_ExportValue(stream, depth, CPString("MONTANT"), double(item.montant), group.GetDecimals(),
                              platform);
            std::string text;
            PosteExtraItem extra;
            if (group.GetBudgetExtra(id, item.month, item.year, &extra) && extra.note != 0) {
                CPText note;
                VUVSmallNoteInfos infos;
                if (group.GetNote(kVUVBudgetNote, uint32_t(id),
                                  uint32_t(item.year) * 128 + uint32_t(item.month), note, infos))
                    text = VUVXMDHandleText(note.text);
            }
            CPXMD_ExportPieces(stream, &depth, CPString("NOTE"), CPXMD_CutText(text.data(), text.size()),
                               platform);
            CPXMD_ExportUnSection(stream, &depth, data, platform);
        }
        CPXMD_ExportUnList(stream, &depth, budget, platform);
        CPXMD_ExportUnSection(stream, &depth, poste, platform);
    }
    CPXMD_ExportUnList(stream, &depth, gdbp, platform);
}

// The invoices, in the group's walk.
void ExportFactures(VUVUserPreferences& group, CPStream& stream, int16_t& depth, CPPlatform platform) {
    const CPString factures("FACTURES");
    std::vector<int32_t> keys;
    FactureHeader header;
    int32_t key = 0;
    for (bool more = group.GetFirstFacture(&header, &key); more; more = group.GetNextFacture(&header, &key))
        keys.push_back(key);
    CPXMD_ExportList(stream, &depth, factures, int32_t(keys.size()), platform);
    for (const int32_t k : keys) {
        group.GetFacture(k, &header);
        group.ExportXMD(stream, depth, platform, k, header);
    }
    CPXMD_ExportUnList(stream, &depth, factures, platform);
}

// The accounts. The count comes first: the accounts that can be reached are gathered
// before anything of the list is written.
void ExportComptes(VUVUserPreferences& group, CPStream& stream, int16_t& depth, CPPlatform platform) {
    struct Entry {
        VUVCompte* compte;
        short id;
    };
    OpenedComptes opened;
    std::vector<Entry> entries;
    for (short position = 1, count = group.GetNbOfComptes(); position <= count; ++position) {
        VUVUserCompteServices* account = nullptr;
        bool wasOpen = group.GetNthCompte(position, &account, false) && account;
        if (!wasOpen) {
            account = nullptr;
            if (!group.GetNthCompte(position, &account, true) || !account)
                account = group.OpenCompte(position, true, false);
        }
        auto* compte = dynamic_cast<VUVCompte*>(account);
        if (!compte) continue;
        if (!wasOpen) opened.comptes.push_back(compte);
        short id = 0;
        if (!group.GetNthCompte(position, &id)) continue;
        entries.push_back({compte, id});
    }
    const CPString comptesTag("COMPTES"), compteTag("COMPTE");
    const VUVUserCompteDataStructure table(group.GetComptes());
    CPXMD_ExportList(stream, &depth, comptesTag, int32_t(entries.size()), platform);
    for (const Entry& e : entries) {
        Str255 name = {};
        group.GetComptes()->GetResourceName(e.id, name);
        short id = e.id;
        CPXMD_ExportSection(stream, &depth, compteTag, platform);
        CPXMD_ExportValue(stream, depth, CPString("ID"), int32_t(id), platform);
        CPXMD_ExportValue(stream, depth, CPString("NAME"), name, platform);
        CPXMD_ExportData(stream, &depth, &id, table, platform);
        e.compte->ExportXMD(stream, depth, platform, false);
        CPXMD_ExportUnSection(stream, &depth, compteTag, platform);
    }
    CPXMD_ExportUnList(stream, &depth, comptesTag, platform);
}

} // namespace

void VUVUserPreferences::ExportXMD(CPStream& stream, int16_t level, CPPlatform platform, bool withComptes,
                                   bool olderReader) {
    Fields f;
    GetName(f.name);
    {
        Str255 password = {};
        f.hasPassword = GetPassword(password);
        std::memset(password, 0, sizeof password);
    }
    GetPrefs(&f.comptes);
    GetUserAddress(&f.address);
    GetPrefs(&f.backup);
    GetPrefs(&f.soldes);
    GetPrefs(&f.echeancier);
    GetPrefs(&f.achats);
    GetPrefs(&f.factures);
    GetPrefs(&f.site);
    GetPrefs(&f.synchro);

    int16_t depth = level;
    const CPString groupe("GROUPE");
    CPXMD_ExportSection(stream, &depth, groupe, platform);
    for (const Binding& b : Bindings(f))
        if (!(olderReader && b.newer)) WriteBinding(stream, depth, b, platform);

    ExportPostes(*this, stream, depth, platform);

    for (const uint32_t type : kListTypes)
        ExportList(*this, stream, &depth, type, platform);

    ExportFactures(*this, stream, depth, platform);

    if (withComptes) ExportComptes(*this, stream, depth, platform);
    CPXMD_ExportUnSection(stream, &depth, groupe, platform);
}

// ---------------------------------------------------------------------------------
// Import

namespace {

// "GDBP", its opening line read.
bool ReadPostes(VUVUserPreferences& g, CPStream& stream, CPPlatform platform) {
    auto* postes = dynamic_cast<VUVUserPostesSet*>(g.GetPostes());
    if (!postes) return false;
    const VUVPosteDataStructure table(postes);
    Str255 nameTag, colorTag;
    table.GetPropertyName(1, nameTag);
    table.GetPropertyName(2, colorTag);
    int32_t count = 0;
    if (!NextList(stream, platform, &count)) return false;
    for (int32_t n = 0; n < count; ++n) {
        Poste record;
        CPArray_T<BudgetItem> months;
        Str255 value, name;
        int64_t id = 0, colour = 0;
        if (!CPXMD_NextOpening(stream, platform, "POSTE") || !CPXMD_NextValue(stream, platform, "ID", value) ||
            !ReadInteger(value, id) || id == 0 || id < INT16_MIN || id > INT16_MAX ||
            !CPXMD_NextOpening(stream, platform, "DATA") ||
            !CPXMD_NextValue(stream, platform, VUVXMDView(nameTag).c_str(), name) ||
            !CPXMD_NextValue(stream, platform, VUVXMDView(colorTag).c_str(), value) || !ReadInteger(value, colour) ||
            !CPXMD_NextClosing(stream, platform, "DATA") || !CPXMD_NextOpening(stream, platform, "BUDGET"))
            return false;
        // Id 0 is the root of the posts' tree, no post.
        int32_t monthCount = 0;
        if (!NextList(stream, platform, &monthCount)) return false;
        const short postId = short(id);
        record.colorID = CPResID(int16_t(uint16_t(colour)));
        if (!postes->ResourceExists(postId)) {
            short position = 0;
            postes->AddResource(postId, name, record, months, &position);
        }
        for (int32_t m = 0; m < monthCount; ++m) {
            int64_t month = 0, year = 0;
            double amount = 0;
            Str255 monthText, yearText, amountText;
            if (!CPXMD_NextOpening(stream, platform, "DATA") || !CPXMD_NextValue(stream, platform, "MOIS", monthText) ||
                !ReadInteger(monthText, month) || !CPXMD_NextValue(stream, platform, "ANNEE", yearText) ||
                !ReadInteger(yearText, year) || !CPXMD_NextValue(stream, platform, "MONTANT", amountText) ||
                !MacStrToNum(amountText, amount))
                return false;
            BudgetItem item{CPMonth(uint16_t(month)), CPYear(uint16_t(year))};
            item.montant = amount;
            months.AddItem(item);
            std::string text;
            int32_t pieces = 0;
            if (!CPXMD_NextOpening(stream, platform, "NOTE") || !ReadPieces(stream, platform, text, &pieces))
                return false;
            if (pieces > 0) {
                CPText note;
                note.text = VUVXMDTextHandle(text);
                VUVSmallNoteInfos infos;
                g.SetNote(kVUVBudgetNote, uint32_t(postId),
                          uint32_t(uint16_t(year)) * 128 + uint32_t(uint16_t(month)), note, infos);
            }
            if (!CPXMD_NextClosing(stream, platform, "DATA")) return false;
        }
        if (!CPXMD_NextClosing(stream, platform, "BUDGET")) return false;
        // A post cut off where its closing line is due is still stored.
        CPXMDLine line;
        const bool atEnd = stream.GetMarker() >= stream.GetLength();
        const bool closed =
            !atEnd && CPXMD_NextLine(stream, platform, line) && line.section && line.closing && VUVXMDIs(line.tag, "POSTE");
        if (!atEnd && !closed) return false;
        postes->SetResource(postId, record, months);
        if (atEnd) return false; // the list's closing line is missing
    }
    return CPXMD_NextClosing(stream, platform, "GDBP");
}

// "FACTURES", its opening line read.
bool ReadFactures(VUVUserPreferences& g, CPStream& stream, CPPlatform platform) {
    int32_t count = 0;
    if (!NextList(stream, platform, &count)) return false;
    for (int32_t n = 0; n < count; ++n) {
        Facture facture(&g);
        bool hasNote = false;
        CPText read;
        if (!g.ImportXMD(stream, platform, &facture, &hasNote, read)) return false;
        int32_t key = 0;
        g.AddFacture(facture, &key, false);
        if (hasNote && CPGetHandleSize(read.text) != 0) {
            VUVSmallNoteInfos infos;
            g.SetNote(kVUVFactureNote, uint32_t(key), 0, read, infos);
        }
    }
    return true;
}

// A "DATA" section into a record of a set, its name (property 1) left as it is.
bool ReadDataButName(CPStream& stream, CPPlatform platform, short* id, const CPResourceStructure& table) {
    if (!CPXMD_NextOpening(stream, platform, "DATA")) return false;
    CPPropertyNames names(table);
    for (;;) {
        CPXMDLine line;
        if (!CPXMD_NextLine(stream, platform, line)) return false;
        if (line.section) {
            if (line.closing && VUVXMDIs(line.tag, "DATA")) return true;
            continue;
        }
        int16_t index = 0;
        if (!names.Find(line.tag, index) || index == 1) continue;
        CPString text(line.value);
        table.SetProperty(id, index, text);
    }
}

// "COMPTES", its opening line read: each account becomes a new file beside the
// group file.
bool ReadComptes(VUVUserPreferences& g, CPStream& stream, CPPlatform platform) {
    VUVUserComptesSet* comptes = g.GetComptes();
    if (!comptes || !gContainer) return false;
    const VUVUserCompteDataStructure table(comptes);
    FSSpec groupFile, folder;
    g.GetFileSpec(&groupFile);
    if (!CPGetDirectory(groupFile, &folder)) return false;
    int32_t count = 0;
    if (!NextList(stream, platform, &count)) return false;
    for (int32_t n = 0; n < count; ++n) {
        Str255 value, nameText;
        int64_t readId = 0;
        if (!CPXMD_NextOpening(stream, platform, "COMPTE") || !CPXMD_NextValue(stream, platform, "ID", value) ||
            !ReadInteger(value, readId) || !CPXMD_NextValue(stream, platform, "NAME", nameText))
            return false;
        std::string wanted = VUVXMDView(nameText).substr(0, kCompteNameLimit);
        if (wanted.empty()) {
            Str255 fallback;
            comptes->GetNewResourceName(fallback);
            wanted = VUVXMDView(fallback);
        }
        // The record and the file take the same fresh name: an existing file or
        // account of the group is never replaced.
        FSSpec file;
        std::string name;
        if (!FreshCompteFile(folder, CompteFileName(wanted), *comptes, &file, &name)) return false;
        // An id the group uses already (or none) gets a new one.
        short id = short(readId);
        if (readId <= 0 || readId > INT16_MAX || comptes->ResourceExists(id)) id = comptes->GetUniqueID();
        UserCompte record;
        CPString recordName(name.c_str());
        short position = 0;
        comptes->AddResource(id, recordName, record, &position);
        // The record keeps its file's name whatever name the DATA carries.
        if (!ReadDataButName(stream, platform, &id, table)) return false;

        VUVUserCompteServices* account = nullptr;
        if (!gContainer->CreateCompteFile(file, &account) || !account) {
            comptes->RemoveResource(id); // no entry without its file
            return false;
        }
        auto* compte = dynamic_cast<VUVCompte*>(account);
        std::unique_ptr<VUVCompte> holder(compte);
        // Listed at once, so that an account cut short stays reachable.
        short listed = 0;
        if (g.GetCompteIndex(id, &listed)) g.SetNthCompte(listed, file);
        if (!compte || !compte->ImportXMD(stream, platform, false)) return false;
        holder.reset(); // closes the account
        if (!CPXMD_NextClosing(stream, platform, "COMPTE")) return false;
    }
    return true;
}

void StoreBinding(const Binding& b, const unsigned char* value) {
    if (VUVXMDReadPlain(b, value)) return;
    int64_t number = 0;
    uint32_t date = 0;
    switch (b.kind) {
    case Kind::kUnsigned:
    case Kind::kSigned:
        if (ReadInteger(value, number)) SetFieldNumber(b, number);
        break;
    case Kind::kDate:
        if (value[0] == 0)
            std::memset(b.field, 0, 4);
        else if (CPIsValidDateStr(value) && CPStrToDate(value, date, false))
            std::memcpy(b.field, &date, 4);
        break;
    case Kind::kCode: {
        uint32_t code = 0;
        if (!(value[0] == 4 && value[1] == 0 && value[2] == 0 && value[3] == 0 && value[4] == 0) &&
            value[0] != 0)
            code = VUVUserPreferences::DeviseNameToCode(value);
        std::memcpy(b.field, &code, 4);
        break;
    }
    default: break;
    }
}

} // namespace

bool VUVUserPreferences::ImportXMD(CPStream& stream, CPPlatform platform) {
    CPProgressDial dial(CPString(kInvitesStrings, kImportProgressIndex), 0, 0);
    Fields f;
    std::vector<Binding> bindings = Bindings(f);

    // A new group was given the companion of its reference currency; the document
    // brings its own currencies. An open group keeps its own: its accounts use them.
    if (mNewGroup && GetNbOfComptes() == 0) {
        if (VUVUserDevisesSet* devises = GetDevises()) {
            Str255 name;
            DeviseCodeToName(DeviseNameToCode(CPString(kDeviseCodesList, kCompanionDeviseIndex)), name);
            if (devises->ResourceExists(name)) devises->RemoveResource(devises->GetResourceID(name));
        }
    }
    mNewGroup = false; // from now on the group holds what it was given

    const int32_t size = stream.GetLength();
    if (size <= 0) return false;
    CPXMDLine line;
    if (!CPXMD_NextLine(stream, platform, line) || !line.section || line.closing || !VUVXMDIs(line.tag, "GROUPE"))
        return false;

    while (!line.end && stream.GetMarker() < size) {
        const int32_t before = stream.GetMarker();
        if (!CPXMD_NextLine(stream, platform, line)) {
            // An empty line is passed over; anything else that is no tag line ends the section.
            if (BlankBetween(stream, before, stream.GetMarker())) {
                line.end = stream.GetMarker() >= size;
                continue;
            }
            break;
        }
        dial.SetValue(short(int64_t(stream.GetMarker()) * 100 / size));
        if (line.section) {
            if (line.closing) continue;
            const std::string tag = VUVXMDView(line.tag);
            const uint32_t type = tag.size() == 4 ? CPFourCC(tag[0], tag[1], tag[2], tag[3]) : 0;
            if (type == CPFourCC("TITR")) {
                // The group's securities are those of its accounts, which carry them.
                if (!SkipList(stream, platform, tag.c_str())) return false;
            } else if (tag.size() == 4 && IsListType(type)) {
                CPResourceSet* set = ListSet(*this, type);
                const std::unique_ptr<CPResourceStructure> structure =
                    set ? ListStructure(*this, type) : nullptr;
                if (!structure) {
                    // Records this build cannot store are refused rather than dropped.
                    int32_t count = 0;
                    if (!NextList(stream, platform, &count) || count != 0 ||
                        !CPXMD_NextClosing(stream, platform, tag.c_str()))
                        return false;
                    continue;
                }
                bool end = false;
                if (!CPXMD_ImportResourceSet(stream, *structure, platform, &end) || end ||
                    !CPXMD_NextClosing(stream, platform, tag.c_str()))
                    return false;
            } else if (tag == "GDBP") {
                if (!ReadPostes(*this, stream, platform)) return false;
            } else if (tag == "FACTURES") {
                if (!ReadFactures(*this, stream, platform)) return false;
            } else if (tag == "COMPTES") {
                if (!ReadComptes(*this, stream, platform)) return false;
            }
            continue;
        }
        const Binding* b = VUVXMDFindBinding(bindings, line.tag);
        if (!b) continue;
        if (b->kind != Kind::kPassword) {
            StoreBinding(*b, line.value);
            continue;
        }
        if (!CPEqualString(line.value, CPString("YES"), false)) continue;
        std::string answer = VUVXMDAskPassword(f.name);
        if (!answer.empty()) {
            const CPString password(answer.substr(0, 255).c_str());
            SetPassword(password);
        }
        std::fill(answer.begin(), answer.end(), '\0');
    }

    SetUserAddress(f.address);
    SetPrefs(f.backup);
    SetPrefs(f.soldes);
    SetPrefs(f.echeancier);
    SetPrefs(f.achats);
    SetPrefs(f.factures);
    SetPrefs(f.site);
    SetPrefs(f.synchro);
    SetPrefs(f.comptes);
    return true;
}

bool VUVUserPreferences::ImportXMD(CPStream& stream, CPPlatform platform, Facture* facture, bool* hasNote,
                                   CPText& note) {
    const std::unique_ptr<CPDataStructure> header = NewFactureDataStructure();
    const std::unique_ptr<CPDataStructure> lineTable = NewLigneFactureDataStructure();
    if (!header || !lineTable || !facture) return false;
    int32_t count = 0;
    if (!CPXMD_NextOpening(stream, platform, "FACTURE") || !NextData(stream, platform, facture, *header) ||
        !CPXMD_NextOpening(stream, platform, "LIGNES") || !NextList(stream, platform, &count))
        return false;
    for (int32_t n = 1; n <= count; ++n) {
        LigneFacture item;
        if (!CPXMD_NextOpening(stream, platform, "LIGNE") || !NextData(stream, platform, &item, *lineTable))
            return false;
        // Only the lines the header's count made room for are kept.
        if (facture->lignes.GetNumItems() >= uint32_t(n)) facture->lignes.SetArrayItem(uint32_t(n), item);
        if (!CPXMD_NextClosing(stream, platform, "LIGNE")) return false;
    }
    if (!CPXMD_NextClosing(stream, platform, "LIGNES") || !CPXMD_NextOpening(stream, platform, "NOTE") ||
        !NextList(stream, platform, &count))
        return false;
    if (count > 0) {
        std::string text;
        for (int32_t n = 0; n < count; ++n) {
            Str255 value;
            if (!CPXMD_NextValue(stream, platform, "TEXT", value)) return false;
            text += VUVXMDView(value);
        }
        std::string all = VUVXMDHandleText(note.text) + text;
        if (note.text) PlatformDisposeHandle(note.text);
        note.text = VUVXMDTextHandle(all);
        if (hasNote) *hasNote = true;
    }
    return CPXMD_NextClosing(stream, platform, "NOTE") && CPXMD_NextClosing(stream, platform, "FACTURE");
}
