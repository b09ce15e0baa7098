// The files the engine writes, read by an independent reader written from the layouts.
#include "tests/database/SimpleDBFixture.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

namespace {

std::string Listing(SimpleDB& db) {
    std::string out;
    CPSimpleDBDataIterator it(*db.session, 0);
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    while (it.Next(&info, &refnum)) {
        CPDataEncoding encoding;
        db.session->GetDataInfos(refnum, &info, &encoding);
        const char type[5] = {char(info.type >> 24), char(info.type >> 16), char(info.type >> 8), char(info.type), 0};
        out += std::string(type) + " " + std::to_string(info.dataID) + " " +
               std::to_string(db.session->GetDataSize(refnum)) + " " +
               (encoding.integerEncoding == kCPBigEndianEncoding ? "be" : "le") + "\n";
    }
    return out;
}

TEST(CPSimpleDBReader, IndependentReaderAgreesWithTheIterator) {
    SimpleDB db;
    db.Create();
    uint32_t refnum = 0;
    db.Add(kTypeA, 200, 1);
    CPSimpleDBDataInfo gone = db.Add(kTypeB, 300, 2, &refnum, CPMacPowerPCEncoding());
    db.Add(kTypeB, 9, 3, nullptr, CPMacPowerPCEncoding());
    db.Add(kTypeA, 0, 4);
    db.Add(kTypeA, 84, 5, nullptr, CPWindowsEncoding());
    db.session->DeleteData(refnum, gone); // leaves a free run between records
    db.Add(kTypeB, 85, 6, nullptr, CPMacPowerPCEncoding());
    const std::string expected = Listing(db);
    db.Close();

    const std::string command = "python3 " KAMBRIO_SOURCE_DIR "/tests/database/v5_reader.py '" + db.Path() + "'";
    EXPECT_EQ(RunCommand(command), expected);
    db.Open();
    EXPECT_EQ(Listing(db), expected);
    EXPECT_NE(expected.find(" be\n"), std::string::npos);

    // A damaged byte is what the reader reports too.
    db.Close();
    std::string bytes = db.folder.Read(db.name);
    bytes[5120 + 44 + 10] ^= 1;
    db.folder.Write(db.name, bytes);
    EXPECT_EQ(RunCommand(command), "fault: checksum of refnum 1\n");
}

} // namespace
