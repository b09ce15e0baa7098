#include "records/VUVModelObjects.h"

#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPResourceSet_T.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/Operation.h"
#include "records/UserCompte.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/FakeCompteOperations.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/FakeTotaux.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/FakeUserPreferences.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint32_t C(const char (&s)[5]) {
    return CPFourCC(s);
}

using Node = std::unique_ptr<CPModelObject>;

Node ByPosition(CPModelObject& parent, uint32_t classCode, uint32_t position) {
    CPModelObject* node = nullptr;
    if (!parent.GetSubModelByAbsolutePosition(classCode, position, node)) return nullptr;
    return Node(node);
}

Node ByName(CPModelObject& parent, uint32_t classCode, const std::string& name) {
    CPModelObject* node = nullptr;
    if (!parent.GetSubModelByName(classCode, Pascal(name), node)) return nullptr;
    return Node(node);
}

Node Object(CPModelObject& parent, uint32_t property) {
    CPModelObject* node = nullptr;
    if (!parent.GetObjectProperty(property, node)) return nullptr;
    return Node(node);
}

CPModelValue Value(CPModelObject& node, uint32_t property) {
    CPModelValue v;
    EXPECT_TRUE(node.GetObjectProperty(property, v)) << Text(CPDataTypeString(property));
    return v;
}

uint32_t Count(CPModelObject& node, uint32_t classCode) {
    uint32_t n = 0;
    EXPECT_TRUE(node.GetSubModelCount(classCode, n));
    return n;
}

uint32_t Index(CPModelObject& node) {
    uint32_t n = 0;
    EXPECT_TRUE(node.GetObjectIndex(n));
    return n;
}

uint32_t ID(CPModelObject& node) {
    uint32_t n = 0;
    EXPECT_TRUE(node.GetObjectID(n));
    return n;
}

std::string Name(CPModelObject& node) {
    Str255 name;
    node.GetObjectName(name);
    return Text(name);
}

// The account document as the scripting model sees it: it answers elements of its
// classes by creating the objects of its records.
class CompteModel : public CPCustomModelObject {
public:
    CompteModel(VUVCompteServices& compte, CPResourceSet& categories, CPResourceSet& modes,
                CPResourceSet& chequiers, VUVTotauxServices& totaux)
        : CPCustomModelObject(nullptr, C("Cpte")), mCompte(compte), mCategories(categories), mModes(modes),
          mChequiers(chequiers), mTotaux(totaux) {}

    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) override {
        switch (classCode) {
        case kVUVOperationClass: {
            Operation op;
            int32_t at = 0;
            uint32_t n = 1;
            for (bool more = mCompte.GetFirstOperation(op, at); more;
                 more = mCompte.GetNextOperation(op, at), ++n)
                if (n == position) {
                    node = new VUVOperationModelObject(this, &mCompte, op.header.dataID);
                    return true;
                }
            return false;
        }
        case kVUVChequierClass:
            return Made(
                new VUVChequierModelObject(this, CPResourceModelObject::ByPosition{position}, &mChequiers),
                node);
        default:
            return false;
        }
    }
    bool GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node) override {
        switch (classCode) {
        case kVUVCategorieClass:
            return Made(new VUVCategorieModelObject(this, &mCategories, &mTotaux,
                                                    CPResourceModelObject::ByName{name}),
                        node);
        case kVUVModeClass:
            return Made(
                new VUVModeModelObject(this, CPResourceModelObject::ByName{name}, &mModes, &mChequiers),
                node);
        default:
            return false;
        }
    }

private:
    // A record object of a name or position that names no record is no answer.
    static bool Made(CPResourceModelObject* object, CPModelObject*& node) {
        if (object->GetResourceID() == 0) {
            delete object;
            return false;
        }
        node = object;
        return true;
    }

    VUVCompteServices& mCompte;
    CPResourceSet& mCategories;
    CPResourceSet& mModes;
    CPResourceSet& mChequiers;
    VUVTotauxServices& mTotaux;
};

class ModelObjects : public ::testing::Test {
protected:
    ModelObjects() : compteModel(compte, categories, modes, chequiers, totaux) {}

    template <class T> short Add(CPResourceSet& set, const char* name, const T& record) {
        const short id = set.GetUniqueID();
        Pascal n(name);
        set.AddResource(id, n, &record, sizeof record, nullptr);
        return id;
    }

    MemoryResourceStorage store;
    CPResourceSet categories{store, C("CATE"), sizeof(Categorie)};
    CPResourceSet postes{store, C("POST"), sizeof(Poste)};
    CPResourceSet modes{store, C("MODE"), sizeof(Mode)};
    CPResourceSet chequiers{store, C("CHQR"), sizeof(Chequier)};
    CPResourceSet comptes{store, C("CPTS"), sizeof(UserCompte)};
    FakeCompteOperations compte;
    FakeTotaux totaux;
    CompteModel compteModel;
};

} // namespace

// Account -> category -> year -> month -> amount groups.
TEST_F(ModelObjects, CategoryYearsMonthsAndAmountGroupsFromTheAccount) {
    Categorie c;
    c.objectif = -300;
    c.colorID = 4;
    const short id = Add(categories, "Alimentation", c);
    totaux.categories[{id, 3, 2008}] = ExtMontantSet(MontantSet(10, 20, 30), MontantSet(-1, -2, -4));

    Node categorie = ByName(compteModel, kVUVCategorieClass, "Alimentation");
    ASSERT_TRUE(categorie);
    EXPECT_EQ(categorie->GetObjectType(), kVUVCategorieClass);
    EXPECT_EQ(Name(*categorie), "Alimentation");
    EXPECT_EQ(ID(*categorie), uint32_t(id));
    EXPECT_EQ(Value(*categorie, C("objt")).GetNum(), -300);
    EXPECT_EQ(Value(*categorie, C("colr")).GetShort(), 4);
    EXPECT_TRUE(categorie->SetObjectProperty(C("objt"), CPModelValue::Num(-450)));
    Categorie back;
    categories.GetResource(id, &back, sizeof back);
    EXPECT_EQ(+back.objectif, -450);
    EXPECT_EQ(Count(*categorie, kVUVBilanYearClass), 65535u);
    EXPECT_FALSE(ByName(compteModel, kVUVCategorieClass, "Loisirs"));

    Node year = ByName(*categorie, kVUVBilanYearClass, "2008");
    ASSERT_TRUE(year);
    EXPECT_EQ(year->GetObjectType(), kVUVBilanYearClass);
    EXPECT_EQ(Index(*year), 2008u);
    EXPECT_EQ(Name(*year), "2008");
    EXPECT_EQ(Value(*year, C("Anne")).GetLong(), 2008);
    EXPECT_EQ(Count(*year, kVUVBilanMonthClass), 12u);
    EXPECT_FALSE(ByName(*categorie, kVUVBudgetYearClass, "2008"));
    EXPECT_FALSE(ByPosition(*categorie, kVUVBilanYearClass, 0));
    EXPECT_EQ(Index(*ByPosition(*categorie, kVUVBilanYearClass, 2009)), 2009u);

    Str255 march;
    CPGetMonthName(3, march);
    std::string upper = Text(march);
    for (char& ch : upper)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    Node month = ByName(*year, kVUVBilanMonthClass, upper);
    ASSERT_TRUE(month);
    EXPECT_EQ(month->GetObjectType(), kVUVBilanMonthClass);
    EXPECT_EQ(Index(*month), 3u);
    EXPECT_EQ(Name(*month), Text(march));
    EXPECT_EQ(Value(*month, C("Mois")).GetLong(), 3);
    EXPECT_EQ(Value(*month, C("Anne")).GetLong(), 2008);
    EXPECT_DOUBLE_EQ(Value(*month, C("Tprd")).GetNum(), 60 - 7);
    EXPECT_FALSE(month->SetObjectProperty(C("Tprd"), CPModelValue::Num(1)));
    EXPECT_FALSE(ByName(*year, kVUVBilanMonthClass, "Brumaire"));
    EXPECT_FALSE(ByPosition(*year, kVUVBilanMonthClass, 13));

    Node expenses = Object(*month, C("drpD"));
    Node incomes = Object(*month, C("drpR"));
    ASSERT_TRUE(expenses && incomes);
    EXPECT_EQ(expenses->GetObjectType(), kVUVMontantPrevEngPointeClass);
    EXPECT_EQ(Value(*expenses, C("pepP")).GetNum(), -1);
    EXPECT_EQ(Value(*expenses, C("pepE")).GetNum(), -2);
    EXPECT_EQ(Value(*expenses, C("pepT")).GetNum(), -4);
    EXPECT_EQ(Value(*expenses, kVUVSumProperty).GetNum(), -7);
    EXPECT_EQ(Value(*incomes, C("pepP")).GetNum(), 10);
    EXPECT_EQ(Value(*incomes, kVUVSumProperty).GetNum(), 60);

    // Another month of the same year has no totals.
    Node april = ByPosition(*year, kVUVBilanMonthClass, 4);
    ASSERT_TRUE(april);
    EXPECT_EQ(Value(*april, C("Tprd")).GetNum(), 0);

    // The category is gone: no more years.
    categories.RemoveResource(id);
    EXPECT_FALSE(ByName(*categorie, kVUVBilanYearClass, "2008"));
}

TEST_F(ModelObjects, EveryYearClassHasTwelveMonthsAndTheBudgetMonthTakesItsBudget) {
    const short poste = Add(postes, "Maison", Poste{});
    VUVPosteModelObject post(&compteModel, &postes, &totaux, CPResourceModelObject::ByID{poste});
    EXPECT_EQ(post.GetObjectType(), kVUVPosteClass);
    Node budgetYear = ByPosition(post, kVUVBudgetYearClass, 2010);
    ASSERT_TRUE(budgetYear);
    VUVBilanYearModelObject bilan(&compteModel, 2010, &totaux, 1);
    VUVFiltresYearModelObject filtres(&compteModel, 2010, &totaux, 1);
    const std::pair<CPModelObject*, uint32_t> years[] = {{budgetYear.get(), kVUVBudgetMonthClass},
                                                         {&bilan, kVUVBilanMonthClass},
                                                         {&filtres, kVUVFiltresMonthClass}};
    for (auto [y, monthClass] : years) {
        EXPECT_EQ(Count(*y, monthClass), 12u);
        Node m = ByPosition(*y, monthClass, 12);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->GetObjectType(), monthClass);
        // Each year takes its own month class by position, any of the three by name.
        const uint32_t other =
            monthClass == kVUVBilanMonthClass ? kVUVFiltresMonthClass : kVUVBilanMonthClass;
        EXPECT_FALSE(ByPosition(*y, other, 1));
        Str255 january;
        CPGetMonthName(1, january);
        Node byName = ByName(*y, other, Text(january));
        ASSERT_TRUE(byName);
        EXPECT_EQ(byName->GetObjectType(), monthClass);
        EXPECT_FALSE(y->SetObjectProperty(C("Anne"), CPModelValue::Long(1999)));
    }

    totaux.postes[{poste, 5, 2010}] = ExtMontantSet(MontantSet(), MontantSet(-50, 0, 0));
    totaux.budgets[{poste, 5, 2010}] = -80;
    Node may = ByPosition(*budgetYear, kVUVBudgetMonthClass, 5);
    ASSERT_TRUE(may);
    EXPECT_EQ(Value(*may, C("Tprd")).GetNum(), -50);
    EXPECT_EQ(Value(*may, C("Bdgt")).GetNum(), -80);
    EXPECT_FALSE(may->SetObjectProperty(C("Bdgt"), CPModelValue::Long(3)));
    EXPECT_TRUE(may->SetObjectProperty(C("Bdgt"), CPModelValue::Num(-120)));
    EXPECT_EQ(totaux.budgets[std::make_tuple(poste, short(5), short(2010))], -120);
}

// Account -> operation -> split lines.
TEST_F(ModelObjects, OperationsAndTheirSplitLines) {
    compte.AddOperation(41, "Loyer", -700);
    compte.AddOperation(42, "Supermarché", -100);
    compte.AddLine(42, "Pain", -10);
    compte.AddLine(42, "Fruits", -20);
    compte.AddLine(42, "Lessive", -30);

    Node op = ByPosition(compteModel, kVUVOperationClass, 2);
    ASSERT_TRUE(op);
    EXPECT_EQ(op->GetObjectType(), kVUVOperationClass);
    EXPECT_EQ(ID(*op), 42u);
    EXPECT_EQ(Index(*op), 2u);
    EXPECT_EQ(Name(*op), "Supermarché");
    EXPECT_EQ(Value(*op, C("mont")).GetNum(), -100);
    EXPECT_EQ(Text(Value(*op, C("libl")).GetText()), "Supermarché");
    EXPECT_EQ(Value(*op, C("ssop")).GetShort(), 3);
    EXPECT_EQ(Count(*op, kVUVSousOpClass), 3u);
    EXPECT_FALSE(ByPosition(*op, kVUVSousOpClass, 4));
    EXPECT_FALSE(ByPosition(*op, kVUVSousOpClass, 0));
    EXPECT_FALSE(ByPosition(*op, kVUVOperationClass, 1));

    EXPECT_TRUE(op->SetObjectProperty(C("libl"), CPModelValue::Text(Pascal("Courses"))));
    EXPECT_EQ(compte.modifyCalls, 1);
    EXPECT_EQ(Text(compte.operations[1].libelle), "Courses");
    EXPECT_FALSE(op->SetObjectProperty(C("zzzz"), CPModelValue::Num(1)));
    EXPECT_EQ(compte.modifyCalls, 1);

    Node line = ByPosition(*op, kVUVSousOpClass, 2);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetObjectType(), kVUVSousOpClass);
    EXPECT_EQ(ID(*line), 2u);
    EXPECT_EQ(Index(*line), 2u);
    EXPECT_EQ(Name(*line), "Fruits");
    EXPECT_EQ(Value(*line, C("mont")).GetNum(), -20);
    CPModelValue none;
    EXPECT_FALSE(line->GetObjectProperty(C("ssop"), none)); // not a split-line row
    EXPECT_TRUE(line->SetObjectProperty(C("mont"), CPModelValue::Num(-25)));
    EXPECT_EQ(+compte.lines[42][1].second.montant, -25);

    // A new split line: default contents, its number as id.
    CPModelObject* made = nullptr;
    ASSERT_TRUE(op->MakeNewObject(kVUVSousOpClass, made));
    Node added(made);
    EXPECT_EQ(ID(*added), 4u);
    EXPECT_EQ(Index(*added), 4u);
    EXPECT_EQ(Name(*added), ""); // default contents: no label
    EXPECT_EQ(Count(*op, kVUVSousOpClass), 4u);
    EXPECT_FALSE(op->MakeNewObject(kVUVOperationClass, made));

    EXPECT_TRUE(line->DeleteMySelf());
    EXPECT_EQ(Count(*op, kVUVSousOpClass), 3u);
    EXPECT_EQ(Index(*added), 3u);
    uint32_t index = 0;
    EXPECT_FALSE(line->GetObjectIndex(index));

    EXPECT_TRUE(op->DeleteMySelf());
    EXPECT_FALSE(op->GetObjectIndex(index));
    EXPECT_FALSE(op->GetSubModelCount(kVUVSousOpClass, index));
    EXPECT_FALSE(op->GetObjectProperty(C("mont"), none));
    EXPECT_EQ(Name(*op), "");
}

TEST_F(ModelObjects, RecordObjectsOfModesAndChequeBooks) {
    Chequier book;
    const short livret = Add(chequiers, "Carnet 1", book);
    Mode m;
    m.chequierID = livret;
    Add(modes, "Chèque", m);

    Node mode = ByName(compteModel, kVUVModeClass, "Chèque");
    ASSERT_TRUE(mode);
    EXPECT_EQ(Text(Value(*mode, C("chq ")).GetText()), "Carnet 1");
    CPModelValue v;
    EXPECT_FALSE(mode->GetObjectProperty(C("deb "), v)); // 'enum' is not exchanged

    Node carnet = ByPosition(compteModel, kVUVChequierClass, 1);
    ASSERT_TRUE(carnet);
    EXPECT_EQ(carnet->GetObjectType(), kVUVChequierClass);
    EXPECT_EQ(Value(*carnet, C("next")).GetLong(), 1000000);
    EXPECT_TRUE(carnet->SetObjectProperty(C("next"), CPModelValue::Long(1000049)));
    Chequier back;
    chequiers.GetResource(livret, &back, sizeof back);
    EXPECT_EQ(+back.next, 50);
    EXPECT_FALSE(ByPosition(compteModel, kVUVChequierClass, 2));
}

TEST_F(ModelObjects, AccountEntryGivesTheOpenAccount) {
    FakeUserPreferences group;
    Add(comptes, "Courant", UserCompte{});
    const short epargne = Add(comptes, "Epargne", UserCompte{});
    VUVCompteRefModelObject entry(&compteModel, &comptes, CPResourceModelObject::ByID{epargne});
    EXPECT_EQ(entry.GetObjectType(), kVUVCompteRefClass);
    EXPECT_EQ(Value(entry, C("gSol")).GetBool(), 1);

    // Closed: no object, and 'open' says no.
    EXPECT_FALSE(Object(entry, C("cpte")));
    EXPECT_EQ(Value(entry, C("open")).GetBool(), 0);

    group.openComptes[2] = &compteModel; // the entry's position in the list
    CPModelObject* node = nullptr;
    ASSERT_TRUE(entry.GetObjectProperty(C("cpte"), node));
    EXPECT_EQ(node, &compteModel); // the document itself, not a new object
    EXPECT_EQ(Value(entry, C("open")).GetBool(), 1);
    EXPECT_FALSE(entry.GetObjectProperty(C("xxxx"), node));
}

// The same entry over the group document, its list of accounts and the container.
TEST_F(ModelObjects, AccountEntryGivesTheOpenAccountOfTheGroupDocument) {
    TempFolder folder;
    folder.Write("Groupe", "g");
    folder.Write("Courant", "c");
    folder.Write("Epargne", "e");
    FakeContainer container;
    MemoryUserPreferences group(folder.Spec("Groupe"));
    ASSERT_EQ(group.AddCompte(folder.Spec("Courant")), 1);
    ASSERT_EQ(group.AddCompte(folder.Spec("Epargne")), 2);
    short epargne = 0;
    ASSERT_TRUE(group.GetNthCompte(2, &epargne));
    VUVCompteRefModelObject entry(&compteModel, group.GetComptes(), CPResourceModelObject::ByID{epargne});
    EXPECT_FALSE(Object(entry, C("cpte")));
    EXPECT_EQ(Value(entry, C("open")).GetBool(), 0);

    FakeGroupCompte account(folder.Spec("Epargne"));
    container.Open(account);
    CPModelObject* node = nullptr;
    ASSERT_TRUE(entry.GetObjectProperty(C("cpte"), node));
    EXPECT_EQ(node, static_cast<CPModelObject*>(&account)); // the document itself
    EXPECT_EQ(Value(entry, C("open")).GetBool(), 1);
    container.Close(account);
    EXPECT_EQ(Value(entry, C("open")).GetBool(), 0);
}

// Filter set -> filter -> year -> month.
TEST_F(ModelObjects, FilterSetsGiveTheirFiltersAndTheirTotals) {
    CPResourceSet indexSet(store, C("HIER"), kCPVariableResourceSize);
    CPResourceSet filters(store, C("FILT"), 4);
    const int32_t none = 0;
    const short autres = Add(filters, "Autres", none);
    const short x = Add(filters, "Voiture", none);
    const short y = Add(filters, "Vacances", none);
    CPHierarchicResourceSet sets(store, C("FLTS"), indexSet, 400, 4);
    const short loisirs = Add(sets, "Loisirs", none);
    sets.SetSubResources(&filters);
    ASSERT_TRUE(sets.SetSupResourceID(x, loisirs));
    ASSERT_TRUE(sets.SetSupResourceID(y, loisirs));
    totaux.filtres[{y, 2, 2011}] = ExtMontantSet(MontantSet(0, 5, 0), MontantSet(0, -15, 0));

    VUVFiltresSetModelObject set(&compteModel, &sets, &filters, &totaux,
                                 CPResourceModelObject::ByID{loisirs});
    EXPECT_EQ(set.GetObjectType(), kVUVFiltresSetClass);
    EXPECT_EQ(Count(set, kVUVFiltreClass), 2u);
    Node first = ByPosition(set, kVUVFiltreClass, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetObjectType(), kVUVFiltreClass);
    EXPECT_EQ(ID(*first), uint32_t(x));
    EXPECT_FALSE(ByPosition(set, kVUVFiltreClass, 3));
    EXPECT_FALSE(ByName(set, kVUVFiltreClass, "Inconnu"));
    (void)autres;

    Node vacances = ByName(set, kVUVFiltreClass, "Vacances");
    ASSERT_TRUE(vacances);
    EXPECT_EQ(Index(*vacances), 2u);
    EXPECT_EQ(Count(*vacances, kVUVFiltresYearClass), 65535u);
    Node year = ByName(*vacances, kVUVFiltresYearClass, "2011");
    ASSERT_TRUE(year);
    EXPECT_EQ(Count(*year, kVUVFiltresMonthClass), 12u);
    Node february = ByPosition(*year, kVUVFiltresMonthClass, 2);
    ASSERT_TRUE(february);
    EXPECT_EQ(february->GetObjectType(), kVUVFiltresMonthClass);
    EXPECT_EQ(Value(*february, C("Tprd")).GetNum(), -10);
    Node incomes = Object(*february, C("drpR"));
    ASSERT_TRUE(incomes);
    EXPECT_EQ(Value(*incomes, C("pepE")).GetNum(), 5);
}

// Operations and split lines over the account document: numbers are the account's
// (1, 3, 5…), and every change goes through its bookkeeping.
TEST(ModelObjectsOverTheAccount, OperationsAndTheirSplitLines) {
    FakeContainer container;
    MemoryCompte compte;
    compte.Open();
    FakeTotaux totaux;
    CompteModel model(compte, *compte.GetCategories(), *compte.GetModes(), *compte.GetChequiers(), totaux);
    int32_t loyer = 0, courses = 0;
    Operation op;
    op.montant = -700;
    CPStrCopy(Pascal("Loyer"), op.libelle);
    compte.AddOperation(op, &loyer, false);
    op.montant = -100;
    CPStrCopy(Pascal("Supermarché"), op.libelle);
    compte.AddOperation(op, &courses, false);
    for (double montant : {-10.0, -20.0, -30.0}) {
        compte.GetOperation(courses, &op);
        SousOperation line(op);
        line.montant = montant;
        int32_t lineId = 0;
        compte.AddSousOperation(courses, line, &lineId);
    }
    CompteRecorder heard(compte);

    Node node = ByPosition(model, kVUVOperationClass, 2);
    ASSERT_TRUE(node);
    EXPECT_EQ(ID(*node), 3u);
    EXPECT_EQ(Name(*node), "Supermarché");
    EXPECT_EQ(Value(*node, C("ssop")).GetShort(), 3);
    EXPECT_EQ(Count(*node, kVUVSousOpClass), 3u);
    EXPECT_TRUE(node->SetObjectProperty(C("libl"), CPModelValue::Text(Pascal("Courses"))));
    compte.GetOperation(courses, &op);
    EXPECT_EQ(Text(op.libelle), "Courses");

    Node line = ByPosition(*node, kVUVSousOpClass, 2);
    ASSERT_TRUE(line);
    EXPECT_EQ(Value(*line, C("mont")).GetNum(), -20);
    EXPECT_TRUE(line->SetObjectProperty(C("mont"), CPModelValue::Num(-25)));
    compte.GetOperation(courses, &op);
    EXPECT_DOUBLE_EQ(+op.montantSousOp, -65);

    CPModelObject* made = nullptr;
    ASSERT_TRUE(node->MakeNewObject(kVUVSousOpClass, made));
    Node added(made);
    EXPECT_EQ(ID(*added), 4u);
    EXPECT_TRUE(line->DeleteMySelf());
    EXPECT_EQ(Count(*node, kVUVSousOpClass), 3u);
    EXPECT_TRUE(node->DeleteMySelf());
    EXPECT_EQ(compte.GetNbOfOperations(), 1);
    EXPECT_EQ(heard.Codes(), (std::vector<uint32_t>{6, 9, 8, 10, 10, 10, 10, 7}));
}
