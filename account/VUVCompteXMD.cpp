// The account as XMD: one "COMPTE" section with the account's identity and
// settings, its record sets, its notes and its operations, written and read back.
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMDPieces.h"
#include "core/CPXMDStream.h"
#include "group/VUVUserPreferences.h"
#include "platform/MemoryHandle.h"
#include "platform/UserInteraction.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "records/VUVOpAutoDataStructure.h"
#include "records/VUVOpDataStructure.h"
#include "records/VUVSharedDataStructures.h"
#include "records/VUVXMDBindings.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kRepoNote = CPFourCC("repo");
constexpr uint32_t kPossNote = CPFourCC("poss");
constexpr short kAlertStrings = 351, kSplitCountIndex = 60;
constexpr short kInvitesStrings = 353, kImportProgressIndex = 91;
constexpr short kPrefsStrings = 431, kNotAnAccountIndex = 49;

// ---- Value tags of the account section, in the order they are written. Each
// binds a tag to a field of the records gathered before writing or collected while
// reading.

using Kind = VUVXMDKind;
using Binding = VUVXMDBinding;

// The records of the account section.
struct Fields {
    Str255 name = {};
    uint8_t type = 0;
    bool hasPassword = false;
    uint32_t devise = 0;
    MontantSet report;
    VUVUserAddress address;
    VUVCompteBanqueInfos banque;
    RemiseInfos remise;
    VUVCompteDefaultValues defaults;
    Boolean saisieRapide = 0, dateParDefautPassee = 0, controleDatePointage = 0;
    VUVComptePointagePrefs pointage;
    VUVCompteEcheancierPrefs echeancier;
    Boolean tva = 0, titres = 0, genererAuto = 0, noPiece = 0;
    uint32_t lockDate = 0;
    VUVImportComptableInfos importInfos;
    VUVExportComptableInfos exportInfos{true};

    Fields() {
        const VUVCompteListPrefs list;
        saisieRapide = list.saisieRapide;
        dateParDefautPassee = list.dateParDefautPassee;
        controleDatePointage = list.controleDatePointage;
    }
};

std::vector<Binding> Bindings(Fields& f) {
    VUVUserAddress& a = f.address;
    VUVCompteBanqueInfos& b = f.banque;
    VUVCompteDefaultValues& d = f.defaults;
    VUVCompteEcheancierPrefs& e = f.echeancier;
    VUVImportComptableInfos& i = f.importInfos;
    VUVExportComptableInfos& x = f.exportInfos;
    std::vector<Binding> bindings = {
        Binding{"NOM", Kind::kName, f.name, sizeof(f.name)},
        VUVXMDUnsigned("TYPE", f.type),
        Binding{"MOTDEPASSE", Kind::kPassword, &f.hasPassword, 1},
        Binding{"DEVISE", Kind::kDevise, &f.devise, 4},
        Binding{"REPORT_PREVU", Kind::kAmount, &f.report.prevu, 8},
        Binding{"REPORT_ENGAGE", Kind::kAmount, &f.report.engage, 8},
        Binding{"REPORT_POINTE", Kind::kAmount, &f.report.pointe, 8},
    };
    VUVXMDAddressBindings(bindings, a);
    bindings.insert(bindings.end(), {
        VUVXMDText("BANQUE_NOM", b.banque),
        VUVXMDText("BANQUE_BIC", b.bic),
        VUVXMDText("BANQUE_NOCOMPTE_IBAN", b.prefixIBAN),
        VUVXMDText("BANQUE_NOCOMPTE_ETAB", b.etablissement),
        VUVXMDText("BANQUE_NOCOMPTE_GUICHET", b.guichet),
        VUVXMDText("BANQUE_NOCOMPTE_NO", b.numeroCompte),
        VUVXMDText("BANQUE_NOCOMPTE_CLE", b.cleRIB),
        VUVXMDText("BANQUE_NO_EMETTEUR", b.noEmetteur),
        VUVXMDText("BANQUE_ADDRESSE", b.adresse),
        VUVXMDText("BANQUE_CP", b.cp),
        VUVXMDText("BANQUE_VILLE", b.ville),
        VUVXMDText("BANQUE_HORAIRES", b.horaires),
        VUVXMDText("BANQUE_CONTACT1_FONCTION", b.contacts[0].Function),
        VUVXMDText("BANQUE_CONTACT1_NOM", b.contacts[0].Name),
        VUVXMDText("BANQUE_CONTACT1_TEL", b.contacts[0].Phone),
        VUVXMDText("BANQUE_CONTACT2_FONCTION", b.contacts[1].Function),
        VUVXMDText("BANQUE_CONTACT2_NOM", b.contacts[1].Name),
        VUVXMDText("BANQUE_CONTACT2_TEL", b.contacts[1].Phone),
        VUVXMDText("BANQUE_CONTACT3_FONCTION", b.contacts[2].Function),
        VUVXMDText("BANQUE_CONTACT3_NOM", b.contacts[2].Name),
        VUVXMDText("BANQUE_CONTACT3_TEL", b.contacts[2].Phone),
        VUVXMDText("REMISE_NO", f.remise.no),
        VUVXMDFlag("REMISE_GROUPER", f.remise.group),
        VUVXMDFlag("REMISE_COPIERNOREMISE", f.remise.copyNoRemise),
        VUVXMDFlag("REMISE_COPIERNOPIECE", f.remise.copyNoPiece),
        VUVXMDFlag("REMISE_EDITER", f.remise.edit),
        VUVXMDUnsigned("VALEURSPARDEFAUT_DEBCRED", d.debCred),
        Binding{"VALEURSPARDEFAUT_STATUT", Kind::kSigned, &d.status, 1},
        VUVXMDSigned("VALEURSPARDEFAUT_MODE", d.mode),
        VUVXMDSigned("VALEURSPARDEFAUT_CATEGORIE", d.categorie),
        VUVXMDSigned("VALEURSPARDEFAUT_AFFECTATION", d.affectation),
        VUVXMDSigned("VALEURSPARDEFAUT_MOIS", d.mois),
        VUVXMDSigned("VALEURSPARDEFAUT_TVADEP", d.tvaDep),
        VUVXMDSigned("VALEURSPARDEFAUT_TVAREC", d.tvaRec),
        VUVXMDFlag("LISTE_SAISIERAPIDE", f.saisieRapide),
        VUVXMDFlag("LISTE_DATESAISIEANTERIEURE", f.dateParDefautPassee),
        VUVXMDFlag("LISTE_DATEPOINTAGE", f.controleDatePointage),
        VUVXMDUnsigned("INTERNET_TYPE", f.pointage.type),
        VUVXMDText("INTERNET_URL", f.pointage.url),
        VUVXMDText("INTERNET_LOGIN", f.pointage.login),
        Binding{"ECHEANCIER_SEUILOPPOS", Kind::kSeuil, &e.seuilOpPositif, 8, &e.hasSeuilOpPositif},
        Binding{"ECHEANCIER_SEUILOPNEG", Kind::kSeuil, &e.seuilOpNegatif, 8, &e.hasSeuilOpNegatif},
        Binding{"ECHEANCIER_SEUILSOLDEPOS", Kind::kSeuil, &e.seuilSoldePositif, 8, &e.hasSeuilSoldePositif},
        Binding{"ECHEANCIER_SEUILSOLDENEG", Kind::kSeuil, &e.seuilSoldeNegatif, 8, &e.hasSeuilSoldeNegatif},
        Binding{"TVA", Kind::kAtOnce, &f.tva, 1},
        Binding{"TITRES", Kind::kAtOnce, &f.titres, 1},
        Binding{"GENERER_AUTO", Kind::kAtOnce, &f.genererAuto, 1},
        Binding{"NOPIECE", Kind::kAtOnce, &f.noPiece, 1},
        Binding{"DATE_VERROUILLAGE", Kind::kDate, &f.lockDate, 4},
        VUVXMDUnsigned("IMPORTCOMPTE_FORMATPLAN", i.formatPlan),
        VUVXMDFlag("IMPORTCOMPTE_EXISTING", i.importExistingComptes),
        VUVXMDFlag("IMPORTCOMPTE_CREATETVA", i.createTva),
        VUVXMDUnsigned("IMPORTCOMPTE_FORMATECRITURES", i.formatEcritures),
        VUVXMDText("IMPORTCOMPTE_COMPTEBANQUE", i.compteBanque.numero),
        VUVXMDUnsigned("EXPORTCOMPTE_FORMATECRITURES", x.formatEcritures),
        VUVXMDFlag("EXPORTCOMPTE_EXPORTSELECTION", x.exportSelection),
        Binding{"EXPORTCOMPTE_EXPORTFROM", Kind::kDate, &x.exportFrom, 4},
        Binding{"EXPORTCOMPTE_EXPORTUPTO", Kind::kDate, &x.exportUpto, 4},
        VUVXMDFlag("EXPORTCOMPTE_EXPORTACHATVENTE", x.exportAchatVente),
        VUVXMDFlag("EXPORTCOMPTE_EXPORTBANQUE", x.exportBanque),
        VUVXMDText("EXPORTCOMPTE_JOURNALACHAT", x.journalAchat),
        VUVXMDText("EXPORTCOMPTE_JOURNALVENTE", x.journalVente),
        VUVXMDText("EXPORTCOMPTE_JOURNALOD", x.journalOD),
        VUVXMDText("EXPORTCOMPTE_COMPTECLIENTS", x.compteClient.numero),
        VUVXMDText("EXPORTCOMPTE_COMPTEFOURNISSEURS", x.compteFournisseur.numero),
        VUVXMDText("EXPORTCOMPTE_COMPTEBANQUE", x.compteBanque.numero),
        VUVXMDText("EXPORTCOMPTE_COMPTECHARGES", x.compteCharges.numero),
        VUVXMDText("EXPORTCOMPTE_COMPTEPRODUITS", x.compteProduits.numero),
        VUVXMDText("EXPORTCOMPTE_COMPTEPTVADED", x.compteTvaDeductible.numero),
        VUVXMDText("EXPORTCOMPTE_COMPTEPTVAREC", x.compteTvaRecuperee.numero),
    });
    return bindings;
}


short Decimals() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetDecimals() : 2;
}

void WriteBinding(CPStream& stream, int16_t depth, const Binding& b, CPPlatform platform) {
    if (VUVXMDWritePlain(stream, depth, b, platform)) return;
    const CPString tag(b.tag);
    switch (b.kind) {
    case Kind::kAtOnce:
        CPXMD_ExportValue(stream, depth, tag, *static_cast<uint8_t*>(b.field) != 0, platform);
        break;
    case Kind::kUnsigned:
        CPXMD_ExportValue(stream, depth, tag, int32_t(*static_cast<uint8_t*>(b.field)), platform);
        break;
    case Kind::kSigned: {
        int16_t v = 0;
        if (b.size == 1)
            v = *static_cast<int8_t*>(b.field);
        else
            std::memcpy(&v, b.field, 2);
        CPXMD_ExportValue(stream, depth, tag, int32_t(v), platform);
        break;
    }
    case Kind::kSeuil:
        if (!*b.flag) break;
        [[fallthrough]];
    case Kind::kAmount: {
        double v = 0;
        std::memcpy(&v, b.field, 8);
        CPXMD_ExportValue(stream, depth, tag, v, Decimals(), platform);
        break;
    }
    case Kind::kDevise: {
        uint32_t code = 0;
        std::memcpy(&code, b.field, 4);
        // No currency is an empty value rather than four NUL bytes in a text file.
        Str255 text = {};
        if (code != 0) CPStrCopy(CPDataTypeString(code), text);
        CPXMD_ExportValue(stream, depth, tag, text, platform);
        break;
    }
    default: break;
    }
}

// ---- The record-set lists, in the order they are written.

constexpr uint32_t kListTypes[] = {
    CPFourCC("TIER"), CPFourCC("CATE"), CPFourCC("AFFE"), CPFourCC("DEST"), CPFourCC("CHQS"),
    CPFourCC("MODE"), CPFourCC("TVA "), CPFourCC("CLFO"), CPFourCC("AFFA"), CPFourCC("SPDF"),
    CPFourCC("AUTO"), CPFourCC("PDEF"), CPFourCC("TITR"), CPFourCC("LIBM"), CPFourCC("SIMU"),
    CPFourCC("SEL "), CPFourCC("FLTS"), CPFourCC("FLTR"),
};

bool IsListType(uint32_t type) {
    return std::find(std::begin(kListTypes), std::end(kListTypes), type) != std::end(kListTypes);
}

std::unique_ptr<CPResourceStructure> MakeListStructure(VUVCompte& c, uint32_t type) {
    switch (type) {
    case CPFourCC("TIER"):
        return std::make_unique<VUVDicoDataStructure>(c.GetDico());
    case CPFourCC("CATE"):
        return std::make_unique<VUVCategorieDataStructure>(c.GetCategories());
    case CPFourCC("AFFE"):
        return std::make_unique<VUVAffectationDataStructure>(c.GetAffectations());
    case CPFourCC("DEST"):
        return std::make_unique<VUVDestinationDataStructure>(c.GetTargets());
    case CPFourCC("CHQS"):
        return std::make_unique<VUVChequierDataStructure>(c.GetChequiers());
    case CPFourCC("MODE"):
        return std::make_unique<VUVModeDataStructure>(c.GetModes(), c.GetChequiers());
    case CPFourCC("TVA "):
        return std::make_unique<VUVTauxTVADataStructure>(c.GetTVAs());
    case CPFourCC("CLFO"):
        return std::make_unique<VUVTiersDataStructure>(c.GetTiers());
    case CPFourCC("AFFA"):
        return std::make_unique<VUVAffaireDataStructure>(c.GetAffaires());
    case CPFourCC("SPDF"):
        return std::make_unique<VUVSousOpPredDataStructure>(c.GetSousOpPredefinies(), c.GetCategories(),
                                                            c.GetAffectations(), c.GetTVAs(), c.GetTiers(),
                                                            c.GetAffaires());
    case CPFourCC("AUTO"):
        return std::make_unique<VUVOpAutoDataStructure>(
            c.GetOpAutomatiques(), c.GetOpAutoSousOps(), c.GetSousOpPredefinies(), c.GetCategories(),
            c.GetAffectations(), c.GetModes(), c.GetTargets(), c.GetTVAs(), c.GetTiers(), c.GetAffaires());
    case CPFourCC("PDEF"):
        return std::make_unique<VUVOpPredDataStructure>(
            c.GetOpPredefinies(), c.GetOpPredSousOps(), c.GetSousOpPredefinies(), c.GetCategories(),
            c.GetAffectations(), c.GetModes(), c.GetTargets(), c.GetTVAs(), c.GetTiers(), c.GetAffaires());
    case CPFourCC("TITR"):
        return std::make_unique<VUVTitreDataStructure>(c.GetTitres(), false);
    case CPFourCC("LIBM"):
        return std::make_unique<VUVLibelleTelDataStructure>(c.GetLibelles(), c.GetCategories(),
                                                            c.GetAffectations(), c.GetModes(), c.GetTVAs(),
                                                            c.GetTiers(), c.GetAffaires());
    case CPFourCC("SIMU"):
        return std::make_unique<VUVSimulationDataStructure>(c.GetSimulations());
    case CPFourCC("SEL "):
        return std::make_unique<VUVSelectionDataStructure>(c.GetSelections(), c.GetCategories(),
                                                           c.GetAffectations(), c.GetModes(), c.GetTVAs(),
                                                           c.GetTiers(), c.GetAffaires());
    case CPFourCC("FLTS"):
        return std::make_unique<VUVFilterSetDataStructure>(c.GetFiltersSets());
    case CPFourCC("FLTR"):
        return std::make_unique<VUVFilterDataStructure>(c.GetFilters(), c.GetCategories(),
                                                        c.GetAffectations(), c.GetModes(), c.GetTVAs(),
                                                        c.GetTiers(), c.GetAffaires(), c.GetFiltersSets());
    default:
        return nullptr;
    }
}

// ---- Reading helpers.

bool Decimal(const unsigned char* text, int32_t& value) {
    double v = 0;
    if (!MacStrToNum(text, v) || !(v > -2147483649.0 && v < 2147483648.0)) return false;
    value = int32_t(v);
    return true;
}

// A "NOTE" list already opened by the caller's line: COUNT, that many "TEXT"
// values appended in order, and the closing line.
bool ReadPieces(CPStream& stream, CPPlatform platform, std::string& text) {
    int32_t count = 0;
    bool end = false;
    if (!CPXMD_ImportList(stream, platform, &count, &end) || count < 0) return false;
    for (int32_t n = 0; n < count; ++n) {
        Str255 value;
        if (!CPXMD_NextValue(stream, platform, "TEXT", value)) return false;
        text += VUVXMDView(value);
    }
    return CPXMD_NextClosing(stream, platform, "NOTE");
}

// One record of a set list: its id and its DATA lines, applied once the record it
// goes to is known.
struct ReadRecord {
    short id = 0;
    std::vector<std::pair<std::string, std::string>> values;
};

bool ReadSetRecord(CPStream& stream, CPPlatform platform, ReadRecord& record) {
    if (!CPXMD_NextOpening(stream, platform, "RESOURCE")) return false;
    Str255 value;
    int32_t id = 0;
    if (!CPXMD_NextValue(stream, platform, "ID", value) || !Decimal(value, id) || id == 0 || id < INT16_MIN ||
        id > INT16_MAX)
        return false;
    record.id = short(id);
    if (!CPXMD_NextOpening(stream, platform, "DATA")) return false;
    for (;;) {
        CPXMDLine line;
        if (!CPXMD_NextLine(stream, platform, line)) return false;
        if (line.section) {
            if (line.closing && VUVXMDIs(line.tag, "DATA")) break;
            continue;
        }
        record.values.emplace_back(VUVXMDView(line.tag), VUVXMDView(line.value));
    }
    return CPXMD_NextClosing(stream, platform, "RESOURCE");
}

// Merges one read record into the set. Operations and other records name the
// records they refer to, so a name must keep meaning the same record: a record of
// the same name takes the data; an id held by another name is left alone and the
// record is added under a new id.
void MergeSetRecord(const CPResourceStructure& structure, const ReadRecord& record) {
    CPResourceSet& set = *structure.GetResourceSet();
    Str255 nameTag;
    structure.GetPropertyName(1, nameTag);
    const std::string* name = nullptr;
    for (const auto& [tag, value] : record.values)
        if (tag == VUVXMDView(nameTag)) name = &value;

    short id = record.id;
    if (name) {
        const CPString wanted(name->c_str());
        Str255 current = {};
        const bool idTaken = set.ResourceExists(id);
        if (idTaken) set.GetResourceName(id, current);
        if (!(idTaken && CPEqualString(current, wanted, true))) {
            const short named = wanted[0] && set.ResourceExists(wanted) ? set.GetResourceID(wanted) : 0;
            if (named != 0)
                id = named;
            else if (idTaken)
                id = set.GetUniqueID();
        }
    }
    if (!set.ResourceExists(id)) {
        const uint32_t fixed = set.GetResourceSize() == kCPVariableResourceSize ? 0 : set.GetResourceSize();
        const uint32_t size = std::max(fixed, set.GetDefaultBufferSize());
        std::vector<unsigned char> buffer(std::max<uint32_t>(size, 1));
        Str255 newName;
        if (name)
            CPStrCopy(CPString(name->c_str()), newName);
        else
            set.GetNewResourceName(newName);
        short position = 0;
        set.AddResource(id, newName, buffer.data(), size, &position);
    }
    for (const auto& [tag, value] : record.values) {
        int16_t index = 0;
        if (!structure.FindPropertyIndex(CPString(tag.c_str()), index)) continue;
        CPString text(value.c_str());
        structure.SetProperty(&id, index, text);
    }
}

bool ReadSetList(CPStream& stream, CPPlatform platform, const CPResourceStructure& structure) {
    int32_t count = 0;
    bool end = false;
    if (!CPXMD_ImportList(stream, platform, &count, &end) || count < 0) return false;
    for (int32_t n = 0; n < count; ++n) {
        ReadRecord record;
        if (!ReadSetRecord(stream, platform, record)) return false;
        MergeSetRecord(structure, record);
    }
    return true;
}

bool ReadNotes(VUVCompte& compte, CPStream& stream, CPPlatform platform) {
    CPResourceSet& notes = *compte.GetCompteNotesText();
    int32_t count = 0;
    bool end = false;
    if (!CPXMD_ImportList(stream, platform, &count, &end) || count < 0) return false;
    for (int32_t n = 0; n < count; ++n) {
        Str255 value, name;
        int32_t id = 0;
        if (!CPXMD_NextOpening(stream, platform, "RESOURCE") || !CPXMD_NextValue(stream, platform, "ID", value) ||
            !Decimal(value, id) || short(id) == 0 || !CPXMD_NextValue(stream, platform, "NAME", name) ||
            !CPXMD_NextOpening(stream, platform, "NOTE"))
            return false;
        std::string text;
        if (!ReadPieces(stream, platform, text) || !CPXMD_NextClosing(stream, platform, "RESOURCE")) return false;
        const short noteId = short(id);
        if (notes.ResourceExists(noteId)) {
            notes.SetResource(noteId, text.data(), uint32_t(text.size()));
            notes.SetResourceName(noteId, name);
        } else {
            short position = 0;
            notes.AddResource(noteId, name, text.data(), uint32_t(text.size()), &position);
        }
    }
    return true;
}

bool ReadOperations(VUVCompte& compte, CPStream& stream, CPPlatform platform) {
    VUVStackCompteLoad load(compte);
    const VUVOpDataStructure opTable(&compte);
    const VUVSousOpDataStructure sousOpTable(&compte);
    auto storeNote = [&compte](uint32_t kind, int32_t opId, int32_t sousOpId, const std::string& text) {
        if (text.empty()) return;
        CPText note;
        note.text = VUVXMDTextHandle(text);
        VUVSmallNoteInfos infos;
        compte.SetNote(kind, opId, sousOpId, note, infos);
    };
    int32_t count = 0;
    bool end = false;
    if (!CPXMD_ImportList(stream, platform, &count, &end) || count < 0) return false;
    for (int32_t n = 0; n < count; ++n) {
        Operation op(&compte, false);
        if (!CPXMD_NextOpening(stream, platform, "OPERATION") ||
            !CPXMD_ImportData(stream, &op, opTable, platform, &end) || end)
            return false;
        op.sousOpsNbr = 0;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);

        std::string text;
        if (!CPXMD_NextOpening(stream, platform, "NOTE") || !ReadPieces(stream, platform, text)) return false;
        storeNote(kRepoNote, id, 0, text);

        int32_t lines = 0;
        if (!CPXMD_NextOpening(stream, platform, "SOUSOPS") || !CPXMD_ImportList(stream, platform, &lines, &end) ||
            lines < 0)
            return false;
        for (int32_t l = 0; l < lines; ++l) {
            compte.GetOperation(id, &op);
            SousOperation line(op);
            if (!CPXMD_NextOpening(stream, platform, "SOUSOP") ||
                !CPXMD_ImportData(stream, &line, sousOpTable, platform, &end) || end)
                return false;
            int32_t lineId = 0;
            compte.AddSousOperation(id, line, &lineId);
            std::string lineText;
            if (!CPXMD_NextOpening(stream, platform, "NOTE") || !ReadPieces(stream, platform, lineText))
                return false;
            storeNote(kPossNote, id, lineId, lineText);
            if (!CPXMD_NextClosing(stream, platform, "SOUSOP")) return false;
        }
        if (!CPXMD_NextClosing(stream, platform, "SOUSOPS") || !CPXMD_NextClosing(stream, platform, "OPERATION"))
            return false;
    }
    return CPXMD_NextClosing(stream, platform, "OPERATIONS");
}

// The account's notes, as a list of resources.
void WriteAccountNotes(VUVCompte& compte, CPStream& stream, int16_t* depth, CPPlatform platform) {
    const CPString resource("RESOURCE"), note("NOTE");
    CPResourceSet& notes = *compte.GetCompteNotesText();
    const short noteCount = notes.GetResourcesCount();
    CPXMD_ExportList(stream, depth, CPString("NOTES"), noteCount, platform);
    for (short n = 1; n <= noteCount; ++n) {
        const short id = notes.GetNthResource(n, true);
        Str255 name = {};
        notes.GetResourceName(id, name);
        Handle h = nullptr;
        notes.ReadResource(id, h);
        const std::string text = VUVXMDHandleText(h);
        PlatformDisposeHandle(h);
        CPXMD_ExportSection(stream, depth, resource, platform);
        CPXMD_ExportValue(stream, *depth, CPString("ID"), int32_t(id), platform);
        CPXMD_ExportValue(stream, *depth, CPString("NAME"), name, platform);
        CPXMD_ExportPieces(stream, depth, note, CPXMD_CutText(text.data(), text.size()), platform);
        CPXMD_ExportUnSection(stream, depth, resource, platform);
    }
    CPXMD_ExportUnList(stream, depth, CPString("NOTES"), platform);
}

// The operations with their splits and notes.
void WriteAccountOperations(VUVCompte& compte, CPStream& stream, int16_t* depth, CPPlatform platform) {
    const CPString note("NOTE");
    const CPString operations("OPERATIONS"), operation("OPERATION"), sousOps("SOUSOPS"), sousOp("SOUSOP");
    const VUVOpDataStructure opTable(&compte);
    const VUVSousOpDataStructure sousOpTable(&compte);
    auto notePieces = [&compte](uint32_t kind, int32_t opId, int32_t sousOpId) {
        CPText text;
        VUVSmallNoteInfos infos;
        if (!compte.GetNote(kind, opId, sousOpId, text, infos)) return std::vector<std::string>();
        const std::string bytes = VUVXMDHandleText(text.text);
        return CPXMD_CutText(bytes.data(), bytes.size());
    };
    CPXMD_ExportList(stream, depth, operations, compte.GetNbOfOperations(), platform);
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
        CPXMD_ExportSection(stream, depth, operation, platform);
        CPXMD_ExportData(stream, depth, &op, opTable, platform);
        CPXMD_ExportPieces(stream, depth, note,
                           op.note ? notePieces(kRepoNote, id, 0) : std::vector<std::string>(), platform);

        std::vector<std::pair<int32_t, SousOperation>> lines;
        SousOperation line;
        int32_t lineId = 0;
        for (bool l = compte.GetFirstSousOperation(op, &line, &lineId); l;
             l = compte.GetNextSousOperation(op, &line, &lineId))
            lines.emplace_back(lineId, line);
        if (int32_t(lines.size()) != op.sousOpsNbr) {
            Str255 text;
            CPStrCopy(CPString(kAlertStrings, kSplitCountIndex), text);
            Str255 label;
            CPGetFieldText(op.libelle, sizeof op.libelle, label);
            CPStrInsertVar(text, 1, label);
            CPAlertDialog(text);
        }
        CPXMD_ExportList(stream, depth, sousOps, op.sousOpsNbr, platform);
        for (const auto& [sid, s] : lines) {
            CPXMD_ExportSection(stream, depth, sousOp, platform);
            CPXMD_ExportData(stream, depth, &s, sousOpTable, platform);
            CPXMD_ExportPieces(stream, depth, note,
                               s.note ? notePieces(kPossNote, id, sid) : std::vector<std::string>(),
                               platform);
            CPXMD_ExportUnSection(stream, depth, sousOp, platform);
        }
        CPXMD_ExportUnList(stream, depth, sousOps, platform);
        CPXMD_ExportUnSection(stream, depth, operation, platform);
    }
    CPXMD_ExportUnList(stream, depth, operations, platform);
}

} // namespace

// ---------------------------------------------------------------------------------
// Export

void VUVCompte::ExportXMD(CPStream& stream, int16_t indent, CPPlatform platform, bool) {
    Fields f;
    GetName(f.name);
    f.type = GetType();
    {
        Str255 password = {};
        f.hasPassword = GetPassword(password);
        std::memset(password, 0, sizeof password);
    }
    f.devise = GetCompteDevise();
    GetReportValues(&f.report);
    GetUserAddress(&f.address);
    GetBanqueInfos(&f.banque);
    GetRemiseInfos(f.remise);
    GetDefaultValues(&f.defaults);
    VUVCompteListPrefs list;
    GetPrefs(list);
    f.saisieRapide = list.saisieRapide;
    f.dateParDefautPassee = list.dateParDefautPassee;
    f.controleDatePointage = list.controleDatePointage;
    GetPrefs(f.pointage);
    GetPrefs(f.echeancier);
    f.tva = HasTVA();
    f.titres = HasTitres();
    f.genererAuto = GetGenerateOpAuto();
    f.noPiece = HasNoPiece();
    f.lockDate = GetLockDate();
    GetPrefs(f.importInfos);
    GetPrefs(f.exportInfos);

    int16_t depth = indent;
    const CPString compte("COMPTE");
    CPXMD_ExportSection(stream, &depth, compte, platform);
    for (const Binding& b : Bindings(f))
        WriteBinding(stream, depth, b, platform);

    for (uint32_t type : kListTypes)
        CPXMD_ExportResourceSet(stream, &depth, type, *MakeListStructure(*this, type), platform);

    WriteAccountNotes(*this, stream, &depth, platform);
    WriteAccountOperations(*this, stream, &depth, platform);
    CPXMD_ExportUnSection(stream, &depth, compte, platform);
}

bool VUVCompte::ExportXMD(bool older) {
    Str255 name = {};
    GetName(name);
    CPStrConcat(name, CPString(".xmd"));
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(CPString(""), name, nullptr, kCPXMDFileCreator, &file, &replacing)) return false;
    // The whole text first, then written beside the file and renamed over it: a
    // failure on the way leaves the file the user had.
    CPHandleStream stream;
    CPXMD_ExportHeader(stream, CPString("VUV3"), CPString("COMPTE"), CPString(older ? "2" : "3"), kCPMacPlatform);
    ExportXMD(stream, 1, kCPMacPlatform, older);
    CPXMD_ExportFooter(stream, kCPMacPlatform);
    const Handle h = stream;
    CPWriteWholeFile(file, h ? std::string_view(*h, PlatformGetHandleSize(h)) : std::string_view(), kCPXMDFileCreator,
                     kCPXMDFileType);
    return true;
}

// ---------------------------------------------------------------------------------
// Import

bool VUVCompte::ImportXMD(const FSSpec& file) {
    return CPXMD_ImportFile(file, [this](CPStream& stream, CPPlatform platform, const unsigned char* content,
                                         const unsigned char* version) {
        if (!VUVXMDIs(content, "COMPTE") || !(VUVXMDIs(version, "3") || VUVXMDIs(version, "2"))) {
            CPAlertDialog(kPrefsStrings, kNotAnAccountIndex);
            return false;
        }
        return ImportXMD(stream, platform, VUVXMDIs(version, "2"));
    });
}

namespace {

// One field line of the account's section into the collected records (or, for the
// switches that act at once, into the account).
void ReadAccountField(VUVCompte& compte, const Binding& b, const unsigned char* value, Fields& f) {
    int32_t number = 0;
    double amount = 0;
    uint32_t date = 0;
    switch (b.kind) {
    case Kind::kUnsigned:
        if (Decimal(value, number)) *static_cast<uint8_t*>(b.field) = uint8_t(number);
        break;
    case Kind::kSigned:
        if (Decimal(value, number)) {
            if (b.size == 1) {
                *static_cast<uint8_t*>(b.field) = uint8_t(number);
            } else {
                const int16_t v = int16_t(uint16_t(number));
                std::memcpy(b.field, &v, 2);
            }
        }
        break;
    case Kind::kSeuil:
    case Kind::kAmount:
        if (MacStrToNum(value, amount)) {
            std::memcpy(b.field, &amount, 8);
            if (b.flag) *b.flag = 1;
        }
        break;
    case Kind::kDate:
        if (CPIsValidDateStr(value) && CPStrToDate(value, date, false)) std::memcpy(b.field, &date, 4);
        break;
    case Kind::kDevise: {
        unsigned char c[4] = {' ', ' ', ' ', ' '};
        for (int i = 0; i < 4 && i < value[0]; ++i)
            c[i] = value[1 + i];
        f.devise = CPFourCC(char(c[0]), char(c[1]), char(c[2]), char(c[3]));
        break;
    }
    case Kind::kAtOnce: {
        const bool on = VUVXMDIs(value, "YES");
        if (b.field == &f.tva)
            compte.SetHasTVA(on);
        else if (b.field == &f.titres)
            compte.SetHasTitres(on);
        else if (b.field == &f.genererAuto)
            compte.SetGenerateOpAuto(on);
        else
            compte.SetHasNoPiece(on);
        break;
    }
    case Kind::kPassword:
        if (VUVXMDIs(value, "YES")) {
            std::string answer = VUVXMDAskPassword(f.name);
            if (!answer.empty()) {
                const CPString password(answer.substr(0, 255).c_str());
                compte.SetPassword(true, password);
            }
            std::fill(answer.begin(), answer.end(), '\0');
        }
        break;
    default: break;
    }
}

// A sub-section opened inside the account's section (a record list, the notes or the
// operations), read up to its end; false when the text is not what it should be.
bool ReadAccountSection(VUVCompte& compte, CPStream& stream, CPPlatform platform, const CPXMDLine& line) {
    const std::string tag = VUVXMDView(line.tag);
    const uint32_t type = tag.size() == 4 ? CPFourCC(tag[0], tag[1], tag[2], tag[3]) : 0;
    if (tag.size() == 4 && IsListType(type)) {
        if (!ReadSetList(stream, platform, *MakeListStructure(compte, type))) return false;
        CPXMDLine after;
        if (!CPXMD_NextLine(stream, platform, after)) return false;
        if (type == CPFourCC("TIER")) {
            if (!(after.section && after.closing) && VUVXMDIs(after.tag, "TIER")) return false;
        } else if (!(after.section && after.closing && VUVXMDIs(after.tag, tag.c_str()))) {
            return false;
        }
    } else if (tag == "NOTES") {
        if (!ReadNotes(compte, stream, platform)) return false;
    } else if (tag == "OPERATIONS") {
        if (!ReadOperations(compte, stream, platform)) return false;
    }
    return true;
}

} // namespace

bool VUVCompte::ImportXMD(CPStream& stream, CPPlatform platform, bool) {
    CPProgressDial dial(CPString(kInvitesStrings, kImportProgressIndex), 0, 0);
    const int32_t size = stream.GetLength();
    if (size <= 0) return false;
    CPXMDLine line;
    if (!CPXMD_NextLine(stream, platform, line) || !line.section || line.closing || !VUVXMDIs(line.tag, "COMPTE"))
        return false;

    Fields f;
    // A threshold is written only when its flag is set: one that is not in the file was off.
    f.echeancier.hasSeuilOpPositif = f.echeancier.hasSeuilOpNegatif = 0;
    f.echeancier.hasSeuilSoldePositif = f.echeancier.hasSeuilSoldeNegatif = 0;
    std::vector<Binding> bindings = Bindings(f);

    for (;;) {
        if (stream.GetMarker() >= size || !CPXMD_NextLine(stream, platform, line)) return false;
        dial.SetValue(short(int64_t(stream.GetMarker()) * 100 / size));
        if (line.section) {
            if (line.closing) {
                if (VUVXMDIs(line.tag, "COMPTE")) break;
                continue;
            }
            if (!ReadAccountSection(*this, stream, platform, line)) return false;
            continue;
        }

        const Binding* b = VUVXMDFindBinding(bindings, line.tag);
        if (!b || VUVXMDReadPlain(*b, line.value)) continue;
        ReadAccountField(*this, *b, line.value, f);
    }

    // The collected records, applied whole.
    SetType(f.type != 0 ? f.type : 1);
    VUVUserPreferences* group = VUVGetUserPreferences();
    SetCompteDevise(f.devise != 0 ? f.devise : (group ? group->GetDeviseRef() : 0));
    SetReportValues(f.report);
    SetUserAddress(f.address);
    SetBanqueInfos(f.banque);
    SetDefaultValues(f.defaults);
    SetRemiseInfos(f.remise);
    SetPrefs(f.pointage);
    SetPrefs(f.echeancier);
    VUVCompteListPrefs list;
    GetPrefs(list);
    list.saisieRapide = f.saisieRapide;
    list.dateParDefautPassee = f.dateParDefautPassee;
    list.controleDatePointage = f.controleDatePointage;
    SetPrefs(list);
    if (f.lockDate != 0) SetLockDate(f.lockDate);
    SetPrefs(f.importInfos);
    SetPrefs(f.exportInfos);
    return true;
}
