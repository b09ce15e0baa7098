// Reconciling selected operations, deposit slips and transfer-order files: the
// transfer file against one laid out by hand, bank fields that no record can hold
// refused before anything is written, an existing file kept when writing fails, the
// transfer action's stops, deposit numbers that lengthen, and reconciliation and
// deposits undone and redone back to the same account; the two dialogs' pictures.
#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "records/Categorie.h"
#include "records/VUVCompteBanqueInfos.h"
#include "register/VUVCompteListPointer.h"
#include "register/VUVCompteListRemise.h"
#include "register/VUVCompteListView.h"
#include "register/VUVOrdreVirement.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDialogTextItem.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

uint32_t Day(int d, int m, int y) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

template <size_t N> void Set(unsigned char (&field)[N], const std::string& macRoman) {
    CPSetFieldText(field, N, Pascal(macRoman));
}

ListDataItem OpLine(OpRefnum number) {
    ListDataItem item;
    item.type = kVUVListOperationItem;
    item.data.op.op = number;
    return item;
}

class Orders : public EntryDialogTest {
protected:
    void SetUp() override {
        EntryDialogTest::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026));
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
        VUVCompteBanqueInfos banque;
        compte.GetBanqueInfos(&banque);
        Set(banque.etablissement, "30004");
        Set(banque.guichet, "00123");
        Set(banque.numeroCompte, "00012345678");
        Set(banque.noEmetteur, "123456");
        compte.SetBanqueInfos(banque);
        VUVUserAddress address;
        compte.GetUserAddress(&address);
        Set(address.company, "Soci\x8Et\x8E Dupr\x8E");
        compte.SetUserAddress(address);
    }
    void TearDown() override {
        PlatformSetModifierKeys(0);
        PlatformSetTestClock(std::nullopt);
        EntryDialogTest::TearDown();
    }

    // The register, in a window of its own so that lines can be selected.
    VUVCompteList& List() {
        if (!list) {
            list = new TestCompteList(compte); // the account deletes it
            list->ICompteList(nullptr);
        }
        return *list;
    }
    void Select(const std::vector<OpRefnum>& numbers) {
        CPArray_T<ListDataItem> items;
        for (OpRefnum n : numbers)
            items.AddItem(OpLine(n));
        List().GetListView()->SetUserSelection(items);
    }

    short AddTiers(CPResourceSet& set, const std::string& name, const std::function<void(UserTiers&)>& edit) {
        UserTiers tiers;
        edit(tiers);
        const short id = set.GetUniqueID();
        Pascal text(name);
        set.AddResource(id, text, &tiers, sizeof tiers, nullptr);
        return id;
    }
    static void Rib(UserTiers& t, const char* bank, const char* etab, const char* guichet,
                    const char* compteNo) {
        Set(t.banqueName, bank);
        Set(t.banqueEtablissement, etab);
        Set(t.banqueGuichet, guichet);
        Set(t.banqueNoCompte, compteNo);
        Set(t.banqueCleRIB, "12");
    }
    OpRefnum Add(const std::string& label, double montant, OpStatus status = kOpEngage, CPResID tiers = 0,
                 const std::string& piece = "", const std::string& cheque = "") {
        Operation op;
        op.date = Day(2, 3, 2026);
        op.mois = 3;
        Set(op.libelle, label);
        op.montant = montant;
        op.status = status;
        op.tiers = tiers;
        Set(op.noPiece, piece);
        Set(op.noCheque, cheque);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        compte.GetOperation(id, &op);
        return op.header.dataID;
    }
    Operation Get(OpRefnum number) {
        Operation op;
        int32_t id = 0;
        EXPECT_TRUE(compte.FindOperation(number, &op, &id));
        return op;
    }
    // What the actions may change, operation by operation, and the deposit number.
    std::string Snapshot() {
        std::ostringstream out;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            out << op.header.dataID << ':' << Text(op.libelle) << '|' << op.montant << '|' << op.montantTva
                << '|' << int(op.status) << '|' << op.datePointe << '|' << Text(op.releve) << '|'
                << Text(op.noCheque) << '\n';
        RemiseInfos infos;
        compte.GetRemiseInfos(infos);
        out << "remise " << Text(infos.no);
        return out.str();
    }
    // Three expenses to pay, whose third parties carry their bank details in the
    // account, in the group's record of the same name, or both.
    std::vector<OpRefnum> ThreeExpenses() {
        const short martin = AddTiers(*compte.GetTiers(), "Plombier Martin", [](UserTiers& t) {
            Set(t.facturation.societe, "Martin & Fils");
            Rib(t,
                "Cr\x8E"
                "dit Agricole",
                "10278", "08900", "00020012345");
        });
        const short dupre = AddTiers(*compte.GetTiers(), "Dupr\x8E", [](UserTiers& t) {
            Set(t.nom, "Dupr\x8E");
            Rib(t, "BNP", "30004", "00456", "12345678901");
        });
        const short edf = AddTiers(*compte.GetTiers(), "EDF", [](UserTiers& t) { Set(t.nom, "Sans RIB"); });
        AddTiers(*group.GetTiers(), "EDF", [](UserTiers& t) {
            Set(t.facturation.societe, "\x83lectricit\x8E de France");
            Rib(t, "Societe Generale", "30003", "01234", "00050001234");
        });
        return {Add("R\x8Eparation fuite", -12.50, kOpEngage, martin, "F2009-001"),
                Add("Loyer mars", -1000.00, kOpPrevu, dupre),
                Add("Facture \x8Electricit\x8E n\xA1"
                    "12",
                    -3.05, kOpEngage, edf, "EDF-778899-XYZW")};
    }

    MemoryUserPreferences group;
    TestCompteList* list = nullptr;
    TempFolder folder;
};

// ---- the transfer-order file

TEST_F(Orders, ThreeExpensesGiveTheFileLaidOutByHand) {
    const std::vector<OpRefnum> ops = ThreeExpenses();
    // Group, split and remainder lines are skipped wherever they stand.
    CPArray_T<ListDataItem> lines;
    ListDataItem header;
    header.type = kVUVListGroupItem;
    header.data.group.op = ops[0];
    lines.AddItem(header);
    lines.AddItem(OpLine(ops[0]));
    ListDataItem split;
    split.type = kVUVListSousOperationItem;
    split.data.sousOp.op = ops[0];
    split.data.sousOp.sousOp = 1;
    lines.AddItem(split);
    lines.AddItem(OpLine(ops[1]));
    lines.AddItem(OpLine(ops[2]));

    EXPECT_TRUE(List().CheckForTeletransmission(lines, true));
    EXPECT_TRUE(ui.requests.empty());
    FSSpec file;
    ASSERT_EQ(PlatformMakeSpec(folder.path, Pascal("Virements.TXT"), &file), kNoErr);
    Pascal reference("AB12");
    ASSERT_TRUE(List().GenerateTeletransmissionFile(file, lines, reference, Day(5, 3, 2009)));
    EXPECT_EQ(Text(reference), "   AB12");

    const std::string written = ReadFile(folder.path + "/Virements.TXT");
    const std::string expected =
        ReadFile(std::string(KAMBRIO_SOURCE_DIR) + "/tests/fixtures/ordres-virement/trois-depenses.txt");
    ASSERT_EQ(expected.size(), 5u * 162);
    EXPECT_EQ(written, expected);
    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(file, &info), kNoErr);
    EXPECT_EQ(info.fdType, CPFourCC("TEXT"));
    EXPECT_EQ(info.fdCreator, CPFourCC("ttxt"));

    // Nine letters keep their last seven; no operation line gives a header and a zero total.
    Pascal nine("ABCDEFGHI");
    CPArray_T<ListDataItem> none;
    none.AddItem(header);
    EXPECT_TRUE(List().CheckForTeletransmission(none, true));
    ASSERT_TRUE(List().GenerateTeletransmissionFile(file, none, nine, Day(5, 3, 2009)));
    EXPECT_EQ(Text(nine), "CDEFGHI");
    const std::string empty = ReadFile(folder.path + "/Virements.TXT");
    ASSERT_EQ(empty.size(), 2u * 162);
    EXPECT_EQ(empty.substr(54, 7), "CDEFGHI");
    EXPECT_EQ(empty.substr(162, 2), "08");
    EXPECT_EQ(empty.substr(162 + 102, 16), std::string(16, '0'));
}

TEST_F(Orders, TheChecksStopAtTheFirstOperationThatCannotBePaid) {
    const short rib = AddTiers(*compte.GetTiers(), "Martin",
                               [](UserTiers& t) { Rib(t, "BNP", "30004", "00456", "12345678901"); });
    const short bare = AddTiers(*compte.GetTiers(), "Durand", [](UserTiers&) {});
    const struct {
        const char* trace;
        double montant;
        OpStatus status;
        CPResID tiers;
        std::string message;
    } cases[] = {
        {"an income", 25, kOpEngage, rib, "L'op\x8Eration 'X' n'a pas une d\x8Epense !"},
        {"a zero amount", 0, kOpEngage, rib, "L'op\x8Eration 'X' n'a pas une d\x8Epense !"},
        {"reconciled", -25, kOpPointe, rib,
         "L'op\x8Eration 'X' est d\x8Ej\x88 point\x8E"
         "e !"},
        {"no third party", -25, kOpEngage, 0, "L'op\x8Eration 'X' n'a pas de tiers !"},
        {"a third party gone", -25, kOpEngage, 999, "Le tiers de l'op\x8Eration 'X' n'existe pas !"},
        {"no bank details", -25, kOpEngage, bare, "Le tiers 'Durand' n'a pas de RIB !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        ui.requests.clear();
        CPArray_T<ListDataItem> lines;
        lines.AddItem(OpLine(Add("Bon", -10, kOpEngage, rib)));
        lines.AddItem(OpLine(Add("X", c.montant, c.status, c.tiers)));
        EXPECT_FALSE(List().CheckForTeletransmission(lines, false));
        EXPECT_TRUE(ui.requests.empty()) << "no alert when asked for none";
        EXPECT_FALSE(List().CheckForTeletransmission(lines, true));
        const auto alerts = ui.Of(PlatformRequestKind::Warning);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].message.text, c.message);
    }
}

TEST_F(Orders, ABankFieldThatARecordCannotHoldIsRefusedBeforeAnythingIsWritten) {
    // Eleven positions for the account number, five for bank and branch codes, digits
    // and letters only: anything else would be cut or shifted and pay someone else.
    const struct {
        const char* trace;
        std::string etab, guichet, compteNo;
        bool accepted;
        const char* field;
    } cases[] = {
        {"eleven characters fit", "30004", "00456", "1234567890A", true, nullptr},
        {"a blank inside", "30004", "00456", "1234 678901", false, "num\x8Ero de compte"},
        {"a dash in the bank code", "3000-", "00456", "12345678901", false, "code banque"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        ui.requests.clear();
        UserTiers tiers;
        Rib(tiers, "BNP", "30004", "00456", "1");
        // A record damaged elsewhere may carry a length its field cannot hold: the
        // length byte and the characters written as they would lie in the file.
        auto put = [&tiers](size_t offset, const std::string& value) {
            auto* bytes = reinterpret_cast<unsigned char*>(&tiers) + offset;
            bytes[0] = uint8_t(value.size());
            std::memcpy(bytes + 1, value.data(), value.size());
        };
        put(offsetof(UserTiers, banqueEtablissement), c.etab);
        put(offsetof(UserTiers, banqueGuichet), c.guichet);
        put(offsetof(UserTiers, banqueNoCompte), c.compteNo);
        const short id = compte.GetTiers()->GetUniqueID();
        Pascal name("Tiers " + std::string(c.trace));
        compte.GetTiers()->AddResource(id, name, &tiers, sizeof tiers, nullptr);
        CPArray_T<ListDataItem> lines;
        lines.AddItem(OpLine(Add("Loyer", -500, kOpEngage, id)));

        EXPECT_EQ(List().CheckForTeletransmission(lines, true), c.accepted);
        FSSpec file;
        ASSERT_EQ(PlatformMakeSpec(folder.path, Pascal("Refus.TXT"), &file), kNoErr);
        std::filesystem::remove(folder.path + "/Refus.TXT");
        Pascal reference("R1");
        if (c.accepted) {
            EXPECT_TRUE(ui.requests.empty());
            EXPECT_TRUE(List().GenerateTeletransmissionFile(file, lines, reference, Day(5, 3, 2009)));
            const std::string written = ReadFile(folder.path + "/Refus.TXT");
            ASSERT_EQ(written.size(), 3u * 162);
            EXPECT_EQ(written.substr(162 + 91, 11), c.compteNo);
            continue;
        }
        const auto alerts = ui.Of(PlatformRequestKind::Warning);
        ASSERT_EQ(alerts.size(), 1u);
        const std::string& message = alerts[0].message.text;
        EXPECT_NE(message.find("'Loyer'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
        // The writer, called without the check, refuses as well and leaves no file.
        EXPECT_THROW(List().GenerateTeletransmissionFile(file, lines, reference, Day(5, 3, 2009)),
                     CPException);
        EXPECT_FALSE(std::filesystem::exists(folder.path + "/Refus.TXT"));
    }
}

TEST_F(Orders, ALineBreakInALabelCannotSplitARecord) {
    const short rib = AddTiers(*compte.GetTiers(), "Martin", [](UserTiers& t) {
        Set(t.nom, "Martin\r\nFils");
        Rib(t, "BNP", "30004", "00456", "12345678901");
    });
    CPArray_T<ListDataItem> lines;
    lines.AddItem(OpLine(Add("Loyer\rmars", -500, kOpEngage, rib, "F\n1")));
    FSSpec file;
    ASSERT_EQ(PlatformMakeSpec(folder.path, Pascal("Lignes.TXT"), &file), kNoErr);
    Pascal reference("R\r1");
    ASSERT_TRUE(List().GenerateTeletransmissionFile(file, lines, reference, Day(5, 3, 2009)));
    const std::string written = ReadFile(folder.path + "/Lignes.TXT");
    ASSERT_EQ(written.size(), 3u * 162);
    for (size_t record = 0; record < 3; ++record) {
        const std::string line = written.substr(record * 162, 162);
        EXPECT_EQ(line.find_first_of("\r\n"), 160u) << record;
    }
    EXPECT_EQ(written.substr(162 + 118, 10), "LOYER MARS");
    EXPECT_EQ(written.substr(162 + 30, 12), "MARTIN  FILS");
}

TEST(OrdreBankFields, AFieldLongerThanItsPositionsOrNotAlphanumericIsNamed) {
    const struct {
        const char* trace;
        std::string etab, guichet, compteNo;
        short field;
        uint8_t width;
    } cases[] = {
        {"all fit", "30004", "00456", "1234567890A", 0, 0},
        {"empty fields", "", "", "", 0, 0},
        {"an account number of twelve", "30004", "00456", "123456789012", kOrdreAccountNumberIndex, 11},
        {"a bank code of six", "300045", "00456", "1", kOrdreBankCodeIndex, 5},
        {"a branch with a dot", "30004", "00.56", "1", kOrdreBranchIndex, 5},
        {"an accented letter", "30004", "00456", "12345678\x8E", kOrdreAccountNumberIndex, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        // As the records lie: a length byte, then the characters.
        unsigned char etab[32] = {}, guichet[32] = {}, compteNo[32] = {};
        for (auto [field, value] : {std::pair{etab, c.etab}, {guichet, c.guichet}, {compteNo, c.compteNo}}) {
            field[0] = uint8_t(value.size());
            std::memcpy(field + 1, value.data(), value.size());
        }
        uint8_t width = 0;
        EXPECT_EQ(VUVOrdreBadBankField(etab, guichet, compteNo, &width), c.field);
        EXPECT_EQ(width, c.width);
    }
}

TEST_F(Orders, AnAccountNumberOneCharacterTooLongIsRefusedBeforeAnythingIsWritten) {
    const std::vector<OpRefnum> ops = ThreeExpenses();
    VUVCompteBanqueInfos banque;
    compte.GetBanqueInfos(&banque);
    // Twelve characters where the record gives eleven positions.
    auto* bytes = reinterpret_cast<unsigned char*>(&banque) + offsetof(VUVCompteBanqueInfos, numeroCompte);
    bytes[0] = 12;
    std::memcpy(bytes + 1, "000123456789", 12);
    compte.SetBanqueInfos(banque);
    FSSpec file;
    ASSERT_EQ(PlatformMakeSpec(folder.path, Pascal("Ordres.TXT"), &file), kNoErr);
    CPArray_T<ListDataItem> lines;
    for (OpRefnum n : ops)
        lines.AddItem(OpLine(n));
    Pascal reference("AB12");
    EXPECT_THROW(List().GenerateTeletransmissionFile(file, lines, reference, Day(5, 3, 2009)), CPException);
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/Ordres.TXT"));

    // The action says so before it asks anything.
    Select(ops);
    ui.saveFileAnswers.push_back(file);
    ui.textAnswers = {std::string("AB12"), std::string("05/03/2009")};
    PlatformSetModifierKeys(kPlatformOptionKey);
    List().DoCommand(3007);
    PlatformSetModifierKeys(0);
    const auto alerts = ui.Of(PlatformRequestKind::Warning);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].message.text.find("num\x8Ero de compte"), std::string::npos)
        << alerts[0].message.text;
    EXPECT_TRUE(ui.Of(PlatformRequestKind::AskText).empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/Ordres.TXT"));
}

TEST_F(Orders, AFileThatCannotBeWrittenWholeLeavesTheFormerOneAsItWas) {
    const std::vector<OpRefnum> ops = ThreeExpenses();
    {
        std::ofstream old(folder.path + "/Virements.TXT", std::ios::binary);
        old << "ordres de la semaine derni\xC3\xA8re\r\n";
    }
    const std::string before = ReadFile(folder.path + "/Virements.TXT");
    FSSpec file;
    ASSERT_EQ(PlatformMakeSpec(folder.path, Pascal("Virements.TXT"), &file), kNoErr);
    // The last operation went away after it was selected: the writer stops there.
    CPArray_T<ListDataItem> lines;
    lines.AddItem(OpLine(ops[0]));
    lines.AddItem(OpLine(ops[1]));
    lines.AddItem(OpLine(ops[2] + 1000));
    Pascal reference("AB12");
    EXPECT_THROW(List().GenerateTeletransmissionFile(file, lines, reference, Day(5, 3, 2009)), CPException);
    EXPECT_EQ(ReadFile(folder.path + "/Virements.TXT"), before);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u) << "nothing left beside it";

    // Written whole, it replaces the former file.
    const ListDataItem last = OpLine(ops[2]);
    lines.SetArrayItem(3, &last);
    EXPECT_TRUE(List().GenerateTeletransmissionFile(file, lines, reference, Day(5, 3, 2009)));
    EXPECT_EQ(ReadFile(folder.path + "/Virements.TXT").size(), 5u * 162);
}

TEST_F(Orders, TheTransferActionStopsOnAWrongEmitterReferenceOrDateAndWritesNothing) {
    const std::vector<OpRefnum> ops = ThreeExpenses();
    Select(ops);
    const std::string before = Snapshot();
    const std::string saved = folder.path + "/Ordres.TXT";
    FSSpec file;
    ASSERT_EQ(PlatformMakeSpec(folder.path, Pascal("Ordres.TXT"), &file), kNoErr);
    auto run = [&] {
        PlatformSetModifierKeys(kPlatformOptionKey);
        List().DoCommand(3007);
        PlatformSetModifierKeys(0);
    };

    // An emitter number of five characters stops before any prompt.
    VUVCompteBanqueInfos banque;
    compte.GetBanqueInfos(&banque);
    Set(banque.noEmetteur, "12345");
    compte.SetBanqueInfos(banque);
    ui.saveFileAnswers.push_back(file);
    run();
    auto alerts = ui.Of(PlatformRequestKind::Warning);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.text, Text(CPString(742, 6)));
    EXPECT_TRUE(ui.Of(PlatformRequestKind::AskText).empty());
    Set(banque.noEmetteur, "123456");
    compte.SetBanqueInfos(banque);

    // The reference prompt cancelled.
    ui.requests.clear();
    ui.textAnswers = {std::nullopt};
    run();
    EXPECT_EQ(ui.Of(PlatformRequestKind::AskText).size(), 1u);
    EXPECT_TRUE(ui.Of(PlatformRequestKind::SaveFile).empty());

    // A presentation date that is no date.
    ui.requests.clear();
    ui.textAnswers = {std::string("AB12"), std::string("31/02/zz")};
    run();
    alerts = ui.Of(PlatformRequestKind::Warning);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message.text, "Date de pr\x8Esentation incorrecte !");
    EXPECT_TRUE(ui.Of(PlatformRequestKind::SaveFile).empty());
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_EQ(Snapshot(), before);

    // Everything answered: the file, then the operations settled with the reference.
    ui.requests.clear();
    ui.saveFileAnswers.clear();
    ui.saveFileAnswers.push_back(file);
    ui.textAnswers = {std::string("AB12"), std::string("05/03/2009")};
    ui.yesNoAnswers = {true};
    run();
    EXPECT_TRUE(ui.Of(PlatformRequestKind::Warning).empty());
    ASSERT_EQ(ReadFile(saved).size(), 5u * 162);
    EXPECT_EQ(ReadFile(saved).substr(25, 5), "05039");
    for (OpRefnum n : ops) {
        const Operation op = Get(n);
        EXPECT_EQ(op.status, kOpEngage);
        EXPECT_EQ(Text(op.noCheque), "   AB12");
    }
    EXPECT_FALSE(List().GetActionHandler().UndoLastAction()) << "transfers are not offered for undo";
}

TEST_F(Orders, SettlingWritesTheTransferFileWithTheChequeNumberAndTheValueDate) {
    const std::vector<OpRefnum> ops = ThreeExpenses();
    const OpRefnum unpaid = Add("Sans tiers", -7, kOpPrevu);
    const std::string saved = folder.path + "/Reglement.TXT";
    FSSpec file;
    ASSERT_EQ(PlatformMakeSpec(folder.path, Pascal("Reglement.TXT"), &file), kNoErr);
    // Payment date, keep, mode, cheque number "4321", then on to the value date and the
    // transfer-file box, ticked with Space; Return settles.
    auto settle = [&](const std::string& valeur) {
        for (int t = 0; t < 3; ++t)
            input.push_back(Key(0, U'\t', 48));
        Type("4321");
        for (int t = 0; t < 2; ++t)
            input.push_back(Key(0, U'\t', 48));
        Type(valeur);
        input.push_back(Key(0, U'\t', 48));
        input.push_back(Key(0, U' ', 49));
        PressReturn();
        List().DoCommand(3016);
        EXPECT_TRUE(input.empty());
    };

    // An operation without third party cannot go into the file: the box is unticked
    // with the reason, and the settlement goes on without the file.
    Select({ops[0], unpaid});
    settle("10/03/2026");
    ASSERT_EQ(ui.Of(PlatformRequestKind::Warning).size(), 1u);
    EXPECT_TRUE(ui.Of(PlatformRequestKind::SaveFile).empty());
    EXPECT_EQ(Get(unpaid).status, kOpEngage);
    ASSERT_TRUE(List().GetActionHandler().UndoLastAction());

    // The save dialog cancelled: nothing is settled.
    ui.requests.clear();
    const std::string before = Snapshot();
    Select(ops);
    ui.saveFileAnswers = {std::nullopt};
    settle("10/03/2026");
    EXPECT_EQ(ui.Of(PlatformRequestKind::SaveFile).size(), 1u);
    EXPECT_EQ(Snapshot(), before);

    // Settled, then the file written with the cheque number as reference and the value
    // date as presentation date.
    ui.requests.clear();
    ui.saveFileAnswers = {file};
    settle("10/03/2026");
    EXPECT_TRUE(ui.Of(PlatformRequestKind::Warning).empty());
    for (OpRefnum n : ops) {
        const Operation op = Get(n);
        EXPECT_EQ(op.status, kOpEngage);
        EXPECT_EQ(Text(op.noCheque), "4321");
    }
    const std::string written = ReadFile(saved);
    ASSERT_EQ(written.size(), 5u * 162);
    EXPECT_EQ(written.substr(25, 5), "10036") << "presentation date DDMMY";
    EXPECT_NE(written.find("   4321"), std::string::npos) << "the remittance reference";
    ASSERT_TRUE(List().GetActionHandler().UndoLastAction());
    EXPECT_EQ(Snapshot(), before) << "the settlement undoes; the file stays written";
}

// ---- deposit slips

TEST(RemiseNumber, TheTrailingDigitsGrowAndLengthenOnACarry) {
    const struct {
        const char* number;
        const char* next;
        bool fits;
    } cases[] = {
        {"R0099", "R0100", true},
        {"A99", "A100", true},
        {"999", "1000", true},
        {"ABC", "ABC", true},
        {"", "", true},
        {"12A", "12A", true},
        {"X1", "X2", true},
        {"9999999", "9999999", false},
        {"R999999", "R999999", false},
        // Exactly the field's seven characters still fit, also after a carry.
        {"A999998", "A999999", true},
        {"999999", "1000000", true},
        {"R099999", "R100000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Pascal number(c.number);
        EXPECT_EQ(VUVNextRemiseNumber(number, 7), c.fits);
        EXPECT_EQ(Text(number), c.next);
    }
}

TEST_F(Orders, ADepositAfterA99IsNumberedA100AndUndoesBackToTheSameAccount) {
    RemiseInfos infos;
    Set(infos.no, "A99");
    infos.group = 1;
    infos.copyNoRemise = 1;
    infos.copyNoPiece = 1;
    compte.SetRemiseInfos(infos);
    const OpRefnum dupont = Add("Dupont", 150, kOpPrevu, 0, "", "1234567");
    const OpRefnum durand = Add("Durand", 80, kOpEngage);
    const OpRefnum other = Add("Autre", 20, kOpPrevu);
    Select({dupont, durand});
    const std::string before = Snapshot();

    PressReturn();
    List().DoCommand(3007);
    EXPECT_TRUE(input.empty());
    const Operation a = Get(dupont), b = Get(durand);
    EXPECT_EQ(a.status, kOpEngage);
    EXPECT_EQ(a.datePointe, Day(14, 3, 2026)) << "committed today";
    EXPECT_EQ(Text(a.noCheque), "A100");
    EXPECT_EQ(Text(a.libelle), "Chq 1234567 \xD0 Dupont");
    EXPECT_EQ(Text(b.noCheque), "A100");
    EXPECT_EQ(Text(b.libelle), "Durand") << "no cheque number to keep";
    EXPECT_EQ(Get(other).status, kOpPrevu) << "not selected";
    RemiseInfos stored;
    compte.GetRemiseInfos(stored);
    EXPECT_EQ(Text(stored.no), "A100");
    const std::string after = Snapshot();

    ASSERT_TRUE(List().GetActionHandler().UndoLastAction());
    EXPECT_EQ(Snapshot(), before);
    ASSERT_TRUE(List().GetActionHandler().RedoLastAction());
    EXPECT_EQ(Snapshot(), after);
}

TEST_F(Orders, ADepositWhoseSlipModelIsNotChosenChangesNothing) {
    RemiseInfos infos;
    Set(infos.no, "R0099");
    infos.group = 0;
    infos.edit = 1;
    infos.copyNoRemise = 1;
    compte.SetRemiseInfos(infos);
    const OpRefnum cheque = Add("Dupont", 150, kOpPrevu, 0, "", "1234567");
    Select({cheque});
    const std::string before = Snapshot();
    ui.chooseAnswers = {std::nullopt};
    ui.chooseFileAnswers = {std::nullopt};
    PressReturn();
    List().DoCommand(3007);
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(List().GetActionHandler().UndoLastAction());
}

TEST_F(Orders, ADepositOfAReconciledOperationOrOfExpensesRefusedIsNotMade) {
    const OpRefnum pointee = Add("Ch\x8Aque", 150, kOpPointe);
    const OpRefnum depense = Add("Achat", -30, kOpPrevu);
    const std::string before = Snapshot();
    Select({pointee});
    List().DoCommand(3007);
    ASSERT_EQ(ui.Of(PlatformRequestKind::Alert).size() + ui.Of(PlatformRequestKind::Warning).size(), 1u);
    Select({depense});
    ui.yesNoAnswers = {false};
    List().DoCommand(3007);
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(List().GetActionHandler().UndoLastAction());
}

TEST_F(Orders, TheDepositDialogNeedsTheGroupOrDocumentBoxForOK) {
    VUVRemiseChoices choices;
    CPStrCopy(Pascal("R0100"), choices.number);
    CPStrCopy(Pascal("Remise du 14/03/26"), choices.label);
    choices.group = false;
    choices.copyNoRemise = true;
    VUVCompteListRemiseDialog dialog(2, 1234.5, choices);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    EXPECT_FALSE(dialog.GetButtonState(1));
    EXPECT_TRUE(dialog.GetItemEnable(kRemiseCopyNoPiece));
    VUVRemiseChoices out;
    EXPECT_FALSE(dialog.Store(out));
    dialog.Edit().SetValue(true);
    dialog.CopyNoRemise().SetValue(false);
    dialog.UpdateStates();
    EXPECT_TRUE(dialog.GetButtonState(1));
    EXPECT_FALSE(dialog.GetItemEnable(kRemiseCopyNoPiece));
    ExpectGolden(dialog, "remise");
    ASSERT_TRUE(dialog.Store(out));
    EXPECT_EQ(Text(out.number), "R0100");
    EXPECT_TRUE(out.edit);
    EXPECT_FALSE(out.group);
}

TEST_F(Orders, TheSlipModelsVariablesWalkTheDepositsLines) {
    const OpRefnum a = Add("Dupont", 150, kOpEngage, 0, "", "1234567");
    const OpRefnum b = Add("Durand", 80.5, kOpEngage, 0, "", "77");
    CPArray_T<ListDataItem> selection;
    selection.AddItem(OpLine(a));
    selection.AddItem(OpLine(b));
    const auto ids = VUVIndexSelectedOperations(compte, selection);
    RemiseInfos infos;
    Set(infos.no, "A100");
    VUVCompteListRemiserAction::DocData data{&compte, &List(),    &infos, CPGetDate(14, 3, 2026),
                                             230.5,   &selection, 0,      &ids};
    auto value = [&](const std::string& name) {
        unsigned char out[256] = {0};
        EXPECT_TRUE(VUVCompteListRemiserAction::sListDocVariables(Pascal(name), out, &data, 0)) << name;
        return Text(out);
    };
    // A block repeated per line starts with the next-line variable; the line's values
    // are empty before the first and after the last.
    EXPECT_EQ(value("NumeroCheque"), "");
    const std::vector<std::pair<std::string, std::string>> walk = {
        {"LigneSuivante", "1"},     {"NumeroCheque", "1234567"}, {"LibelleLigne", "Dupont"},
        {"MontantLigne", "150,00"}, {"lignesuivante", "2"},      {"NUMEROCHEQUE", "77"},
        {"MontantLigne", "80,50"},  {"LigneSuivante", ""},       {"LibelleLigne", ""},
        {"NombreLignes", "2"},      {"TotalRemise", "230,50"},   {"NumeroRemise", "A100"},
        {"DateRemise", "14/03/26"},
    };
    for (const auto& [name, expected] : walk) {
        SCOPED_TRACE(name);
        EXPECT_EQ(value(name), expected);
    }
}

TEST_F(Orders, TheCommandsAreEnabledByTheSelection) {
    const OpRefnum op = Add("Loyer", -850);
    const struct {
        const char* trace;
        std::vector<ListDataItem> selection;
        bool pointer, remiser;
    } cases[] = {
        {"nothing selected", {}, false, false},
        {"an operation", {OpLine(op)}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        CPArray_T<ListDataItem> items;
        for (const ListDataItem& item : c.selection)
            items.AddItem(item);
        List().GetListView()->SetUserSelection(items);
        for (auto [command, expected] : {std::pair{3015u, c.pointer}, {3007u, c.remiser}}) {
            bool enabled = false, checked = true;
            ASSERT_TRUE(List().GetCommandState(command, &enabled, &checked));
            EXPECT_EQ(enabled, expected) << command;
            EXPECT_FALSE(checked);
        }
    }
}

// ---- reconciliation

TEST_F(Orders, ReconcilingAgainstAStatementReachesItsBalanceAndUndoes) {
    const OpRefnum salaire = Add("Salaire", 2500, kOpPointe);
    const OpRefnum loyer = Add("Loyer", -850, kOpEngage);
    const OpRefnum courses = Add("Courses", -64.30, kOpPrevu);
    const OpRefnum ignored = Add("Cin\x8Ema", -12, kOpEngage);
    List().SetPointageInfos(false, true, Day(31, 3, 2026), Pascal("R12"));
    Select({salaire, loyer, courses});
    const std::string before = Snapshot();

    PressReturn();
    List().DoCommand(3015);
    EXPECT_TRUE(input.empty());
    // The statement's balance: what is reconciled adds up to it.
    double reconciled = 0;
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
        if (op.status == kOpPointe) reconciled += op.montant;
    EXPECT_NEAR(reconciled, 2500 - 850 - 64.30, 1e-9);
    for (OpRefnum n : {loyer, courses}) {
        const Operation o = Get(n);
        EXPECT_EQ(o.status, kOpPointe);
        EXPECT_EQ(o.datePointe, CPGetDate(31, 3, 2026));
        EXPECT_EQ(Text(o.releve), "R12");
    }
    EXPECT_EQ(Get(salaire).datePointe, 0u) << "reconciled before: untouched";
    EXPECT_EQ(Get(ignored).status, kOpEngage);
    const std::string after = Snapshot();

    ASSERT_TRUE(List().GetActionHandler().UndoLastAction());
    EXPECT_EQ(Snapshot(), before);
    ASSERT_TRUE(List().GetActionHandler().RedoLastAction());
    EXPECT_EQ(Snapshot(), after);

    // Nothing left to reconcile: no dialog, nothing kept.
    ui.requests.clear();
    PressEscape();
    List().DoCommand(3015);
    EXPECT_FALSE(input.empty()) << "no dialog was shown";
    input.clear();
}

TEST_F(Orders, ReconciledOperationsLeaveTheRegisterWhenAsked) {
    const OpRefnum loyer = Add("Loyer", -850);
    const OpRefnum courses = Add("Courses", -64.30);
    const OpRefnum reste = Add("Reste", -5);
    List().SetPointageInfos(true, false, 0, Pascal("R13"));
    Select({loyer, courses});
    PressReturn();
    List().DoCommand(3015);
    EXPECT_FALSE(List().FindOperation(loyer));
    EXPECT_FALSE(List().FindOperation(courses));
    EXPECT_TRUE(List().FindOperation(reste));
    EXPECT_FALSE(List().IsShowAll());
    EXPECT_EQ(Get(loyer).status, kOpPointe);
}

TEST_F(Orders, OneOperationTakesTheStatementsAmountAndItsVAT) {
    TauxTVA taux;
    taux.taux = 20;
    const short tva = compte.GetTVAs()->GetUniqueID();
    Pascal name("TVA 20");
    compte.GetTVAs()->AddResource(tva, name, &taux, sizeof taux, nullptr);
    Operation op;
    op.date = Day(2, 3, 2026);
    Set(op.libelle, "Garage");
    op.montant = -80;
    op.tva = tva;
    op.montantTva = -13.33;
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    compte.GetOperation(id, &op);
    Select({op.header.dataID});

    // Date, statement, then the amount: typed over what it holds.
    input.push_back(Key(0, U'\t', 48));
    input.push_back(Key(0, U'\t', 48));
    Type("82,50");
    PressReturn();
    List().DoCommand(3015);
    EXPECT_TRUE(input.empty());
    const Operation after = Get(op.header.dataID);
    EXPECT_DOUBLE_EQ(after.montant, -82.50);
    EXPECT_DOUBLE_EQ(after.montantTva, -13.75);
    EXPECT_EQ(after.status, kOpPointe);
    EXPECT_EQ(after.datePointe, CPGetDate(2, 3, 2026)) << "no remembered date: the operation's own";
}

TEST_F(Orders, TheReconciliationDialogShowsOneAmountOrTheTotal) {
    List().SetPointageInfos(true, false, Day(31, 1, 2026), Pascal("R11"));
    {
        VUVCompteListPointageDialog dialog(List(), Day(2, 3, 2026), -80, 1);
        ASSERT_NE(dialog.GetDialog(), nullptr);
        EXPECT_EQ(ItemText(dialog, kPointageMontant), "80,00");
        EXPECT_EQ(ItemText(dialog, kPointageReleve), "R11");
        dialog.Montant().SetText(EntryPString("82,50"));
        double montant = 0;
        ASSERT_TRUE(dialog.Store(&montant));
        EXPECT_DOUBLE_EQ(montant, -82.50);
        EXPECT_EQ(List().GetPrefs()->pointageRemoveOp, 1);
    }
    VUVCompteListPointageDialog dialog(List(), Day(2, 3, 2026), -1234.5, 3);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    unsigned char title[256];
    dialog.GetTitle(title);
    EXPECT_NE(EntryText(title).find("-1"), std::string::npos) << EntryText(title);
    ExpectGolden(dialog, "pointage");
}

} // namespace
