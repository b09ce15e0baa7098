// The online shop and the phone export: 1,000 orders of three lines each downloaded from
// a local site and booked as invoices, then as sale operations with their splits (goal
// under 1 s each); the whole book of four accounts of 25,000 operations (one in ten with
// split lines) written as the phone's property list (goal under 2 s).
#include "app/VUV3UserPreferences.h"
#include "bench/BenchCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "records/Categorie.h"
#include "sync/phone/VUVSynchroiPhone.h"
#include "sync/shop/VUVProDownloadPimbrelData.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/InvoiceGroup.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include "tests/support/MemoryCompte.cpp"
#include "tests/support/MemoryResourceStorage.cpp"
#include "tests/support/MemoryUserPreferences.cpp"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A site on this computer that answers every request with the same order list.
class Site {
public:
    explicit Site(std::string body) : mBody(std::move(body)) {
        mSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(mSocket, 8);
        socklen_t length = sizeof address;
        getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Serve(); });
    }
    ~Site() {
        mStop = true;
        shutdown(mSocket, SHUT_RDWR);
        close(mSocket);
        mThread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(mPort); }

private:
    void Serve() {
        while (!mStop) {
            const int client = accept(mSocket, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
            }
            const std::string answer = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                                       std::to_string(mBody.size()) + "\r\n\r\n" + mBody;
            for (size_t sent = 0; sent < answer.size();) {
                const ssize_t n = write(client, answer.data() + sent, answer.size() - sent);
                if (n <= 0) break;
                sent += size_t(n);
            }
            close(client);
        }
    }

    std::string mBody;
    int mSocket = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

std::string Orders(int count) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><result><status>success</status><orders>";
    for (int n = 1; n <= count; ++n) {
        x += "<order><id>" + std::to_string(n) +
             "</id><date>2026-03-07</date><status>ok</status><payStatus>paid</payStatus>"
             "<paymenttype>" + (n % 2 ? "paypal" : "ogone") +
             "</paymenttype><taxtype>ttc</taxtype><shipcalctype>x</shipcalctype><currency>EUR</currency>"
             "<amount><part>119.6</part><ship>12</ship><discount>5</discount><salestax>0</salestax></amount>"
             "<vat><part>19.6</part><ship>1.97</ship><discount>0.82</discount></vat>"
             "<billto><lastname>Client " + std::to_string(n) +
             "</lastname><firstname>Anne</firstname><city>Lyon</city></billto><lines>";
        for (int l = 0; l < 3; ++l)
            x += "<line><quantity>2</quantity><item><name>Article " + std::to_string((n + l) % 40) +
                 "</name><reference>REF" + std::to_string(l) +
                 "</reference></item><amount><part>19.93</part><ship>0</ship></amount>"
                 "<vat><part>3.27</part><ship>0</ship></vat><vatrate><part>0.196</part><ship>0</ship></vatrate></line>";
        x += "</lines></order>";
    }
    return x + "</orders></result>";
}

void Download(benchmark::State& state, bool invoices) {
    Site site(Orders(1000));
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempFolder>();
        auto container = std::make_unique<FakeContainer>();
        auto group = std::make_unique<VUV3UserPreferences>(folder->Spec("Boutique"));
        group->IUserPreferences(true, true, false, false);
        VUVUserPreferencesServices* previous = gUserPrefs;
        gUserPrefs = group.get();
        folder->Write("Banque", "x");
        group->AddCompte(folder->Spec("Banque"));
        short id = 0;
        group->GetNthCompte(1, &id);
        auto compte = std::make_unique<MemoryCompte>("Banque", folder->path.c_str());
        compte->Open();
        VUVUserSiteMarchandPrefs prefs;
        prefs.pimbrel = 1;
        prefs.pimbrelFactures = invoices;
        prefs.pimbrelComptePaypal = prefs.pimbrelCompteOgone = id;
        CPStrCopy(Pascal(site.Base()), prefs.pimbrelWebSite);
        state.ResumeTiming();
        if (!VUVProDownloadPimbrelData(*group, &prefs, nullptr, false) || prefs.pimbrelIndex != 1001)
            state.SkipWithError("the orders were not all booked");
        state.PauseTiming();
        compte.reset();
        gUserPrefs = previous;
        group.reset();
        container.reset();
        folder.reset();
        state.ResumeTiming();
    }
}

void BM_OrdersIntoInvoices(benchmark::State& state) {
    Download(state, true);
}
BENCHMARK(BM_OrdersIntoInvoices)->Unit(benchmark::kMillisecond);

void BM_OrdersIntoOperations(benchmark::State& state) {
    Download(state, false);
}
BENCHMARK(BM_OrdersIntoOperations)->Unit(benchmark::kMillisecond);

// The book of the group totals' bench: four accounts of 25,000 operations.
struct Book {
    static constexpr int kComptes = 4, kOperations = 25000;
    static constexpr short kCategories = 60;
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<InvoiceGroup> group;
    std::vector<std::unique_ptr<BenchCompte>> comptes;
    std::mt19937 rng{42};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    Book() {
        folder.Write("Groupe", "g");
        group = std::make_unique<InvoiceGroup>(folder.Spec("Groupe"));
        group->IUserPreferences(false, true, false, false);
        for (short id = 1; id <= kCategories; ++id) {
            Categorie c;
            c.type = uint8_t(1 + id % 3);
            group->GetCategories()->AddResource(id, Pascal("Categorie " + std::to_string(id)).b, &c, sizeof c,
                                                nullptr);
        }
        for (int n = 0; n < kComptes; ++n) {
            const std::string name = "Compte " + std::to_string(n);
            folder.Write(name, "x");
            group->AddCompte(folder.Spec(name));
            auto compte = std::make_unique<BenchCompte>(name.c_str(), folder.path.c_str());
            compte->Open();
            for (short id = 1; id <= kCategories; ++id) {
                Categorie c;
                compte->GetCategories()->AddResource(id, Pascal("Categorie " + std::to_string(kCategories + 1 - id)).b,
                                                     c, nullptr);
            }
            for (int i = 0; i < kOperations; ++i) {
                Operation op;
                op.montant = std::uniform_int_distribution<int>(-100000, 100000)(rng) / 100.0;
                op.date = CPGetDate(uint16_t(1 + Pick(28)), uint16_t(1 + Pick(12)), uint16_t(2020 + Pick(6)));
                op.mois = int16_t(1 + Pick(12));
                op.status = OpStatus(Pick(3));
                op.categorie = short(1 + Pick(kCategories));
                CPStrCopy(Pascal("Operation " + std::to_string(i)).b, op.libelle);
                std::vector<SousOperation> lines;
                if (i % 10 == 0)
                    for (int l = 0; l < 2; ++l) {
                        SousOperation line(op);
                        line.montant = op.montant / 4;
                        line.categorie = short(1 + Pick(kCategories));
                        lines.push_back(line);
                    }
                compte->Append(op, lines);
            }
            comptes.push_back(std::move(compte));
        }
    }
    ~Book() {
        comptes.clear();
        group.reset();
    }
};

void BM_PhoneExport(benchmark::State& state) {
    Book book;
    const std::string desktop = book.folder.Path("Bureau");
    std::filesystem::create_directories(desktop);
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    for (auto _ : state)
        if (!VUVSynchroiPhoneSendGroupe(*book.group)) state.SkipWithError("the file was not written");
    state.counters["MB"] = double(std::filesystem::file_size(desktop + "/data.plist")) / 1e6;
    unsetenv("XDG_DESKTOP_DIR");
}
BENCHMARK(BM_PhoneExport)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
