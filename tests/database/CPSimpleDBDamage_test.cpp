// Every single-byte damage of a small database: opening and using it gives an engine
// error or works, never a crash, a read past a block or an endless walk.
#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/StoreCounters.h"
#include "tests/database/SimpleDBFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <stdexcept>

namespace {

// The words of each engine code met, as an alert would show them.
std::map<int, std::string> gTexts;

void Keep(const CPException& e) {
    const unsigned char* text = e.GetErrorStr();
    gTexts[e.GetError()] = std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Opens, walks, reads, changes and compacts; the codes met are returned.
std::set<int> Use(SimpleDB& db) {
    std::set<int> codes;
    try {
        db.Open();
        std::vector<uint32_t> refnums;
        {
            CPSimpleDBDataIterator it(*db.session, 0);
            CPSimpleDBDataInfo info;
            uint32_t refnum = 0;
            while (it.Next(&info, &refnum)) {
                if (refnums.size() > 1000) throw std::runtime_error("endless walk");
                refnums.push_back(refnum);
            }
        }
        for (uint32_t refnum : refnums) {
            try {
                std::vector<uint8_t> bytes(db.session->GetDataSize(refnum));
                CPSimpleDBDataInfo info;
                db.session->GetData(refnum, &info, nullptr, bytes.data(), uint32_t(bytes.size()));
            } catch (const CPException& e) {
                codes.insert(e.GetError());
                Keep(e);
            }
        }
        db.Add(kTypeA, 30, 9);
        db.file->Compact(*db.session);
    } catch (const CPException& e) {
        codes.insert(e.GetError());
        Keep(e);
    } catch (short code) {
        codes.insert(code);
    }
    db.Close();
    return codes;
}

TEST(CPSimpleDBDamage, EveryByteDamagedGivesAnErrorOrASoundFile) {
    PlatformSetStoreSyncs(false);
    SimpleDB db;
    db.Create();
    db.Add(kTypeA, 100, 1);
    db.Add(kTypeB, 20, 2, nullptr, CPMacPowerPCEncoding());
    uint32_t refnum = 0;
    CPSimpleDBDataInfo gone = db.Add(kTypeA, 200, 3, &refnum);
    db.Add(kTypeA, 5, 4);
    db.session->DeleteData(refnum, gone);
    db.Close();
    const std::string good = db.folder.Read(db.name);
    std::set<int> all;
    std::vector<size_t> offsets;
    // Each word of the header, and of each block's record header, and a byte of its data.
    for (size_t i = 0; i < 120; i += 4) offsets.push_back(i);
    for (size_t block = 5120; block < good.size(); block += 128) {
        for (size_t i = 0; i < 44; i += 4) offsets.push_back(block + i);
        offsets.push_back(block + 50);
    }
    for (size_t offset : offsets) {
        for (uint8_t mask : {uint8_t(0x01), uint8_t(0xFF)}) {
            std::string bytes = good;
            bytes[offset] = char(bytes[offset] ^ mask);
            db.folder.Write(db.name, bytes);
            for (int code : Use(db)) all.insert(code);
            ASSERT_FALSE(HasFatalFailure()) << offset;
        }
    }
    // Cut at every block boundary and inside blocks.
    for (size_t length = 5000; length < good.size(); length += 200) {
        db.folder.Write(db.name, good.substr(0, length));
        for (int code : Use(db)) all.insert(code);
    }
    PlatformSetStoreSyncs(true);
    for (int code : all) {
        EXPECT_TRUE((code >= 1001 && code <= 1400) || (code >= 1500 && code <= 1509) || code == 2)
            << "unexpected code " << code;
    }
    EXPECT_TRUE(all.count(kCPSimpleDBCheckSumErr));
    EXPECT_TRUE(all.count(kCPSimpleDBDataMarkerErr));
    EXPECT_TRUE(all.count(kCPSimpleDBShortFileErr));
    // Each names the damage rather than the generic words.
    const CPString generic(kCPErrorStrings, kCPGenericErrorIndex);
    const std::string genericText(reinterpret_cast<const char*>(static_cast<const unsigned char*>(generic) + 1),
                                  generic.GetLength());
    for (const auto& [code, text] : gTexts) {
        if (code == 2) continue;
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_NE(text, genericText) << code;
    }
}

} // namespace
