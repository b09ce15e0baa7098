// The account as a scripting node: element counts, elements by position and name,
// new elements, and the amount objects with the writable opening values.
#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "mainwindow/VUVModule.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/VUVModelObjects.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string NameOf(CPModelObject& node) {
    unsigned char name[256] = {0};
    node.GetObjectName(name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

double Amount(CPModelObject& node, uint32_t property) {
    CPModelValue value;
    EXPECT_TRUE(node.GetObjectProperty(property, value));
    return value.GetNum();
}

struct CompteModelObjects : ::testing::Test {
    CompteModelObjects() { compte.Open(); }

    uint32_t CountOf(uint32_t classCode) {
        uint32_t count = 99;
        EXPECT_TRUE(compte.GetSubModelCount(classCode, count));
        return count;
    }

    FakeContainer container;
    MemoryCompte compte;
};

TEST_F(CompteModelObjects, CountsOfElementClasses) {
    const uint32_t categories = CountOf(kVUVCategorieClass);
    const uint32_t chequiers = CountOf(kVUVChequierClass);
    for (short i = 1; i <= 5; ++i) {
        compte.GetCategories()->AddResource(short(100 + i), Pascal("Catégorie " + std::to_string(i)),
                                            Categorie(), nullptr);
        compte.GetChequiers()->AddResource(short(100 + i), Pascal("Chéquier " + std::to_string(i)),
                                           Chequier(), nullptr);
    }
    // Categories, allocations, modes and filter sets count one more than they hold.
    EXPECT_EQ(CountOf(kVUVCategorieClass), categories + 5);
    EXPECT_EQ(CountOf(kVUVCategorieClass), uint32_t(compte.GetCategories()->GetResourcesCount()) + 1);
    EXPECT_EQ(CountOf(kVUVChequierClass), chequiers + 5);
    EXPECT_EQ(CountOf(kVUVChequierClass), uint32_t(compte.GetChequiers()->GetResourcesCount()));
    EXPECT_EQ(CountOf(CPFourCC("Affe")), uint32_t(compte.GetAffectations()->GetResourcesCount()) + 1);

    EXPECT_EQ(CountOf(kVUVOperationClass), 0u);
    Operation op;
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    EXPECT_EQ(CountOf(kVUVOperationClass), 1u);
    EXPECT_EQ(CountOf(kVUVModuleClass), 0u);

    uint32_t count = 99;
    EXPECT_FALSE(compte.GetSubModelCount(CPFourCC("Xxxx"), count));
    EXPECT_EQ(count, 0u);
}

TEST_F(CompteModelObjects, RecordElementsByPositionAndByName) {
    compte.GetChequiers()->AddResource(200, Pascal("Carnet bleu"), Chequier(), nullptr);
    CPModelObject* node = nullptr;
    ASSERT_TRUE(compte.GetSubModelByName(kVUVChequierClass, Pascal("Carnet bleu"), node));
    std::unique_ptr<CPModelObject> byName(node);
    EXPECT_EQ(byName->GetObjectType(), kVUVChequierClass);
    uint32_t id = 0;
    ASSERT_TRUE(byName->GetObjectID(id));
    EXPECT_EQ(id, 200u);
    uint32_t index = 0;
    ASSERT_TRUE(byName->GetObjectIndex(index));

    node = nullptr;
    ASSERT_TRUE(compte.GetSubModelByAbsolutePosition(kVUVChequierClass, index, node));
    std::unique_ptr<CPModelObject> byPosition(node);
    EXPECT_EQ(NameOf(*byPosition), "Carnet bleu");

    node = nullptr;
    EXPECT_FALSE(compte.GetSubModelByName(kVUVChequierClass, Pascal("Absent"), node));
    EXPECT_EQ(node, nullptr);
    // Operations and modules are not found by name.
    EXPECT_FALSE(compte.GetSubModelByName(kVUVOperationClass, Pascal("Carnet bleu"), node));
}

TEST_F(CompteModelObjects, VatRatesAndAllocationsAreElements) {
    TauxTVA taux;
    taux.taux = 5.5;
    compte.GetTVAs()->AddResource(300, Pascal("Réduit"), taux, nullptr);
    Affectation affectation;
    affectation.objectif = 1200;
    compte.GetAffectations()->AddResource(300, Pascal("Chantier"), affectation, nullptr);

    struct Case {
        uint32_t classCode;
        CPResourceSet* set;
        const char* name;
        uint32_t property; // a stored field, read through the element's own table
        double value;
    };
    for (const Case& c : {Case{CPFourCC("Ttva"), compte.GetTVAs(), "Réduit", CPFourCC("taux"), 5.5},
                          Case{CPFourCC("Affe"), compte.GetAffectations(), "Chantier", CPFourCC("objt"), 1200}}) {
        SCOPED_TRACE(c.name);
        CPModelObject* node = nullptr;
        ASSERT_TRUE(compte.GetSubModelByName(c.classCode, Pascal(c.name), node));
        std::unique_ptr<CPModelObject> byName(node);
        EXPECT_EQ(byName->GetObjectType(), c.classCode);
        EXPECT_EQ(Amount(*byName, c.property), c.value);
        uint32_t id = 0, index = 0;
        ASSERT_TRUE(byName->GetObjectID(id));
        EXPECT_EQ(id, 300u);
        ASSERT_TRUE(byName->GetObjectIndex(index));

        node = nullptr;
        ASSERT_TRUE(compte.GetSubModelByAbsolutePosition(c.classCode, index, node));
        std::unique_ptr<CPModelObject> byPosition(node);
        EXPECT_EQ(NameOf(*byPosition), c.name);
        EXPECT_EQ(Amount(*byPosition, c.property), c.value);

        // Beyond the last record there is no element, whatever the count says.
        node = nullptr;
        EXPECT_FALSE(compte.GetSubModelByAbsolutePosition(c.classCode, uint32_t(c.set->GetResourcesCount()) + 1, node));
        EXPECT_FALSE(compte.GetSubModelByName(c.classCode, Pascal("Absent"), node));
        EXPECT_EQ(node, nullptr);

        const short before = c.set->GetResourcesCount();
        ASSERT_TRUE(compte.MakeNewObject(c.classCode, node));
        std::unique_ptr<CPModelObject> added(node);
        EXPECT_EQ(added->GetObjectType(), c.classCode);
        EXPECT_EQ(c.set->GetResourcesCount(), before + 1);
    }
}

TEST_F(CompteModelObjects, NewRecordElementIsAddedToItsSet) {
    const short before = compte.GetChequiers()->GetResourcesCount();
    CPModelObject* node = nullptr;
    ASSERT_TRUE(compte.MakeNewObject(kVUVChequierClass, node));
    std::unique_ptr<CPModelObject> chequier(node);
    EXPECT_EQ(chequier->GetObjectType(), kVUVChequierClass);
    EXPECT_EQ(compte.GetChequiers()->GetResourcesCount(), before + 1);
}

TEST_F(CompteModelObjects, OperationsByPositionOnlyWithinTheCount) {
    Operation op;
    op.montant = -42;
    CPStrCopy(Pascal("Loyer"), op.libelle);
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    compte.GetOperation(id, &op);

    CPModelObject* node = nullptr;
    for (uint32_t position : {0u, 2u, 1000u}) {
        EXPECT_FALSE(compte.GetSubModelByAbsolutePosition(kVUVOperationClass, position, node)) << position;
        EXPECT_EQ(node, nullptr);
    }
    EXPECT_EQ(compte.GetNbOfOperations(), 1);

    ASSERT_TRUE(compte.GetSubModelByAbsolutePosition(kVUVOperationClass, 1, node));
    std::unique_ptr<CPModelObject> element(node);
    EXPECT_EQ(element->GetObjectType(), kVUVOperationClass);
    EXPECT_EQ(static_cast<VUVOperationModelObject&>(*element).GetNumber(), uint32_t(op.header.dataID));
}

// A script going through the operations asks each one's place and changes it; the
// places stay those of the account's order in any order of asking, and after
// operations are deleted and added between the questions.
TEST_F(CompteModelObjects, OperationPlacesFollowTheAccountsOrder) {
    std::vector<uint32_t> numbers;
    for (int i = 0; i < 40; ++i) {
        Operation op;
        op.montant = -i;
        CPStrCopy(Pascal("Op " + std::to_string(i)), op.libelle);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        compte.GetOperation(id, &op);
        numbers.push_back(uint32_t(op.header.dataID));
    }
    auto element = [&](uint32_t number) {
        return std::make_unique<VUVOperationModelObject>(&compte, &compte, number);
    };
    // Expected places: the account's own walk.
    auto expectPlaces = [&](const std::vector<uint32_t>& asked) {
        std::vector<uint32_t> order;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            order.push_back(uint32_t(op.header.dataID));
        for (uint32_t number : asked) {
            uint32_t index = 0;
            const auto found = std::find(order.begin(), order.end(), number);
            EXPECT_EQ(element(number)->GetObjectIndex(index), found != order.end()) << number;
            if (found != order.end()) {
                EXPECT_EQ(index, uint32_t(found - order.begin() + 1)) << number;
            }
        }
    };
    std::vector<uint32_t> backwards(numbers.rbegin(), numbers.rend());
    expectPlaces(numbers);
    expectPlaces(backwards);

    // Each operation changed in turn, its place asked between the changes.
    for (uint32_t n = 1; n <= numbers.size(); ++n) {
        CPModelObject* node = nullptr;
        ASSERT_TRUE(compte.GetSubModelByAbsolutePosition(kVUVOperationClass, n, node));
        std::unique_ptr<CPModelObject> op(node);
        uint32_t index = 0;
        ASSERT_TRUE(op->GetObjectIndex(index));
        EXPECT_EQ(index, n);
        EXPECT_TRUE(op->SetObjectProperty(CPFourCC("mont"), CPModelValue::Num(double(n))));
    }
    Operation changed;
    ASSERT_TRUE(compte.GetOperation(numbers[5], changed));
    EXPECT_EQ(double(changed.montant), 6);

    // Deleted and added between the questions: the asking goes on from where it was.
    expectPlaces({numbers[10], numbers[30]});
    ASSERT_TRUE(element(numbers[20])->DeleteMySelf());
    expectPlaces({numbers[19], numbers[21], numbers[20], numbers[39]});
    ASSERT_TRUE(element(numbers[0])->DeleteMySelf());
    CPModelObject* node = nullptr;
    ASSERT_TRUE(compte.MakeNewObject(kVUVOperationClass, node));
    std::unique_ptr<CPModelObject> added(node);
    numbers.push_back(static_cast<VUVOperationModelObject&>(*added).GetNumber());
    expectPlaces(numbers);
    expectPlaces(backwards);
}

TEST_F(CompteModelObjects, NewOperationIsAddedBeforeAnyProperty) {
    CPModelObject* node = nullptr;
    ASSERT_TRUE(compte.MakeNewObject(kVUVOperationClass, node));
    std::unique_ptr<CPModelObject> element(node);
    ASSERT_EQ(compte.GetNbOfOperations(), 1);
    Operation stored;
    int32_t id = 0;
    ASSERT_TRUE(compte.GetFirstOperation(stored, id));
    EXPECT_EQ(static_cast<VUVOperationModelObject&>(*element).GetNumber(), uint32_t(stored.header.dataID));
    EXPECT_NE(uint32_t(stored.header.dataID), 0u);
}

TEST_F(CompteModelObjects, AmountObjectsCopyTheAccountsAmounts) {
    compte.SetReportValues(MontantSet(10, 20, 30));
    struct Case {
        uint32_t code;
        MontantSet expected;
    };
    MontantSet sums, totaux, soldes, plus;
    compte.GetSumsValues(&sums);
    compte.GetTotauxValues(&totaux);
    compte.GetSoldesValues(&soldes);
    compte.GetPlusValues(&plus);
    for (const Case& c :
         {Case{CPFourCC("cRep"), MontantSet(10, 20, 30)}, Case{CPFourCC("cSom"), sums},
          Case{CPFourCC("cTot"), totaux}, Case{CPFourCC("cSol"), soldes}, Case{CPFourCC("cPlu"), plus}}) {
        CPModelObject* node = nullptr;
        ASSERT_TRUE(compte.GetObjectProperty(c.code, node)) << c.code;
        std::unique_ptr<CPModelObject> amounts(node);
        EXPECT_EQ(amounts->GetObjectType(), kVUVMontantPrevEngPointeClass);
        EXPECT_DOUBLE_EQ(Amount(*amounts, kVUVPrevuProperty), c.expected.prevu) << c.code;
        EXPECT_DOUBLE_EQ(Amount(*amounts, kVUVEngageProperty), c.expected.engage) << c.code;
        EXPECT_DOUBLE_EQ(Amount(*amounts, kVUVPointeProperty), c.expected.pointe) << c.code;
        EXPECT_DOUBLE_EQ(Amount(*amounts, kVUVSumProperty), c.expected.Total()) << c.code;
        // Only the opening values take a write (tested below).
        if (c.code != CPFourCC("cRep")) {
            EXPECT_FALSE(amounts->SetObjectProperty(kVUVEngageProperty, CPModelValue::Num(5))) << c.code;
        }
    }
    CPModelObject* node = nullptr;
    EXPECT_FALSE(compte.GetObjectProperty(CPFourCC("cXxx"), node));
    EXPECT_EQ(node, nullptr);
}

TEST_F(CompteModelObjects, WritingAnOpeningValueClearsItAlone) {
    compte.SetReportValues(MontantSet(10, 20, 30));
    CPModelObject* node = nullptr;
    ASSERT_TRUE(compte.GetObjectProperty(CPFourCC("cRep"), node));
    std::unique_ptr<CPModelObject> reports(node);

    ASSERT_TRUE(reports->SetObjectProperty(kVUVEngageProperty, CPModelValue::Num(99)));
    MontantSet stored;
    compte.GetReportValues(&stored);
    EXPECT_DOUBLE_EQ(stored.prevu, 10);
    EXPECT_DOUBLE_EQ(stored.engage, 0);
    EXPECT_DOUBLE_EQ(stored.pointe, 30);
    EXPECT_DOUBLE_EQ(Amount(*reports, kVUVEngageProperty), 0);
    EXPECT_DOUBLE_EQ(Amount(*reports, kVUVSumProperty), 40);

    ASSERT_TRUE(reports->SetObjectProperty(kVUVPointeProperty, CPModelValue::Num(1)));
    compte.GetReportValues(&stored);
    EXPECT_DOUBLE_EQ(stored.prevu, 10);
    EXPECT_DOUBLE_EQ(stored.pointe, 0);

    EXPECT_FALSE(reports->SetObjectProperty(kVUVSumProperty, CPModelValue::Num(1)));
}

// The record objects of modes and cheque books, reached through the real account.
TEST_F(CompteModelObjects, ModesAndChequeBooksThroughTheAccount) {
    const short livret = compte.GetChequiers()->GetUniqueID();
    compte.GetChequiers()->AddResource(livret, Pascal("Carnet 1"), Chequier(), nullptr);
    Mode m;
    m.chequierID = livret;
    compte.GetModes()->AddResource(compte.GetModes()->GetUniqueID(), Pascal("Chèque"), m, nullptr);

    CPModelObject* node = nullptr;
    ASSERT_TRUE(compte.GetSubModelByName(kVUVModeClass, Pascal("Chèque"), node));
    std::unique_ptr<CPModelObject> mode(node);
    CPModelValue value;
    ASSERT_TRUE(mode->GetObjectProperty(CPFourCC("chq "), value));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(value.GetText() + 1), value.GetText()[0]),
              "Carnet 1");

    uint32_t index = 0;
    {
        CPModelObject* byName = nullptr;
        ASSERT_TRUE(compte.GetSubModelByName(kVUVChequierClass, Pascal("Carnet 1"), byName));
        std::unique_ptr<CPModelObject> owned(byName);
        ASSERT_TRUE(owned->GetObjectIndex(index));
    }
    ASSERT_TRUE(compte.GetSubModelByAbsolutePosition(kVUVChequierClass, index, node));
    std::unique_ptr<CPModelObject> carnet(node);
    EXPECT_TRUE(carnet->SetObjectProperty(CPFourCC("next"), CPModelValue::Long(1000049)));
    Chequier back;
    compte.GetChequiers()->GetResource(livret, &back, sizeof back);
    EXPECT_EQ(+back.next, 50);
}

} // namespace
