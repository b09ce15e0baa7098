#include "sync/phone/VUVSynchroiPhone.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/Clock.h"
#include "platform/FileCalls.h"
#include "platform/MacRoman.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/VUVSharedDataStructures.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr double kEpsilon = 0.0001;

std::string Key(uint32_t code) {
    const char c[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    return std::string(c, 4);
}

// Mac Roman to UTF-8, without the control characters that XML cannot hold.
std::string Utf8(std::string_view mac) {
    std::string clean;
    clean.reserve(mac.size());
    for (char c : mac) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 || u == '\t' || u == '\n' || u == '\r') clean += c;
    }
    return PlatformMacRomanToUTF8(clean);
}

std::string Utf8(const unsigned char* p) {
    return Utf8(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
}

void Escape(const std::string& text, std::string& out) {
    if (text.find_first_of("&<>") == std::string::npos) {
        out += text;
        return;
    }
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

// The text written so far, handed to the file a megabyte at a time: a whole book is
// tens of megabytes, never held twice.
struct Sink {
    std::string text;
    int fd = -1;
    bool ok = true;
    void Flush() {
        size_t written = 0;
        while (ok && fd >= 0 && written < text.size()) {
            const ssize_t n = PlatformSysWrite(fd, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) written += size_t(n);
        }
        if (fd >= 0) text.clear();
    }
    void Check() {
        if (fd >= 0 && text.size() >= (size_t(1) << 20)) Flush();
    }
};

// Appended piece by piece.
void Element(std::string& out, int depth, const char* tag, const std::string& text, bool escape) {
    out.append(size_t(depth), '\t');
    out += '<';
    out += tag;
    out += '>';
    if (escape)
        Escape(text, out);
    else
        out += text;
    out += "</";
    out += tag;
    out += ">\n";
}

void Write(const VUVPlistNode& node, int depth, Sink& sink) {
    using Kind = VUVPlistNode::Kind;
    std::string& out = sink.text;
    sink.Check();
    switch (node.kind) {
    case Kind::kDictionary:
        out.append(size_t(depth), '\t');
        if (node.entries.empty()) {
            out += "<dict/>\n";
            return;
        }
        out += "<dict>\n";
        for (const auto& [key, value] : node.entries) {
            Element(out, depth + 1, "key", key, true);
            Write(*value, depth + 1, sink);
        }
        out.append(size_t(depth), '\t');
        out += "</dict>\n";
        return;
    case Kind::kArray:
        out.append(size_t(depth), '\t');
        if (node.items.empty()) {
            out += "<array/>\n";
            return;
        }
        out += "<array>\n";
        for (const auto& item : node.items) Write(*item, depth + 1, sink);
        out.append(size_t(depth), '\t');
        out += "</array>\n";
        return;
    case Kind::kString: Element(out, depth, "string", node.text, true); return;
    case Kind::kInteger: Element(out, depth, "integer", node.text, false); return;
    case Kind::kReal: Element(out, depth, "real", node.text, false); return;
    case Kind::kDate: Element(out, depth, "date", node.text, false); return;
    }
}

void WriteXML(const VUVPlistNode& root, Sink& sink) {
    sink.text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                 "<plist version=\"1.0\">\n";
    Write(root, 0, sink);
    sink.text += "</plist>\n";
}

std::unique_ptr<VUVPlistNode> Value(VUVPlistNode::Kind kind, std::string text) {
    auto node = std::make_unique<VUVPlistNode>(kind);
    node->text = std::move(text);
    return node;
}

std::string RealText(double value) {
    if (!std::isfinite(value)) value = 0;
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "0";
}

// The day of a date at 00:00 local time, written in UTC as property lists keep dates;
// a date of 0 is 1 January 1904.
std::string DateText(uint32_t date) {
    PlatformDateTime fields{};
    if (date == 0) {
        fields.year = 1904;
        fields.month = 1;
        fields.day = 1;
    } else {
        PlatformSecondsToDate(date, fields);
    }
    std::tm local{};
    local.tm_year = fields.year - 1900;
    local.tm_mon = fields.month - 1;
    local.tm_mday = fields.day;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

double Zeroed(double value) {
    return std::fabs(value) < kEpsilon ? 0 : value;
}

template <class T> T Field(const void* record, int32_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

} // namespace

VUVSynchroiPhoneSynchroniser::~VUVSynchroiPhoneSynchroniser() = default;

VUVPlistDict* VUVSynchroiPhoneSynchroniser::OpenData() {
    mRoot = std::make_unique<VUVPlistNode>(VUVPlistNode::Kind::kDictionary);
    mRoot->entries.reserve(100);
    return mRoot.get();
}

bool VUVSynchroiPhoneSynchroniser::GetFile(std::string* path) {
    FSSpec desktop;
    if (PlatformFindFolder(PlatformFolderKind::Desktop, false, &desktop) != kNoErr) return false;
    const std::string folder = PlatformSpecPath(desktop);
    if (folder.empty()) return false;
    *path = folder + "/data.plist";
    return true;
}

bool VUVSynchroiPhoneSynchroniser::CloseData(VUVPlistDict* root) {
    std::string path;
    if (!root || !GetFile(&path)) return false;
    // Beside the file first, so that a failed write leaves the last export whole.
    std::string temp = path + ".XXXXXX";
    const int fd = PlatformSysMkostemp(temp.data(), 0);
    if (fd < 0) return false;
    Sink sink;
    sink.fd = fd;
    WriteXML(*root, sink);
    sink.Flush();
    bool ok = sink.ok && PlatformSysFChmod(fd, 0644) == 0 && PlatformSysFSync(fd) == 0;
    ok = (PlatformSysClose(fd) == 0) && ok;
    ok = ok && PlatformSysRename(temp.c_str(), path.c_str()) == 0;
    if (!ok) PlatformSysUnlink(temp.c_str());
    return ok;
}

VUVPlistDict* VUVSynchroiPhoneSynchroniser::AddDictionary(VUVPlistDict* dict, const std::string& key,
                                                           uint32_t capacity) {
    auto node = std::make_unique<VUVPlistNode>(VUVPlistNode::Kind::kDictionary);
    node->entries.reserve(capacity);
    VUVPlistNode* made = node.get();
    dict->entries.emplace_back(key, std::move(node));
    return made;
}

VUVPlistArray* VUVSynchroiPhoneSynchroniser::AddArray(VUVPlistDict* dict, const std::string& key, uint32_t capacity) {
    auto node = std::make_unique<VUVPlistNode>(VUVPlistNode::Kind::kArray);
    node->items.reserve(capacity);
    VUVPlistNode* made = node.get();
    dict->entries.emplace_back(key, std::move(node));
    return made;
}

void VUVSynchroiPhoneSynchroniser::AddValue(VUVPlistDict* dict, const std::string& key, const unsigned char* text) {
    dict->entries.emplace_back(key, Value(VUVPlistNode::Kind::kString, Utf8(text)));
}
void VUVSynchroiPhoneSynchroniser::AddValue(VUVPlistDict* dict, const std::string& key, int16_t value) {
    dict->entries.emplace_back(key, Value(VUVPlistNode::Kind::kInteger, std::to_string(value)));
}
void VUVSynchroiPhoneSynchroniser::AddValue(VUVPlistDict* dict, const std::string& key, int32_t value) {
    dict->entries.emplace_back(key, Value(VUVPlistNode::Kind::kInteger, std::to_string(value)));
}
void VUVSynchroiPhoneSynchroniser::AddValue(VUVPlistDict* dict, const std::string& key, double value) {
    dict->entries.emplace_back(key, Value(VUVPlistNode::Kind::kReal, RealText(value)));
}
void VUVSynchroiPhoneSynchroniser::AddValue(VUVPlistDict* dict, const std::string& key, bool value) {
    dict->entries.emplace_back(key, Value(VUVPlistNode::Kind::kString, value ? "Y" : "N"));
}
void VUVSynchroiPhoneSynchroniser::AddDateValue(VUVPlistDict* dict, const std::string& key, uint32_t date) {
    // Days repeat across operations; the local time conversion is paid once per day.
    auto at = mDates.find(date);
    if (at == mDates.end()) at = mDates.emplace(date, DateText(date)).first;
    dict->entries.emplace_back(key, Value(VUVPlistNode::Kind::kDate, at->second));
}

template <class Convert>
short VUVSynchroiPhoneSynchroniser::UserRecord(VUVCompte& compte, std::unordered_map<short, short>& known, short id,
                                               Convert convert) {
    if (mCompte != &compte) {
        mCompte = &compte;
        mCategories.clear();
        mAffectations.clear();
    }
    auto at = known.find(id);
    if (at == known.end()) at = known.emplace(id, convert(id)).first;
    return at->second;
}

short VUVSynchroiPhoneSynchroniser::UserCategorie(VUVCompte& compte, short id) {
    return UserRecord(compte, mCategories, id,
                      [&](short own) { return compte.CompteToUserCategorie(mGroup, own, false, false); });
}

short VUVSynchroiPhoneSynchroniser::UserAffectation(VUVCompte& compte, short id) {
    return UserRecord(compte, mAffectations, id,
                      [&](short own) { return compte.CompteToUserAffectation(mGroup, own, false, false); });
}

VUVPlistDict* VUVSynchroiPhoneSynchroniser::AddDictionary(VUVPlistArray* array, uint32_t capacity) {
    auto node = std::make_unique<VUVPlistNode>(VUVPlistNode::Kind::kDictionary);
    node->entries.reserve(capacity);
    array->items.push_back(std::move(node));
    return array->items.back().get();
}

VUVPlistArray* VUVSynchroiPhoneSynchroniser::AddArray(VUVPlistArray* array, uint32_t capacity) {
    auto node = std::make_unique<VUVPlistNode>(VUVPlistNode::Kind::kArray);
    node->items.reserve(capacity);
    array->items.push_back(std::move(node));
    return array->items.back().get();
}

void VUVSynchroiPhoneSynchroniser::AddData(VUVPlistDict* dict, const void* record, int32_t offset, uint32_t code,
                                           uint32_t type) {
    const std::string key = Key(code);
    const auto* bytes = static_cast<const unsigned char*>(record) + offset;
    switch (type) {
    case kCPBoolProperty: AddValue(dict, key, bytes[0] != 0); break;
    case kCPCharProperty: {
        const unsigned char one[2] = {1, bytes[0]};
        AddValue(dict, key, one);
        break;
    }
    case kCPCodeProperty: {
        // An XML file cannot hold a zero byte: it is written as the digit zero ("0000"
        // for no currency, "0USD" for the shop's dollar code).
        const uint32_t value = Field<uint32_t>(record, offset);
        unsigned char four[5] = {4, uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
        for (int i = 1; i <= 4; ++i)
            if (four[i] == 0) four[i] = '0';
        AddValue(dict, key, four);
        break;
    }
    case kCPDateProperty: AddDateValue(dict, key, Field<uint32_t>(record, offset)); break;
    case kCPEnumProperty: AddValue(dict, key, int16_t(bytes[0])); break;
    case kCPLongProperty: AddValue(dict, key, Field<int32_t>(record, offset)); break;
    case kCPNumProperty: AddValue(dict, key, Field<double>(record, offset)); break;
    case kCPPStrProperty: AddValue(dict, key, bytes); break;
    case kCPRsidProperty:
    case kCPShortProperty: AddValue(dict, key, Field<int16_t>(record, offset)); break;
    default: break;
    }
}

void VUVSynchroiPhoneSynchroniser::AddData(VUVPlistDict* dict, const unsigned char* text, uint32_t code,
                                           uint32_t type) {
    const std::string key = Key(code);
    switch (type) {
    case kCPBoolProperty: {
        const unsigned char c = text[0] ? text[1] : 0;
        AddValue(dict, key, c == '1' || c == 'Y' || c == 'y' || c == 'o' || c == 'O');
        break;
    }
    case kCPCharProperty:
    case kCPCodeProperty:
    case kCPPStrProperty: AddValue(dict, key, text); break;
    case kCPDateProperty: {
        uint32_t date = 0;
        Str255 copy;
        CPStrCopy(text, copy);
        if (!MacStringToDate(copy, date, false)) date = 0;
        AddDateValue(dict, key, date);
        break;
    }
    case kCPEnumProperty:
    case kCPRsidProperty:
    case kCPShortProperty: AddValue(dict, key, int16_t(int32_t(CPString(text)))); break;
    case kCPLongProperty: AddValue(dict, key, int32_t(CPString(text))); break;
    case kCPNumProperty: {
        double value = 0;
        if (!MacStrToNum(text, value)) value = 0;
        AddValue(dict, key, value);
        break;
    }
    default: break;
    }
}

void VUVSynchroiPhoneSynchroniser::AddResourceSet(VUVPlistArray* array, CPResourceSet& set,
                                                  const CPDataStructure& table) {
    const int16_t properties = table.GetNbOfProperties();
    for (short n = 1, count = set.GetResourcesCount(); n <= count; ++n) {
        short id = set.GetNthResource(n, true);
        VUVPlistDict* dict = AddDictionary(array, uint32_t(properties + 1));
        AddValue(dict, "id", int16_t(id));
        for (int16_t p = 1; p <= properties; ++p) {
            uint32_t code = 0, type = 0;
            int32_t offset = 0, size = 0;
            table.GetPropertyInfos(p, code, type, offset, size);
            if (code == 0) continue;
            CPString text;
            table.GetProperty(&id, p, text);
            AddData(dict, static_cast<const unsigned char*>(text), code, type);
        }
    }
}

void VUVSynchroiPhoneSynchroniser::AddResourceSet(VUVPlistDict* dict, const std::string& key, CPResourceSet& set,
                                                  const CPDataStructure& table) {
    std::string name = key;
    if (name.empty()) {
        Str255 setName = {0};
        set.GetResourceSetName(setName);
        name = Utf8(setName);
    }
    AddResourceSet(AddArray(dict, name, uint32_t(set.GetResourcesCount())), set, table);
}

void VUVSynchroiPhoneSynchroniser::AddDevises(VUVPlistDict* dict) {
    if (CPResourceSet* set = mGroup.GetDevises()) AddResourceSet(dict, "devi", *set, VUVDeviseDataStructure(set));
}

void VUVSynchroiPhoneSynchroniser::AddColors(VUVPlistDict* dict) {
    if (CPResourceSet* set = mGroup.GetColors()) AddResourceSet(dict, "colo", *set, VUVColorDataStructure(set));
}

template <class Record, class Fields>
void VUVSynchroiPhoneSynchroniser::AddNamedRecords(VUVPlistDict* dict, const std::string& key, CPResourceSet* set,
                                                   uint32_t entries, Fields fields) {
    if (!set) return;
    VUVPlistArray* array = AddArray(dict, key, uint32_t(set->GetResourcesCount()));
    for (short n = 1, count = set->GetResourcesCount(); n <= count; ++n) {
        const short id = set->GetNthResource(n, true);
        Record record;
        Str255 name = {0};
        if (!set->ReadResource(id, &record, sizeof record)) continue;
        set->GetResourceName(id, name);
        VUVPlistDict* d = AddDictionary(array, entries);
        AddValue(d, "id", int16_t(id));
        AddValue(d, "name", static_cast<const unsigned char*>(name));
        fields(d, record);
    }
}

void VUVSynchroiPhoneSynchroniser::AddCategories(VUVPlistDict* dict) {
    AddNamedRecords<Categorie>(dict, "cate", mGroup.GetCategories(), 5, [this](VUVPlistDict* d, const Categorie& c) {
        AddData(d, &c, offsetof(Categorie, type), CPFourCC("dep "), kCPEnumProperty);
        AddData(d, &c, offsetof(Categorie, objectif), CPFourCC("objt"), kCPNumProperty);
        AddData(d, &c, offsetof(Categorie, colorID), CPFourCC("colr"), kCPRsidProperty);
    });
}

void VUVSynchroiPhoneSynchroniser::AddAffectations(VUVPlistDict* dict) {
    AddNamedRecords<Affectation>(dict, "affe", mGroup.GetAffectations(), 4,
                                 [this](VUVPlistDict* d, const Affectation& a) {
                                     AddData(d, &a, offsetof(Affectation, objectif), CPFourCC("objt"), kCPNumProperty);
                                     AddData(d, &a, offsetof(Affectation, colorID), CPFourCC("colr"), kCPRsidProperty);
                                 });
}

void VUVSynchroiPhoneSynchroniser::AddModes(VUVPlistDict* dict, VUVCompte& compte) {
    CPResourceSet* modes = compte.GetModes();
    if (!modes) return;
    AddResourceSet(dict, "mode", *modes, VUVModeDataStructure(modes, compte.GetChequiers()));
}

void VUVSynchroiPhoneSynchroniser::AddOperation(VUVPlistDict* d, VUVCompte& compte, const Operation& op) {
    AddValue(d, "id", int32_t(op.header.dataID));
    AddDateValue(d, "date", op.date);
    AddDateValue(d, "datP", op.datePointe);
    AddValue(d, "libl", static_cast<const unsigned char*>(op.libelle));
    AddValue(d, "cate", int16_t(UserCategorie(compte, op.categorie)));
    AddValue(d, "affe", int16_t(UserAffectation(compte, op.affectation)));
    AddValue(d, "mois", int16_t(op.mois));
    AddValue(d, "mode", int16_t(op.mode));
    AddValue(d, "no  ", static_cast<const unsigned char*>(op.noCheque));
    AddValue(d, "stat", int16_t(op.status));
    AddValue(d, "mont", double(op.montant));
    AddValue(d, "mntO", double(op.montantOrigine));
    AddData(d, &op, offsetof(Operation, deviseOrigine), CPFourCC("devO"), kCPCodeProperty);
    AddValue(d, "rele", static_cast<const unsigned char*>(op.releve));
}

void VUVSynchroiPhoneSynchroniser::AddSousOperation(VUVPlistDict* d, VUVCompte& compte, const SousOperation& s) {
    AddValue(d, "id", int32_t(s.header.dataID));
    AddValue(d, "libl", static_cast<const unsigned char*>(s.libelle));
    AddValue(d, "cate", int16_t(UserCategorie(compte, s.categorie)));
    AddValue(d, "affe", int16_t(UserAffectation(compte, s.affectation)));
    AddValue(d, "mois", int16_t(s.mois));
    AddValue(d, "mont", double(s.montant));
    AddValue(d, "mntO", double(s.montantOrigine));
    AddData(d, &s, offsetof(SousOperation, deviseOrigine), CPFourCC("devO"), kCPCodeProperty);
}

void VUVSynchroiPhoneSynchroniser::AddCompte(VUVPlistArray* comptes, short id, VUVCompte& compte) {
    VUVPlistDict* d = AddDictionary(comptes, 12);
    VUVPlistDict* para = AddDictionary(d, "para", 1);
    VUVPlistArray* opers = AddArray(d, "oper", 0);
    AddValue(d, "id", int16_t(id));
    Str255 name = {0};
    compte.GetName(name);
    AddValue(d, "name", static_cast<const unsigned char*>(name));
    AddValue(d, "type", int16_t(compte.GetType() & 0xFF));
    MontantSet reports, soldes;
    compte.GetReportValues(&reports);
    compte.GetSoldesValues(&soldes);
    AddValue(d, "repP", Zeroed(reports.prevu));
    AddValue(d, "repE", Zeroed(reports.engage));
    AddValue(d, "repT", Zeroed(reports.pointe));
    // The balances come cumulated: all statuses, committed or better, reconciled.
    AddValue(d, "solF", Zeroed(soldes.prevu));
    AddValue(d, "solR", Zeroed(soldes.engage));
    AddValue(d, "solE", Zeroed(soldes.pointe));
    AddModes(para, compte);
    Operation op;
    int32_t opId = 0;
    for (bool more = compte.GetFirstOperation(op, opId); more; more = compte.GetNextOperation(op, opId)) {
        VUVPlistDict* od = AddDictionary(opers, 15);
        AddOperation(od, compte, op);
        if (op.sousOpsNbr <= 0) continue;
        VUVPlistArray* splits = AddArray(od, "ssop", uint32_t(op.sousOpsNbr));
        SousOperation s;
        int32_t sid = 0;
        for (bool m = compte.GetFirstSousOperation(op, &s, &sid); m; m = compte.GetNextSousOperation(op, &s, &sid))
            AddSousOperation(AddDictionary(splits, 8), compte, s);
    }
}

std::string VUVSynchroiPhoneSynchroniser::ToXML(const VUVPlistNode& root) {
    Sink sink;
    WriteXML(root, sink);
    return sink.text;
}

bool VUVSynchroiPhoneSendGroupe(VUVUserPreferences& group) {
    VUVSynchroiPhoneSynchroniser writer(group);
    VUVPlistDict* root = writer.OpenData();
    if (!root) return false;
    VUVPlistDict* para = writer.AddDictionary(root, "para", 4);
    VUVPlistArray* comptes = writer.AddArray(root, "cpts", uint32_t(std::max<short>(group.GetNbOfComptes(), 0)));
    Str255 name = {0};
    group.GetName(name);
    writer.AddValue(root, "name", static_cast<const unsigned char*>(name));
    writer.AddDevises(para);
    writer.AddColors(para);
    writer.AddCategories(para);
    writer.AddAffectations(para);
    group.OpenAllComptes(ModuleGlobal(1));
    for (short i = 1, count = group.GetNbOfComptes(); i <= count; ++i) {
        short id = 0;
        VUVUserCompteServices* open = nullptr;
        if (!group.GetNthCompte(i, &id) || !group.GetNthCompte(i, &open, false)) continue;
        if (auto* compte = dynamic_cast<VUVCompte*>(open)) writer.AddCompte(comptes, id, *compte);
    }
    return writer.CloseData(root);
}
