#include "ui/CPDataViewerSimpleDBProvider.h"

#include "database/CPSimpleDBFile.h"
#include "tests/core/DescriptionSamples.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kSampleClass = CPFourCC("SMPL");

std::string Cell(CPDataViewerDataProvider& provider, unsigned long line, short header) {
    unsigned char text[256];
    provider.GetNthLine(line, header, text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

TEST(DataViewerSimpleDBProvider, ListsTheRecordsOfOneClassOfADatabaseFile) {
    TempFolder folder;
    const FSSpec spec = folder.Spec("Exemple.db");
    std::vector<uint32_t> refnums;
    {
        CPSimpleDBFile file(spec);
        file.Create(CPFourCC("VuvP"), CPFourCC("CPT5"), "vuv_cpt1", 1, false);
        CPSimpleDBSession session(file);
        for (int i = 0; i < 4; ++i) {
            SampleRecord record = MakeSampleRecord();
            record.count = 100 + i;
            CPSimpleDBDataInfo info(i == 2 ? CPFourCC("OTHR") : kSampleClass, kCPSimpleDBBinaryFormat, 0);
            uint32_t refnum = 0;
            session.AddData(&info, CPMacIntelEncoding(), &record, sizeof record, &refnum);
            refnums.push_back(refnum);
        }
        // A short record of the class: the cells past its end are read as zeros.
        CPSimpleDBDataInfo info(kSampleClass, kCPSimpleDBBinaryFormat, 0);
        uint32_t refnum = 0;
        session.AddData(&info, CPMacIntelEncoding(), "\x01", 1, &refnum);
    }
    // One record damaged on disk: its line shows empty cells, the others still read.
    std::string bytes = folder.Read("Exemple.db");
    bytes[5120 + (refnums[1] - 1) * 128 + 44 + 20] ^= 0x01;
    folder.Write("Exemple.db", bytes);

    CPSimpleDBFile file(spec);
    file.Open(1, false, true);
    CPSimpleDBSession session(file);
    SampleStructure description;
    CPDataViewerSimpleDBProvider provider(session, kSampleClass, description);
    ASSERT_EQ(provider.GetNbOfLines(), 4u);
    EXPECT_EQ(provider.DataIndexToDataRef(1), 1);
    EXPECT_EQ(provider.DataIndexToDataRef(3), 4) << "the record of another class is not listed";
    EXPECT_EQ(provider.DataRefToDataIndex(4), 3u);
    EXPECT_EQ(provider.DataRefToDataIndex(3), 0u);
    EXPECT_EQ(provider.GetNbOfHeaders(), kSampleCount);

    short count = 0, label = 0;
    description.FindProperty(CPFourCC("nomb"), count);
    description.FindProperty(CPFourCC("libl"), label);
    EXPECT_EQ(Cell(provider, 1, count), "100");
    EXPECT_EQ(Cell(provider, 3, count), "103");
    EXPECT_EQ(Cell(provider, 1, label), "Caf\x8E cr\x8E"
                                        "dit");
    EXPECT_EQ(Cell(provider, 2, count), "") << "a damaged record";
    EXPECT_EQ(Cell(provider, 4, count), "0") << "a short record";
    EXPECT_EQ(Cell(provider, 9, count), "");
    EXPECT_FALSE(provider.CanAddData());
    EXPECT_FALSE(provider.CanDeleteData());
}

} // namespace
