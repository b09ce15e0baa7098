// Synchronisation between stations. Goals (Release): one change recorded durably into
// the open journal under 1 ms; a received journal of 1,000 events, half of them
// invoices, replayed under 500 ms; the same journal copied for three stations under
// 100 ms. Stations are group files of their own, as in use.
#include "app/VUV3UserPreferences.h"
#include "core/CPResourceSet.h"
#include "group/VUVUserSynchroHooks.h"
#include "platform/Files.h"
#include "records/UserCompte.h"
#include "sync/journal/VUVInstallSyncJournal.h"
#include "sync/journal/VUVProUserSynchronizer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Station {
    Station(const std::string& root, int32_t numero) : folder(root + "/poste" + std::to_string(numero)) {
        fs::create_directories(folder);
        FSSpec spec;
        PlatformPathToSpec(folder + "/Groupe", &spec);
        group = std::make_unique<VUV3UserPreferences>(spec);
        group->IUserPreferences(true, true, false, false);
        // Copies of one group share its key.
        const char key[] = "0123456789abcdef0123456789abcdef";
        unsigned char keyName[] = "\3Cle";
        group->GetPreferences()->WriteResource(kVUVUserPrefSynchroKey, keyName, key, 32);
        CPArray_T<VUVProSynchroChannelInfos> channels;
        for (int32_t other : {1, 2, 3, 4}) {
            if (other == numero) continue;
            VUVProSynchroChannelInfos c;
            c.numero = other;
            c.methode = 1;
            const std::string shared = root + "/partage";
            c.dossier[0] = uint8_t(shared.size());
            shared.copy(reinterpret_cast<char*>(c.dossier + 1), shared.size());
            channels.AddItem(c);
        }
        Str255 err = {};
        group->SaveSynchronisationSetup(true, numero, 1, channels, err);
        VUVUserSynchroPrefs prefs;
        group->GetPrefs(&prefs);
        prefs.on = 1;
        group->SetPrefs(prefs);
    }
    ~Station() {
        if (group) group->StopSynchronisation();
    }
    VUVProUserSynchronizer& Sync() {
        return *dynamic_cast<VUVProUserSynchronizer*>(group->GetSynchronizer());
    }

    std::string folder;
    std::unique_ptr<VUV3UserPreferences> group;
};

struct Root {
    Root() {
        char pattern[] = "/tmp/kambrio-sync-XXXXXX";
        path = mkdtemp(pattern);
        fs::create_directories(path + "/partage");
        VUVInstallSyncJournal();
    }
    ~Root() { fs::remove_all(path); }
    std::string path;
};

void BM_RecordOneChange(benchmark::State& state) {
    Root root;
    Station a(root.path, 1);
    CPResourceSet* tiers = a.group->GetTiers();
    UserTiers t;
    short id = tiers->GetUniqueID();
    unsigned char name[] = "\6Martin";
    tiers->AddResource(id, name, &t, sizeof t, nullptr);
    for (auto _ : state)
        a.Sync().ListenTo(tiers, kCPResourceSetMessage, kCPResourceChanged, &id);
}
BENCHMARK(BM_RecordOneChange)->Unit(benchmark::kMicrosecond);

// The whole of one change as the program makes it: noted before the group writes it,
// written by the group, then recorded.
void BM_MakeAndRecordOneChange(benchmark::State& state) {
    Root root;
    Station a(root.path, 1);
    CPResourceSet* tiers = a.group->GetTiers();
    UserTiers t;
    const short id = tiers->GetUniqueID();
    unsigned char name[] = "\6Martin";
    tiers->AddResource(id, name, &t, sizeof t, nullptr);
    for (auto _ : state)
        tiers->SetResource(id, &t, sizeof t);
}
BENCHMARK(BM_MakeAndRecordOneChange)->Unit(benchmark::kMicrosecond);

// A journal of 500 third parties and 500 invoices, closed by station 1: as archived
// there, or as carried (sealed) to station 2.
std::string MakeJournal(const std::string& root, bool carried) {
    Station a(root, 1);
    CPResourceSet* tiers = a.group->GetTiers();
    for (int n = 0; n < 500; ++n) {
        UserTiers t;
        const std::string label = "Client " + std::to_string(n);
        Str255 name = {uint8_t(label.size())};
        label.copy(reinterpret_cast<char*>(name + 1), label.size());
        const short id = tiers->GetUniqueID();
        tiers->AddResource(id, name, &t, sizeof t, nullptr);
        Facture f(a.group.get());
        f.header.client = id;
        const std::string numero = "F-" + std::to_string(n);
        f.header.numero[0] = uint8_t(numero.size());
        numero.copy(reinterpret_cast<char*>(f.header.numero + 1), numero.size());
        int32_t key = 0;
        a.group->AddFacture(f, &key, false);
    }
    a.group->StopSynchronisation();
    const std::string folder =
        carried ? root + "/partage/2" : a.folder + "/Synchronisation/Émission/Archivés";
    for (auto& e : fs::directory_iterator(folder))
        return e.path().string();
    return {};
}

void BM_ReplayThousandEvents(benchmark::State& state) {
    Root root;
    const std::string journal = MakeJournal(root.path, true);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string place = root.path + "/r" + std::to_string(++round);
        auto b = std::make_unique<Station>(place, 2);
        const std::string name = "VUVSync_01_02_00001_080305.xmd";
        fs::copy_file(journal, b->Sync().GetFolder(VUVProUserSynchronizer::kATraiter) + "/" + name);
        state.ResumeTiming();
        b->Sync().SynchronizeIn();
        state.PauseTiming();
        if (b->group->GetTiers()->GetResourcesCount() != 500) state.SkipWithError("not all replayed");
        b.reset();
        fs::remove_all(place);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplayThousandEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DistributeToThreeStations(benchmark::State& state) {
    Root root;
    const std::string journal = MakeJournal(root.path, false);
    Station a(root.path + "/envoi", 1);
    std::vector<VUVProUserSynchronizer::JournalCopy> copies;
    for (int32_t to : {2, 3, 4}) {
        copies.push_back({root.path + "/copies" + std::to_string(to), "copie.xmd", to});
        fs::create_directories(copies.back().folder);
    }
    for (auto _ : state) {
        if (a.Sync().SynchronizeOutMoveToToTransmit(journal, copies) != copies.size())
            state.SkipWithError("copies not made");
    }
}
BENCHMARK(BM_DistributeToThreeStations)->Unit(benchmark::kMillisecond);

} // namespace
