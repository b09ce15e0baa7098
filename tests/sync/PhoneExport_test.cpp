// The phone export read back by Python's own property-list reader: keys and kinds, the
// account's balances, operations with and without split lines, dates, codes, and a
// file that is written whole or not at all.
#include "app/VUV3UserPreferences.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "group/VUVUserSets.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/UserCompte.h"
#include "sync/phone/VUVSynchroiPhone.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// The checks, in Python: the file must load with plistlib, and the values be these.
constexpr char kCheck[] = R"PY(
import plistlib, sys, datetime
with open(sys.argv[1], 'rb') as f:
    p = plistlib.load(f)
def kind(v, t, where):
    assert isinstance(v, t) and not (t is int and isinstance(v, bool)), (where, v, t)
assert p['name'] == 'Groupe', p['name']
para = p['para']
devi = {d['name']: d for d in para['devi']}
usd = devi['Dollar']
assert usd['taux'] == 6.55957, usd['taux']
for k, t in (('id', int), ('name', str), ('taux', float), ('base', float), ('monn', str), ('symb', str)):
    kind(usd[k], t, 'devi ' + k)
cate = {c['name']: c for c in para['cate']}
ventes = cate['Ventes']
assert ventes['dep '] == 2 and ventes['objt'] == 1500.5 and ventes['colr'] == 3, ventes
kind(ventes['objt'], float, 'objt')
assert [a['name'] for a in para['affe']] == ['Projet'], para['affe']
assert all(set(c) >= {'id', 'name', 'red ', 'gren', 'blue'} for c in para['colo']), para['colo']
assert len(p['cpts']) == 1, [c['name'] for c in p['cpts']]
c = p['cpts'][0]
assert c['name'] == 'Courant' and c['type'] == 1, c
assert (c['solF'], c['solR'], c['solE']) == (0.0, 5.0, 5.0), (c['solF'], c['solR'], c['solE'])
for k in ('repP', 'repE', 'repT', 'solF', 'solR', 'solE'):
    kind(c[k], float, k)
mode = c['para']['mode'][0]
assert mode['name'] == 'Carte' and mode['rsep'] == 'Y', mode
for k, t in (('type', int), ('chq ', str), ('deb1', int), ('ecrt', datetime.datetime), ('rsep', str), ('colr', int)):
    kind(mode[k], t, 'mode ' + k)
ops = c['oper']
assert len(ops) == 3, len(ops)
plain, split, foreign = ops
assert 'ssop' not in plain, plain
assert plain['datP'] == datetime.datetime(1904, 1, 1), plain['datP']
assert plain['date'] == datetime.datetime(2009, 3, 7), plain['date']
assert plain['cate'] == 0, plain['cate']
assert plain['devO'] == '0000', repr(plain['devO'])
assert plain['libl'] == 'Café', plain['libl']
assert plain['mont'] == -5.0 and plain['stat'] == 0, plain
for k, t in (('id', int), ('date', datetime.datetime), ('libl', str), ('cate', int), ('affe', int),
             ('mois', int), ('mode', int), ('no  ', str), ('stat', int), ('mont', float), ('mntO', float),
             ('devO', str), ('rele', str)):
    kind(plain[k], t, 'oper ' + k)
assert split['cate'] == ventes['id'], split['cate']
assert [s['libl'] for s in split['ssop']] == ['a', 'b', 'c'], split['ssop']
assert [s['mont'] for s in split['ssop']] == [1.0, 2.0, 2.0], split['ssop']
for k in ('id', 'libl', 'cate', 'affe', 'mois', 'mont', 'mntO', 'devO'):
    assert k in split['ssop'][0], k
assert foreign['devO'] == '0USD', repr(foreign['devO'])
print('OK')
)PY";

struct PhoneExport : ::testing::Test {
    TempFolder dir;
    PlatformScriptedInteraction ui;
    FakeContainer container;
    std::unique_ptr<VUV3UserPreferences> group;
    VUVUserPreferencesServices* previous = nullptr;
    std::unique_ptr<MemoryCompte> courant;
    std::string desktop;
    const char* oldDesktop = nullptr;
    std::string oldTZ;

    PhoneExport() {
        if (const char* tz = std::getenv("TZ")) oldTZ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        if (const char* d = std::getenv("XDG_DESKTOP_DIR")) oldDesktop = d;
        desktop = dir.Path("Bureau");
        std::filesystem::create_directories(desktop);
        setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
        PlatformSetTestClock(3900000000u);
        PlatformSetUI(&ui);
        group = std::make_unique<VUV3UserPreferences>(dir.Spec("Groupe"));
        group->IUserPreferences(true, true, false, false);
        previous = gUserPrefs;
        gUserPrefs = group.get();
    }
    ~PhoneExport() override {
        courant.reset();
        gUserPrefs = previous;
        group.reset();
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
        if (oldDesktop) setenv("XDG_DESKTOP_DIR", oldDesktop, 1);
        else unsetenv("XDG_DESKTOP_DIR");
        if (oldTZ.empty()) unsetenv("TZ");
        else setenv("TZ", oldTZ.c_str(), 1);
        tzset();
    }

    void Fill() {
        Devise dollar;
        dollar.taux = 6.559574;
        group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("Dollar").b, dollar, nullptr);
        Categorie ventes;
        ventes.type = 2;
        ventes.objectif = 1500.5;
        ventes.colorID = 3;
        group->GetCategories()->AddResource(40, Pascal("Ventes"), &ventes, sizeof ventes, nullptr);
        Affectation projet;
        group->GetAffectations()->AddResource(7, Pascal("Projet"), &projet, sizeof projet, nullptr);

        // The first account open, the second neither open nor ticked.
        dir.Write("Courant", "x");
        group->AddCompte(dir.Spec("Courant"));
        dir.Write("Ferme", "x");
        group->AddCompte(dir.Spec("Ferme"));
        group->CheckModule(2, ModuleGlobal(1), false);
        courant = std::make_unique<MemoryCompte>("Courant", dir.path.c_str());
        courant->Open();
        Mode carte;
        carte.releveSepare = 1;
        courant->GetModes()->AddResource(3, Pascal("Carte"), &carte, sizeof carte, nullptr);
        Categorie c;
        CPResourceSet* categories = courant->GetCategories();
        categories->AddResource(categories->GetUniqueID(), Pascal("Hors du groupe"), &c, sizeof c, nullptr);
        categories->AddResource(categories->GetUniqueID(), Pascal("Ventes"), &c, sizeof c, nullptr);
        // The group follows its accounts' tables: this one then goes by another name in
        // the group only.
        if (group->GetCategories()->ResourceExists(Pascal("Hors du groupe")))
            group->GetCategories()->SetResourceName(group->GetCategories()->GetResourceID(Pascal("Hors du groupe")),
                                                    Pascal("Autre nom"));

        Operation plain(courant.get(), false);
        plain.date = CPGetDate(7, 3, 2009);
        plain.datePointe = 0;
        plain.montant = -5;
        plain.status = kOpPrevu;
        plain.categorie = categories->GetResourceID(Pascal("Hors du groupe"));
        plain.deviseOrigine = 0;
        std::string cafe;
        PlatformUTF8ToMacRoman("Café", cafe);
        CPStrCopy(Pascal(cafe), plain.libelle);
        int32_t id = 0;
        courant->AddOperation(plain, &id, false);

        Operation split(courant.get(), false);
        split.date = CPGetDate(8, 3, 2009);
        split.montant = 5;
        split.status = kOpPointe;
        split.categorie = categories->GetResourceID(Pascal("Ventes"));
        split.deviseOrigine = 0;
        courant->AddOperation(split, &id, false);
        Operation added;
        courant->GetOperation(id, &added);
        for (auto [label, amount] : {std::pair{"a", 1.0}, {"b", 2.0}, {"c", 2.0}}) {
            SousOperation s(added);
            CPStrCopy(Pascal(label), s.libelle);
            s.montant = amount;
            int32_t sid = 0;
            courant->AddSousOperation(id, s, &sid);
        }
        Operation foreign(courant.get(), false);
        foreign.date = CPGetDate(9, 3, 2009);
        foreign.montant = 0;
        foreign.status = kOpEngage;
        foreign.deviseOrigine = 0x00555344;
        courant->AddOperation(foreign, &id, false);
    }
};

TEST_F(PhoneExport, PythonReadsTheKeysKindsAndValues) {
    Fill();
    ASSERT_TRUE(VUVSynchroiPhoneSendGroupe(*group));
    const std::string file = desktop + "/data.plist";
    std::ofstream(dir.Path("check.py")) << kCheck;
    const std::string out = RunCommand(PythonCommand() + dir.Path("check.py") + " " + file + " 2>&1");
    EXPECT_EQ(out, "OK\n");
    // Nothing left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(desktop)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(PhoneExport, WithoutADesktopFolderNothingIsWrittenAndTheExportSaysSo) {
    std::filesystem::remove_all(desktop);
    EXPECT_FALSE(VUVSynchroiPhoneSendGroupe(*group));
    EXPECT_FALSE(std::filesystem::exists(desktop));
    // A desktop folder that cannot be written to keeps its last export.
    std::filesystem::create_directories(desktop);
    ASSERT_TRUE(VUVSynchroiPhoneSendGroupe(*group));
    const auto before = std::filesystem::file_size(desktop + "/data.plist");
    std::filesystem::permissions(desktop, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (access(desktop.c_str(), W_OK) != 0) {
        Fill();
        EXPECT_FALSE(VUVSynchroiPhoneSendGroupe(*group));
        EXPECT_EQ(std::filesystem::file_size(desktop + "/data.plist"), before);
    }
    std::filesystem::permissions(desktop, std::filesystem::perms::owner_all);
}

} // namespace
