// The address books with many contacts: a vCard folder of 10,000 cards opened, searched
// by name and 100 of its cards changed (goals 300 ms, 20 ms, 100 ms); 2,000 contacts
// read from a fake of the other mail program through the scripting events (goal 200 ms).
#include "contacts/MacAppleAddressBook.h"
#include "contacts/MacEntourageAddressBook.h"
#include "core/CPString.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kCards = 10000;

struct P {
    explicit P(const std::string& s) {
        text[0] = static_cast<unsigned char>(s.size());
        std::copy(s.begin(), s.end(), text + 1);
    }
    operator const unsigned char*() const { return text; }
    Str255 text = {};
};

// A folder of cards like those an address book holds, made once for the run.
class CardFolder {
public:
    CardFolder() : fPath(fs::temp_directory_path() / ("kambrio-bench-abook-" + std::to_string(::getpid()))) {
        fs::create_directories(fPath);
        for (int i = 0; i < kCards; ++i) {
            const std::string n = std::to_string(i);
            PlatformVCard card;
            card.SetText("VERSION", "3.0");
            card.SetText("UID", "card-" + n);
            card.SetStructured("N", {"Nom" + n, "Pr\xC3\xA9nom", "", "", ""});
            card.SetText("FN", "Pr\xC3\xA9nom Nom" + n);
            card.SetStructured("ORG", {"Soci\xC3\xA9t\xC3\xA9 " + std::to_string(i % 500)});
            card.properties.push_back(PlatformVCardProperty::MakeText("TEL", "01 23 45 " + n, {"work", "voice"}));
            card.properties.push_back(PlatformVCardProperty::MakeText("EMAIL", "nom" + n + "@example.fr", {"work"}));
            card.properties.push_back(PlatformVCardProperty::MakeStructured(
                "ADR", {"", "", n + " rue des Lilas", "Lyon", "", "69001", "France"}, {"work"}));
            card.SetText("NOTE", "Client depuis 2020");
            std::ofstream(fPath / ("card-" + n + ".vcf"), std::ios::binary) << PlatformWriteVCard(card);
        }
    }
    ~CardFolder() { fs::remove_all(fPath); }
    std::string Path() const { return fPath.string(); }

private:
    fs::path fPath;
};

const CardFolder& Folder() {
    static const CardFolder folder;
    return folder;
}

void BM_OpenFolder(benchmark::State& state) {
    // The folder is made before the timing: only its opening is measured.
    const std::string path = Folder().Path();
    for (auto _ : state) {
        MacAppleAddressBook book(path);
        if (!book.Open(P(""), P(""))) state.SkipWithError("not opened");
        benchmark::DoNotOptimize(book.GetNbOfEntries(kCPABAll));
    }
}
BENCHMARK(BM_OpenFolder)->Unit(benchmark::kMillisecond);

void BM_FindByName(benchmark::State& state) {
    MacAppleAddressBook book(Folder().Path());
    book.Open(P(""), P(""));
    for (auto _ : state) {
        CPAddressBookSelection* found = nullptr;
        book.FindEntries(kCPABAll, kCPABLastNameProperty, kCPABEqual, P("nom7777"), found, 50);
        std::unique_ptr<CPAddressBookSelection> owned(found);
        if (!found || found->GetNbOfEntries() != 1) state.SkipWithError("not found");
    }
}
BENCHMARK(BM_FindByName)->Unit(benchmark::kMillisecond);

void BM_Change100(benchmark::State& state) {
    MacAppleAddressBook book(Folder().Path());
    book.Open(P(""), P(""));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int32_t i = 1; i <= 100; ++i) {
            int32_t ref = 0;
            CPAddressBookEntry* made = nullptr;
            book.GetNthEntry(kCPABAll, i * 97, ref, &made);
            std::unique_ptr<CPAddressBookEntry> entry(made);
            entry->SetProperty(kCPABWebProperty, P("https://example.fr/" + std::to_string(round)));
            entry->SetPhoneNumber(kCPABMobile, P("06 00 00 00 " + std::to_string(round % 100)));
            if (!entry->Flush()) state.SkipWithError("not written");
        }
    }
}
BENCHMARK(BM_Change100)->Unit(benchmark::kMillisecond);

// The other program answering each contact's properties as one record.
void BM_EventLayer2000(benchmark::State& state) {
    constexpr int32_t kContacts = 2000;
    PlatformRegisterScriptableApplication(kMacEntourageFileCreator, [](const PlatformAppleEvent& e,
                                                                       PlatformAEDesc& reply) {
        if (e.eventID == kAECountElements) return reply.Put(kAEDirectParam, PlatformAEDesc::Long(kContacts));
        const PlatformAEDesc* direct = e.params.Get(kAEDirectParam);
        const PlatformAEDesc* key = direct ? direct->Get(CPFourCC("seld")) : nullptr;
        uint32_t property = 0;
        if (!key || !key->GetCode(property)) return;
        const PlatformAEDesc* contact = direct->Get(CPFourCC("from"))->Get(CPFourCC("seld"));
        int32_t n = 0;
        contact->GetLong(n);
        if (property == kMacEntourageUniqueIDProperty) return reply.Put(kAEDirectParam, PlatformAEDesc::Long(n));
        PlatformAEDesc record = PlatformAEDesc::Record();
        record.Put(kMacEntourageContactLastNameProperty, PlatformAEDesc::Text("Nom" + std::to_string(n)));
        record.Put(kMacEntourageContactCompanyProperty, PlatformAEDesc::Text("Soci\x8Et\x8E"));
        record.Put(kMacEntourageContactBusinessPhoneProperty, PlatformAEDesc::Text("01 23 45 67 89"));
        record.Put(kMacEntourageContactDescriptionProperty, PlatformAEDesc::Text(std::string(200, 'n')));
        reply.Put(kAEDirectParam, record);
    });
    MacEntourageAddressBook book;
    for (auto _ : state) {
        CPAddressBookSelection* all = nullptr;
        book.GetAllEntries(kCPABAll, all, 0);
        std::unique_ptr<CPAddressBookSelection> owned(all);
        const int32_t n = all->GetNbOfEntries();
        for (int32_t i = 1; i <= n; ++i) {
            int32_t ref = 0;
            CPAddressBookEntry* made = nullptr;
            if (!all->GetNthEntry(i, ref, &made)) state.SkipWithError("not read");
            std::unique_ptr<CPAddressBookEntry> entry(made);
            Str255 name;
            benchmark::DoNotOptimize(entry->GetProperty(kCPABLastNameProperty, name));
        }
    }
    PlatformRegisterScriptableApplication(kMacEntourageFileCreator, {});
}
BENCHMARK(BM_EventLayer2000)->Unit(benchmark::kMillisecond);

} // namespace
