#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPModelObject.h"
#include "core/CPResourceSet.h"
#include "core/CPResourceSet_T.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "core/CPXMLDocument.h"
#include "core/CPXMLWriter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "../support/MemoryResourceStorage.h"

namespace {

constexpr uint32_t kTestType = CPFourCC("TEST");
constexpr uint32_t kTestClass = CPFourCC("Test");
constexpr uint32_t kChildClass = CPFourCC("Sous");

#pragma pack(push, 2)
struct TestRecord {
    double amount;
    int16_t count;
    int32_t total;
    uint32_t date;
    uint8_t done;
    unsigned char label[32];
    uint32_t kind;
};
#pragma pack(pop)

// Property 1 is the record's name, kept by the set.
class TestStructure : public CPResourceStructure {
public:
    explicit TestStructure(CPResourceSet* set) : CPResourceStructure(8, set) {}
    using CPResourceStructure::GetProperty;
    using CPResourceStructure::SetProperty;

    unsigned char* GetPropertyName(int16_t index, unsigned char* name) const override {
        static const char* names[] = {"",     "Nom",    "Montant",    "Nombre", "Total",
                                      "Date", "Fait ?", "Libell\x8E", "Genre"};
        return CPStrCopy(CPString(names[index >= 1 && index <= 8 ? index : 0]), name);
    }
    void GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                          int32_t& size) const override {
        struct Info {
            const char* code;
            uint32_t type;
            size_t offset, size;
        };
        static const Info infos[] = {
            {"mont", kCPNumProperty, offsetof(TestRecord, amount), 8},
            {"nomb", kCPShortProperty, offsetof(TestRecord, count), 2},
            {"totl", kCPLongProperty, offsetof(TestRecord, total), 4},
            {"date", kCPDateProperty, offsetof(TestRecord, date), 4},
            {"fai?", kCPBoolProperty, offsetof(TestRecord, done), 1},
            {"libl", kCPPStrProperty, offsetof(TestRecord, label), 32},
            {"genr", kCPCodeProperty, offsetof(TestRecord, kind), 4},
        };
        if (index < 2 || index > 8)
            return CPResourceStructure::GetPropertyInfos(index, code, type, offset, size);
        const Info& info = infos[index - 2];
        code = CPFourCC(info.code[0], info.code[1], info.code[2], info.code[3]);
        type = info.type;
        offset = int32_t(info.offset);
        size = int32_t(info.size);
    }
};

// A set that refuses to remove the records it was told to keep.
class GuardedSet : public CPResourceSet {
public:
    using CPResourceSet::CPResourceSet;
    short kept = 0;
    bool CanRemoveResource(short id) override { return id != kept; }
};

std::string Name(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

short AddRecord(CPResourceSet& set, const char* name, const TestRecord& record) {
    const short id = set.GetUniqueID();
    CPString n(name);
    set.AddResource(id, n, &record, sizeof record, nullptr);
    return id;
}

TestRecord Sample(double amount, const char* label) {
    TestRecord r{};
    r.amount = amount;
    r.count = -3;
    r.total = 123456;
    r.date = 3786825600u;
    r.done = 1;
    r.label[0] = uint8_t(std::strlen(label));
    std::memcpy(r.label + 1, label, r.label[0]);
    r.kind = CPFourCC("ABCD");
    return r;
}

TestRecord Stored(CPResourceSet& set, short id) {
    TestRecord r{};
    set.GetResource(id, &r, sizeof r);
    return r;
}

// A record node that knows its class and the records hanging under it.
class RecordNode : public CPResourceModelObject {
public:
    template <class How>
    RecordNode(CPModelObject* parent, CPResourceSet* set, const CPDataStructure* structure, How how)
        : CPResourceModelObject(parent, set, structure, kTestClass, how) {}
    uint32_t GetObjectType() override { return kTestClass; }
    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override {
        if (classCode != kChildClass || !mSet->HasSubResources()) return false;
        count = uint32_t(mSet->GetSubResourcesCount(mID));
        return true;
    }
    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) override {
        if (classCode != kChildClass || !mSet->HasSubResources()) return false;
        node = new CPSubResourceModelObject(this, mSet->GetSubResources(), nullptr, kChildClass, mSet, mID,
                                            ByPosition{position});
        return true;
    }
};

// The top of the tree: the records of one set as elements of class 'Test'.
class ApplicationNode : public CPCustomModelObject {
public:
    ApplicationNode(CPResourceSet& set, const CPDataStructure& structure)
        : CPCustomModelObject(nullptr, CPFourCC("capp")), mSet(set), mStructure(structure) {}
    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override {
        if (classCode != kTestClass) return false;
        count = uint32_t(mSet.GetResourcesCount());
        return true;
    }
    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& node) override {
        if (classCode != kTestClass) return false;
        node = new RecordNode(this, &mSet, &mStructure, CPResourceModelObject::ByPosition{position});
        return true;
    }
    bool GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node) override {
        if (classCode != kTestClass) return false;
        node = new RecordNode(this, &mSet, &mStructure, CPResourceModelObject::ByName{name});
        return true;
    }
    bool MakeNewObject(uint32_t classCode, CPModelObject*& node) override {
        if (classCode != kTestClass) return false;
        node = new RecordNode(this, &mSet, &mStructure, CPResourceModelObject::New{});
        return true;
    }

private:
    CPResourceSet& mSet;
    const CPDataStructure& mStructure;
};

std::unique_ptr<CPModelObject> Element(CPModelObject& parent, uint32_t classCode, uint32_t position) {
    CPModelObject* node = nullptr;
    EXPECT_TRUE(parent.GetSubModelByAbsolutePosition(classCode, position, node));
    return std::unique_ptr<CPModelObject>(node);
}

std::string NameOf(CPModelObject& node) {
    Str255 name;
    node.GetObjectName(name);
    return Name(name);
}

struct Fixture {
    MemoryResourceStorage store;
    GuardedSet set{store, kTestType, sizeof(TestRecord)};
    TestStructure structure{&set};
    ApplicationNode app{set, structure};
    short loyer = AddRecord(set, "Loyer", Sample(650.5, "Mensuel"));
    short edf = AddRecord(set, "EDF", Sample(-42.25, "\x90lectricit\x8E"));
};

} // namespace

TEST(CPModelObject, BaseNodeAnswersOnlyNameAndIsItsOwnPlatformObject) {
    CPCustomModelObject node(nullptr, kTestClass);
    EXPECT_EQ(node.GetPlatformModelObject(), static_cast<CPNullObject*>(&node));
    EXPECT_EQ(node.GetObjectType(), 0u); // the class code is not kept
    CPModelValue value;
    ASSERT_TRUE(node.GetObjectProperty(kCPObjectNameProperty, value));
    EXPECT_EQ(value.GetType(), kCPTextValue);
    EXPECT_EQ(Name(value.GetText()), "");
    EXPECT_FALSE(node.GetObjectProperty(kCPObjectIDProperty, value));
    EXPECT_FALSE(node.GetObjectProperty(kCPObjectIndexProperty, value));
    EXPECT_FALSE(node.GetObjectProperty(CPFourCC("mont"), value));
    EXPECT_FALSE(node.SetObjectProperty(kCPObjectNameProperty, CPModelValue::Text(CPString("x"))));
    CPModelObject* other = nullptr;
    uint32_t count = 0;
    EXPECT_FALSE(node.GetSubModelCount(kTestClass, count));
    EXPECT_FALSE(node.GetSubModelByAbsolutePosition(kTestClass, 1, other));
    EXPECT_FALSE(node.GetSubModelByName(kTestClass, CPString("x"), other));
    EXPECT_FALSE(node.GetObjectProperty(CPFourCC("pare"), other));
    EXPECT_FALSE(node.MakeNewObject(kTestClass, other));
    EXPECT_FALSE(node.DeleteMySelf());
    EXPECT_EQ(other, nullptr);
}

TEST(CPModelObject, RecordsWalkedFromTheTopWithTypedProperties) {
    Fixture f;
    uint32_t count = 0;
    ASSERT_TRUE(f.app.GetSubModelCount(kTestClass, count));
    EXPECT_EQ(count, 2u);
    EXPECT_FALSE(f.app.GetSubModelCount(kChildClass, count));

    auto edf = Element(f.app, kTestClass, 2);
    EXPECT_EQ(edf->GetObjectType(), kTestClass);
    EXPECT_EQ(NameOf(*edf), "EDF");
    CPModelValue value;
    ASSERT_TRUE(edf->GetObjectProperty(kCPObjectIDProperty, value));
    EXPECT_EQ(value.GetUnsigned(), uint32_t(f.edf));
    ASSERT_TRUE(edf->GetObjectProperty(kCPObjectIndexProperty, value));
    EXPECT_EQ(value.GetUnsigned(), 2u);
    ASSERT_TRUE(edf->GetObjectProperty(kCPObjectNameProperty, value));
    EXPECT_EQ(Name(value.GetText()), "EDF");

    // Each property type as its raw value or its text; the name as property 1 too.
    ASSERT_TRUE(edf->GetObjectProperty(CPFourCC("mont"), value));
    EXPECT_EQ(value.GetType(), kCPNumValue);
    EXPECT_EQ(value.GetNum(), -42.25);
    ASSERT_TRUE(edf->GetObjectProperty(CPFourCC("nomb"), value));
    EXPECT_EQ(value.GetType(), kCPShortValue);
    EXPECT_EQ(value.GetShort(), -3);
    ASSERT_TRUE(edf->GetObjectProperty(CPFourCC("totl"), value));
    EXPECT_EQ(value.GetLong(), 123456);
    ASSERT_TRUE(edf->GetObjectProperty(CPFourCC("date"), value));
    EXPECT_EQ(value.GetType(), kCPDateValue);
    EXPECT_EQ(value.GetDate(), 3786825600u);
    ASSERT_TRUE(edf->GetObjectProperty(CPFourCC("fai?"), value));
    EXPECT_EQ(value.GetBool(), 1);
    ASSERT_TRUE(edf->GetObjectProperty(CPFourCC("libl"), value));
    EXPECT_EQ(Name(value.GetText()), "\x90lectricit\x8E");
    ASSERT_TRUE(edf->GetObjectProperty(CPFourCC("name"), value));
    EXPECT_EQ(Name(value.GetText()), "EDF");
    EXPECT_FALSE(edf->GetObjectProperty(CPFourCC("genr"), value)); // 'code' is no scripting type
    EXPECT_FALSE(edf->GetObjectProperty(CPFourCC("zzzz"), value));

    // Writes go to the record in the set; a value of another type is refused.
    EXPECT_TRUE(edf->SetObjectProperty(CPFourCC("mont"), CPModelValue::Num(99.5)));
    EXPECT_TRUE(edf->SetObjectProperty(CPFourCC("nomb"), CPModelValue::Short(7)));
    EXPECT_TRUE(edf->SetObjectProperty(CPFourCC("totl"), CPModelValue::Long(-1)));
    EXPECT_TRUE(edf->SetObjectProperty(CPFourCC("date"), CPModelValue::Date(100)));
    EXPECT_TRUE(edf->SetObjectProperty(CPFourCC("fai?"), CPModelValue::Bool(0)));
    EXPECT_TRUE(
        edf->SetObjectProperty(CPFourCC("libl"), CPModelValue::Text(CPString(std::string(40, 'z').c_str()))));
    EXPECT_FALSE(edf->SetObjectProperty(CPFourCC("totl"), CPModelValue::Num(1)));
    EXPECT_FALSE(edf->SetObjectProperty(CPFourCC("genr"), CPModelValue::Long(1)));
    EXPECT_FALSE(edf->SetObjectProperty(CPFourCC("zzzz"), CPModelValue::Long(1)));
    const TestRecord r = Stored(f.set, f.edf);
    EXPECT_EQ(+r.amount, 99.5);
    EXPECT_EQ(+r.count, 7);
    EXPECT_EQ(+r.total, -1);
    EXPECT_EQ(+r.date, 100u);
    EXPECT_EQ(+r.done, 0);
    EXPECT_EQ(Name(r.label), std::string(31, 'z')); // cut to the field
    EXPECT_EQ(+r.kind, CPFourCC("ABCD"));
    const TestRecord other = Stored(f.set, f.loyer);
    EXPECT_EQ(+other.amount, 650.5);

    // Renaming through 'pnam' keeps names unique.
    EXPECT_TRUE(edf->SetObjectProperty(kCPObjectNameProperty, CPModelValue::Text(CPString("Loyer"))));
    EXPECT_EQ(NameOf(*edf), "Loyer 1");
    EXPECT_FALSE(edf->SetObjectProperty(kCPObjectNameProperty, CPModelValue::Long(1)));

    CPModelObject* byName = nullptr;
    ASSERT_TRUE(f.app.GetSubModelByName(kTestClass, CPString("Loyer"), byName));
    std::unique_ptr<CPModelObject> holder(byName);
    ASSERT_TRUE(byName->GetObjectID(count));
    EXPECT_EQ(count, uint32_t(f.loyer));
}

TEST(CPModelObject, NodeForNoRecordAnswersAsTheSetSays) {
    Fixture f;
    Str255 undefined;
    f.set.GetUndefinedName(undefined);
    for (uint32_t position : {0u, 3u, 70000u}) {
        auto none = Element(f.app, kTestClass, position);
        uint32_t n = 1;
        ASSERT_TRUE(none->GetObjectID(n));
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(NameOf(*none), Name(undefined));
        ASSERT_TRUE(none->GetObjectIndex(n));
        EXPECT_EQ(n, 3u); // where a new record would go
        CPModelValue value;
        EXPECT_FALSE(none->GetObjectProperty(CPFourCC("mont"), value));
        EXPECT_FALSE(none->SetObjectProperty(CPFourCC("mont"), CPModelValue::Num(1)));
        EXPECT_FALSE(none->DeleteMySelf());
    }
    CPModelObject* node = nullptr;
    ASSERT_TRUE(f.app.GetSubModelByName(kTestClass, CPString("Absent"), node));
    std::unique_ptr<CPModelObject> holder(node);
    uint32_t id = 1;
    ASSERT_TRUE(node->GetObjectID(id));
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(f.set.GetResourcesCount(), 2);
}

TEST(CPModelObject, RecordRemovedBySomeoneElse) {
    Fixture f;
    auto loyer = Element(f.app, kTestClass, 1);
    f.set.RemoveResource(f.loyer);
    uint32_t n = 0;
    EXPECT_FALSE(loyer->GetObjectIndex(n));
    EXPECT_EQ(NameOf(*loyer), "");
    CPModelValue value;
    EXPECT_FALSE(loyer->GetObjectProperty(CPFourCC("mont"), value));
    ASSERT_TRUE(loyer->GetObjectProperty(kCPObjectIDProperty, value)); // the id is still known
    EXPECT_EQ(value.GetUnsigned(), uint32_t(f.loyer));
    EXPECT_FALSE(loyer->SetObjectProperty(kCPObjectNameProperty, CPModelValue::Text(CPString("x"))));
    EXPECT_FALSE(loyer->DeleteMySelf());
}

TEST(CPModelObject, DeleteAsTheSetAllows) {
    Fixture f;
    f.set.kept = f.loyer;
    auto loyer = Element(f.app, kTestClass, 1);
    EXPECT_FALSE(loyer->DeleteMySelf());
    EXPECT_EQ(f.set.GetResourcesCount(), 2);
    auto edf = Element(f.app, kTestClass, 2);
    EXPECT_TRUE(edf->DeleteMySelf());
    EXPECT_EQ(f.set.GetResourcesCount(), 1);
    EXPECT_FALSE(f.set.ResourceExists(f.edf));
}

TEST(CPModelObject, NewRecordNodeAddsExactlyOneRecordUnderAFreshName) {
    Fixture f;
    Str255 proposed;
    f.set.GetNewResourceName(proposed);
    std::string names[2];
    for (std::string& name : names) {
        CPModelObject* node = nullptr;
        ASSERT_TRUE(f.app.MakeNewObject(kTestClass, node));
        std::unique_ptr<CPModelObject> holder(node);
        uint32_t id = 0;
        ASSERT_TRUE(node->GetObjectID(id));
        EXPECT_TRUE(f.set.ResourceExists(short(id)));
        name = NameOf(*node);
    }
    EXPECT_EQ(f.set.GetResourcesCount(), 4);
    EXPECT_EQ(names[0], Name(proposed));
    EXPECT_EQ(names[1], Name(proposed) + " 1");
}

TEST(CPModelObject, ChildNodesCountOnlyTheirParentsChildren) {
    MemoryResourceStorage store;
    CPResourceSet indexSet(store, CPFourCC("HIER"), kCPVariableResourceSize);
    CPResourceSet children(store, CPFourCC("SOUS"), sizeof(TestRecord));
    CPHierarchicResourceSet parents(store, kTestType, indexSet, 400, sizeof(TestRecord));
    TestStructure structure(&parents);
    ApplicationNode app(parents, structure);
    const short p = AddRecord(parents, "P", Sample(1, "")), q = AddRecord(parents, "Q", Sample(2, ""));
    const short x = AddRecord(children, "x", Sample(3, "")), y = AddRecord(children, "y", Sample(4, ""));
    const short z = AddRecord(children, "z", Sample(5, ""));
    parents.SetSubResources(&children);
    ASSERT_TRUE(parents.SetSupResourceID(x, p));
    ASSERT_TRUE(parents.SetSupResourceID(y, q));
    ASSERT_TRUE(parents.SetSupResourceID(z, q));

    auto nodeQ = Element(app, kTestClass, 2);
    uint32_t count = 0;
    ASSERT_TRUE(nodeQ->GetSubModelCount(kChildClass, count));
    EXPECT_EQ(count, 2u);
    auto second = Element(*nodeQ, kChildClass, 2);
    uint32_t n = 0;
    ASSERT_TRUE(second->GetObjectID(n));
    EXPECT_EQ(n, uint32_t(z));
    ASSERT_TRUE(second->GetObjectIndex(n));
    EXPECT_EQ(n, 2u); // among Q's children, not among all lines
    EXPECT_EQ(NameOf(*second), "z");
    for (uint32_t position : {0u, 3u}) {
        auto none = Element(*nodeQ, kChildClass, position);
        ASSERT_TRUE(none->GetObjectID(n));
        EXPECT_EQ(n, 0u);
    }
    // A child of P asked for under Q is not one of Q's.
    CPSubResourceModelObject stranger(nodeQ.get(), &children, nullptr, kChildClass, &parents, q,
                                      CPResourceModelObject::ByID{x});
    EXPECT_FALSE(stranger.GetObjectIndex(n));
}

TEST(CPModelObject, DescriptorHelpers) {
    struct NumCase {
        DescType type;
        std::string data;
        double expected;
    };
    auto bytes = [](auto v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); };
    const NumCase cases[] = {
        {CPFourCC("doub"), bytes(2.5), 2.5},
        {CPFourCC("sing"), bytes(0.5f), 0.5},
        {CPFourCC("shor"), bytes(int16_t(-7)), -7},
        {CPFourCC("long"), bytes(int32_t(-70000)), -70000},
        {CPFourCC("magn"), bytes(uint32_t(4000000000u)), 4e9},
        {CPFourCC("comp"), bytes(int64_t(1) << 40), 1099511627776.0},
        {CPFourCC("TEXT"), "12.75", 12.75},
    };
    for (const NumCase& c : cases) {
        AEDesc desc;
        PlatformAECreateDesc(c.type, c.data.data(), c.data.size(), &desc);
        EXPECT_EQ(AEExtractNum(desc), c.expected) << c.data;
    }
    const NumCase refused[] = {{CPFourCC("TEXT"), "12,75", 0},
                               {CPFourCC("TEXT"), "", 0},
                               {CPFourCC("doub"), "1234", 0},
                               {CPFourCC("enum"), "abcd", 0}};
    for (const NumCase& c : refused) {
        AEDesc desc;
        PlatformAECreateDesc(c.type, c.data.data(), c.data.size(), &desc);
        try {
            AEExtractNum(desc);
            ADD_FAILURE() << c.data;
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetError(), kCPCoercionError);
        }
    }

    AEDesc date;
    AESetDate(3786825600u, date);
    EXPECT_EQ(date.descriptorType, kCPTypeLongDateTime);
    EXPECT_EQ(date.data.size(), 8u);
    EXPECT_EQ(AEExtractDate(date), 3786825600u);
    AEDesc text;
    PlatformAECreateDesc(CPFourCC("TEXT"), "1/1/2024", 8, &text);
    EXPECT_THROW(AEExtractDate(text), CPException);

    const uint32_t code = CPFourCC("Oper");
    AEDesc enumeration;
    PlatformAECreateDesc(CPFourCC("enum"), &code, 4, &enumeration);
    EXPECT_EQ(AEExtractEnum(enumeration), code);
    AEDesc empty;
    EXPECT_EQ(AEExtractEnum(empty), 0u);
}

// ---------------------------------------------------------------------------------
// The XML forms of records and record sets

TEST(CPXMLWriter, RecordSetAndRecordForms) {
    Fixture f;
    CPHandleStream stream;
    {
        CPXMLWriterDocument doc(stream, CPString("vuv"));
        doc.WriteHeader();
        CPXMLWriterAddResourceSet(doc, CPFourCC("SEL "), f.structure, false);
        short id = f.edf;
        CPXMLWriterAddData(doc, &id, f.structure, false);
        EXPECT_EQ(doc.GetNbOfElements(), 0u); // the temporary writers are gone
        doc.WriteFooter();
    }
    const std::string bytes(*static_cast<Handle>(stream), size_t(stream.GetLength()));
    if (const char* folder = std::getenv("KAMBRIO_XML_OUTPUT_DIR"))
        std::ofstream(std::string(folder) + "/record_set.xml", std::ios::binary) << bytes;

    Handle h = static_cast<Handle>(stream);
    CPXMLDocument doc(h);
    ASSERT_TRUE(doc.IsValid());
    CPXMLNode* raw = nullptr;
    ASSERT_TRUE(doc.GetNthNode(kCPXMLElementKind, 1, raw));
    std::unique_ptr<CPXMLNode> root(raw);
    ASSERT_TRUE(root->GetNode(CPString("SEL "), raw));
    std::unique_ptr<CPXMLNode> set(raw);
    ASSERT_EQ(set->CountNodes(CPString("resource")), 2);
    ASSERT_TRUE(set->GetNthNode(CPString("resource"), 2, raw));
    std::unique_ptr<CPXMLNode> resource(raw);
    int32_t id = 0;
    ASSERT_TRUE(resource->GetNodeValue(CPString("id"), id));
    EXPECT_EQ(id, f.edf);
    Str255 text;
    ASSERT_TRUE(resource->GetNodeValue(CPString("name"), text));
    EXPECT_EQ(Name(text), "EDF");
    ASSERT_TRUE(resource->GetNode(CPString("data"), raw));
    std::unique_ptr<CPXMLNode> data(raw);
    EXPECT_EQ(data->GetNbOfNodes(), 8);
    struct Expected {
        const char* name;
        std::string text;
    };
    const Expected byCode[] = {{"name", "EDF"},    {"mont", "-42,25"}, {"nomb", "-3"},
                               {"totl", "123456"}, {"fai?", ""},       {"libl", "\x90lectricit\x8E"},
                               {"genr", ""}};
    for (const Expected& e : byCode) {
        ASSERT_TRUE(data->GetNodeValue(CPString(e.name), text)) << e.name;
        if (std::string(e.name) != "fai?") {
            EXPECT_EQ(Name(text), e.text) << e.name;
        }
    }
    Str255 dateText;
    CPDateToStr(3786825600u, dateText);
    ASSERT_TRUE(data->GetNodeValue(CPString("date"), text));
    EXPECT_EQ(Name(text), Name(dateText));

    // The record form by display names, straight under the root.
    ASSERT_TRUE(root->GetNode(CPString("data"), raw));
    std::unique_ptr<CPXMLNode> byName(raw);
    ASSERT_TRUE(byName->GetNodeValue(CPString("Libell\x8E"), text));
    EXPECT_EQ(Name(text), "\x90lectricit\x8E");
    ASSERT_TRUE(byName->GetNodeValue(CPString("Fait ?"), text));
    ASSERT_TRUE(byName->GetNodeValue(CPString("Montant"), text));
    EXPECT_EQ(Name(text), "-42,25");
}
