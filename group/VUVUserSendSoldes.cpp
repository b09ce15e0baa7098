// The balances of the group's accounts sent to one target: an e-mail, a card of the
// address book, a to-do of the calendar, or the user's phone through the maker's web
// site.
#include "app/VUVContainer.h"
#include "platform/FalseRestrict.h"
#include "core/CPCalendar.h"
#include "core/CPDataEncoding.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/AddressBookStore.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "records/Schedules.h"
#include "script/mail/CPMailSender.h"
#include "script/CPWebAccess.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <variant>

namespace {

enum : short {
    kSoldesTitleIndex = 77, // "^1" the date
    kSoldeBanqueIndex = 78,
    kSoldeReelIndex = 79,
    kSoldeFinalIndex = 80,
    kEncoursIndex = 81,
};
enum : VUVSendSoldesMethod { kSendByMail = 1, kSendToAddressBook = 2, kSendToCalendar = 3, kSendToPhone = 4 };
// The status colours of the group: planned, committed, reconciled.
enum : short { kPrevuColor = 3, kEngageColor = 4, kPointeColor = 5 };
constexpr uint32_t kPersonCard = CPFourCC("pers");
constexpr uint32_t kLastNameProperty = CPFourCC("lnam");
constexpr const char* kCalendarIDProperty = "X-KMBID";
constexpr const char* kToDoSummary = "Soldes";

// One account's figures, whether it is open or not.
struct CompteSoldes {
    Str255 name = {};
    uint32_t devise = 0;
    double banque = 0, reel = 0, final = 0, encours = 0;
};

// Reconciled, then committed added, then planned added.
void Cumulate(const MontantSet& values, CompteSoldes& soldes) {
    soldes.banque = values.pointe;
    soldes.reel = values.pointe + values.engage;
    soldes.final = values.pointe + values.engage + values.prevu;
}

std::string Str(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// Text as a Pascal string, cut at 255 bytes.
std::array<unsigned char, 256> Pascal(const std::string& text) {
    std::array<unsigned char, 256> out{};
    out[0] = static_cast<unsigned char>(std::min<size_t>(text.size(), 255));
    std::memcpy(out.data() + 1, text.data(), out[0]);
    return out;
}

std::string Amount(double value, int32_t decimals, bool thousands) {
    Str255 text;
    MacNumToStr(value, text, decimals, thousands);
    return Str(text);
}

// Mac Roman text with every character outside ASCII dropped.
std::string ToAscii(const std::string& macRoman) {
    std::string out;
    for (char c : macRoman)
        if (uint8_t(c) < 0x80) out += c;
    return out;
}

// ---- the phone's dictionary, written in the property-list text form

struct PlistValue;
using PlistDict = std::map<std::string, PlistValue>;
using PlistArray = std::vector<PlistDict>;
struct PlistValue {
    std::variant<std::string, long, PlistArray> value;
};

std::string Quoted(const std::string& s) {
    bool plain = !s.empty();
    for (char c : s)
        if (!std::isalnum(uint8_t(c)) && c != '_' && c != '$' && c != '.' && c != '/' && c != ':')
            plain = false;
    if (plain) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

void Describe(const PlistDict& dict, int level, std::string& out) {
    const std::string indent(size_t(level) * 4, ' ');
    out += "{\n";
    for (const auto& [key, entry] : dict) {
        out += indent + "    " + Quoted(key) + " = ";
        if (const auto* text = std::get_if<std::string>(&entry.value)) {
            out += Quoted(*text);
        } else if (const auto* number = std::get_if<long>(&entry.value)) {
            out += std::to_string(*number);
        } else {
            const PlistArray& array = std::get<PlistArray>(entry.value);
            out += "(";
            for (size_t i = 0; i < array.size(); ++i) {
                out += i ? ",\n" : "\n";
                out += indent + "        ";
                Describe(array[i], level + 2, out);
            }
            out += array.empty() ? ")" : "\n" + indent + "    )";
        }
        out += ";\n";
    }
    out += indent + "}";
}

// The body format with ^1 and ^2 replaced, in one pass: nothing else of the format is
// read as a directive and an inserted value is never scanned again.
std::string FillBody(const std::string& format, const std::string& first, const std::string& second) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '^' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
            out += format[i + 1] == '1' ? first : second;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// A platform identifier back into a setting; false when it cannot be kept whole.
bool StoreID(const std::string& utf8, unsigned char* setting) {
    std::string macRoman;
    if (utf8.empty() || !PlatformUTF8ToMacRoman(utf8, macRoman) || macRoman.size() > 255) return false;
    setting[0] = uint8_t(macRoman.size());
    std::copy(macRoman.begin(), macRoman.end(), setting + 1);
    return true;
}

std::string UTF8(const std::string& macRoman) {
    return PlatformMacRomanToUTF8(macRoman);
}

// Every account of the list, from the account itself when it is open, else from the
// figures the group keeps of it.
std::vector<CompteSoldes> ReadSoldes(VUVUserPreferences& group) {
    std::vector<CompteSoldes> comptes;
    for (short position = 1, count = group.GetNbOfComptes(); position <= count; ++position) {
        CompteSoldes soldes;
        VUVUserCompteServices* open = nullptr;
        if (group.GetNthCompte(position, &open, false) && open) {
            MontantSet reports, sums, plus;
            open->GetReportValues(reports);
            open->GetSumsValues(&sums);
            open->GetPlusValues(&plus);
            Cumulate(reports + sums + plus, soldes);
            soldes.encours = open->GetEncours();
            open->GetName(soldes.name);
            soldes.devise = open->GetCompteDevise();
        } else {
            short id = 0;
            UserCompte record;
            if (!group.GetNthCompte(position, &id) || !group.GetComptes()->ReadResource(id, &record)) continue;
            Cumulate(record.reports + record.sums, soldes);
            soldes.encours = record.encours;
            group.GetComptes()->GetResourceName(id, soldes.name);
            soldes.devise = group.DeviseIdToCode(record.devise);
        }
        comptes.push_back(soldes);
    }
    return comptes;
}

// The balances as the phone's page reads them, posted to the address the container gives.
bool SendToPhone(VUVUserPreferences& group, const std::vector<CompteSoldes>& comptes, const Str255 today,
                 const VUVUserSendSoldesPrefs& prefs) {
    PlistDict dict;
    dict["version"].value = std::string("1.0");
    dict["date"].value = Str(today);
    const std::pair<const char*, short> colours[] = {
        {"prevu", kPrevuColor}, {"engage", kEngageColor}, {"pointe", kPointeColor}};
    for (const auto& [key, index] : colours) {
        PlatformRGBColor colour;
        group.GetColor(index, colour, nullptr);
        dict[std::string(key) + ".red"].value = long(colour.red);
        dict[std::string(key) + ".green"].value = long(colour.green);
        dict[std::string(key) + ".blue"].value = long(colour.blue);
    }
    const int32_t decimals = group.GetDecimals();
    const bool thousands = group.GetThousands();
    PlistArray list;
    for (const CompteSoldes& c : comptes) {
        PlistDict entry;
        Str255 symbol;
        group.GetDeviseSymbol(c.devise, symbol);
        entry["label"].value = Str(c.name);
        entry["devise"].value = Str(CPDataTypeString(c.devise));
        entry["symbol"].value = Str(symbol);
        entry["solde_banque"].value = Amount(c.banque, decimals, thousands);
        entry["solde_reel"].value = Amount(c.reel, decimals, thousands);
        entry["solde_final"].value = Amount(c.final, decimals, thousands);
        entry["encours"].value = Amount(c.encours, decimals, thousands);
        list.push_back(std::move(entry));
    }
    dict["comptes"].value = std::move(list);

    // The container takes only an https address on the site's own host.
    Str255 address = {}, format = {};
    if (!gContainer || !gContainer->GetiPhoneSoldesHTTP(address, format, prefs.phoneID) || address[0] == 0)
        return false;
    const std::string url = UTF8(Str(address));
    std::string description;
    Describe(dict, 0, description);
    description = ToAscii(description);
    const std::string body = ToAscii(FillBody(Str(format), Str(prefs.phoneID),
                                              encodeBase64ToString(description.data(), description.size())));
    CPHttpResult result;
    if (!CPHttpPost(url, body, {"Content-Length: " + std::to_string(body.size())}, result)) {
        PlatformLog("balances not sent: libcurl " + std::to_string(result.curlCode) + " " + result.error + " POST " +
                    CPURLForLog(url));
        return false;
    }
    // Only an answer of success counts: a refusal or a redirection means the site did not
    // take the balances.
    if (result.status < 200 || result.status >= 300) {
        PlatformLog("balances not sent: HTTP " + std::to_string(result.status) + " POST " + CPURLForLog(url));
        return false;
    }
    Str255 ack = {};
    return gContainer->GetiPhoneSoldesSENT(ack);
}

// The text of the other targets: a title, then a paragraph per account.
std::string SoldesText(const std::vector<CompteSoldes>& comptes, const Str255 today) {
    std::string text;
    {
        Str255 title;
        CPStrCopy(CPString(kVUVUserDevisesStrings, kSoldesTitleIndex), title);
        CPStrInsertVar(title, 1, today);
        text = Str(title) + "\r";
    }
    auto whole = [](double v) { return Amount(CPArrondi(v, 0), 0, false); };
    auto label = [](short index) { return Str(CPString(kVUVUserDevisesStrings, index)); };
    for (const CompteSoldes& c : comptes) {
        KAMBRIO_FALSE_RESTRICT_BEGIN
        text += "\r" + Str(c.name) + ":\r" + label(kSoldeBanqueIndex) + whole(c.banque) + ", " +
                label(kSoldeReelIndex) + whole(c.reel) + ", " + label(kSoldeFinalIndex) + whole(c.final) + ", " +
                label(kEncoursIndex) + whole(c.encours);
        KAMBRIO_FALSE_RESTRICT_END
    }
    return text;
}

bool SendByMail(const std::string& text, const Str255 groupName, const VUVUserSendSoldesPrefs& prefs,
                uint16_t port) {
    Handle body = PlatformNewHandle(text.size());
    if (!body) return false;
    if (!text.empty()) std::copy(text.begin(), text.end(), *body);
    const bool sent = CPSendMail(prefs.email, prefs.email, groupName, body, prefs.emailSMTP, false, nullptr, nullptr, port,
                                 nullptr, 0);
    PlatformDisposeHandle(body);
    return sent;
}

// The group's card (made again when the user removed it) takes the text as its comment.
bool SendToAddressBook(const std::string& shortText, const Str255 groupName, VUVUserSendSoldesPrefs& prefs) {
    PlatformAddressBook& book = PlatformGetAddressBook();
    if (!book.IsAvailable() || !book.Open()) return false;
    std::unique_ptr<PlatformAddressCard> card;
    if (prefs.addressID[0]) card = book.FindCard(UTF8(Str(prefs.addressID)));
    const bool made = !card;
    if (made) card = book.AddCard(kPersonCard);
    bool done = card && card->SetProperty(kLastNameProperty, UTF8(Str(groupName))) &&
                card->SetComment(UTF8(shortText)) && card->Flush();
    if (card && made) done = StoreID(card->GetID(), prefs.addressID) && done;
    card.reset();
    book.Close();
    return done;
}

// The back end the program installed (the plug-in's store, or the iCalendar file on an
// older system); texts in Mac Roman, returns ending the lines.
bool SendToCalendar(const std::string& shortText, const Str255 groupName, VUVUserSendSoldesPrefs& prefs) {
    std::unique_ptr<CPCalendar> calendar(CPNewCalendar(groupName, Pascal(kCalendarIDProperty).data()));
    if (!calendar->Open(nullptr, nullptr)) return false;
    // A to-do the user removed since is made again, as a removed card is.
    CPCalendarToDo* raw = nullptr;
    if (prefs.taskID[0] && !calendar->FindToDo(prefs.taskID, &raw)) raw = nullptr;
    if (!raw && !calendar->AddToDo(&raw)) raw = nullptr;
    std::unique_ptr<CPCalendarToDo> todo(raw);
    bool done = false;
    if (todo) {
        std::string comment = shortText;
        std::replace(comment.begin(), comment.end(), '\n', '\r');
        todo->SetDate(PlatformNow());
        todo->SetSummary(Pascal(kToDoSummary).data());
        todo->SetComment(Pascal(comment).data());
        unsigned char id[256] = {};
        todo->GetID(id);
        done = id[0] != 0;
        if (done) std::memcpy(prefs.taskID, id, size_t(id[0]) + 1);
        done = todo->Flush() && done;
    }
    todo.reset();
    calendar->Close();
    // Only a to-do actually written counts as sent.
    return done;
}

} // namespace

uint16_t VUVUserPreferences::sSendSoldesMailPort = 25;

bool VUVUserPreferences::SendSoldes(VUVUserSendSoldesPrefs& prefs) {
    const VUVSendSoldesMethod method = prefs.sendMethod;
    if (method < kSendByMail || method > kSendToPhone) return false;
    const std::vector<CompteSoldes> comptes = ReadSoldes(*this);
    Str255 groupName;
    GetName(groupName);
    Str255 today;
    CPDateToStr(PlatformNow(), today);
    if (method == kSendToPhone) return SendToPhone(*this, comptes, today, prefs);

    // Whole for the e-mail, cut at 255 characters for the card and the to-do.
    const std::string text = SoldesText(comptes, today);
    const std::string shortText = text.substr(0, std::min<size_t>(text.size(), 255));
    switch (method) {
    case kSendByMail:
        return SendByMail(text, groupName, prefs, sSendSoldesMailPort);
    case kSendToAddressBook:
        return SendToAddressBook(shortText, groupName, prefs);
    case kSendToCalendar:
        return SendToCalendar(shortText, groupName, prefs);
    default:
        return false;
    }
}

void VUVUserPreferences::AutoSendSoldes() {
    VUVUserSendSoldesPrefs prefs;
    GetPrefs(&prefs);
    switch (prefs.sendMethod) {
    case kSendByMail:
        if (!prefs.emailAuto || !SendSoldes(prefs)) return;
        prefs.emailNextDate = DateOffset(prefs.emailNextDate, prefs.emailDelay, kTimeDays);
        SetPrefs(prefs);
        return;
    case kSendToAddressBook:
    case kSendToCalendar: {
        const bool wanted =
            prefs.sendMethod == kSendToAddressBook ? prefs.addressUpdateAuto : prefs.taskUpdateAuto;
        if (!wanted) return;
        const VUVUserSendSoldesPrefs before = prefs;
        SendSoldes(prefs);
        // A new card's or to-do's identifier is kept, so the next sending updates it
        // instead of making one more.
        if (std::memcmp(before.addressID, prefs.addressID, sizeof prefs.addressID) != 0 ||
            std::memcmp(before.taskID, prefs.taskID, sizeof prefs.taskID) != 0)
            SetPrefs(prefs);
        return;
    }
    case kSendToPhone:
        if (prefs.phoneUpdateAuto) SendSoldes(prefs);
        return;
    default:
        return;
    }
}
