// The account's totals as they are kept in its file: written and read back under
// both byte orders, refused when damaged, then rebuilt from the operations.
#include "core/CPException.h"
#include "core/CPStream.h"
#include "records/Categorie.h"
#include "tests/accountmodules/TotauxTestSupport.h"
#include "tests/support/ThrownCode.h"

#include <fstream>
#include <iterator>
#include <vector>

using namespace totals_test;

namespace {

std::string Pas(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

struct TotauxStream : TotauxFixture {
    TotauxStream() {
        for (short id = 1; id <= 3; ++id) {
            Str255 name = "\x0a" "categorie0";
            name[10] = uint8_t('0' + id);
            compte.GetCategories()->AddResource(id, name, Categorie(), nullptr);
        }
        AddFilter(0, 0, false);
        AddFilter(1, 2, true);
        const short titre = AddTitre(100, 1000, 10, 12);
        compte.SetReportValues(MontantSet(5, 50, 500));
        Totaux().LoadTitres(CPPeriod(Day(1, 1), Day(31, 12)));
        const int32_t a = Add(MakeOp(-120, kOpPointe, Day(3, 1), 1));
        AddLine(a, MakeLine(-40, -5, 2, 1));
        Add(MakeOp(800, kOpEngage, Day(20, 12, 2025), 3, 12));
        Operation achat = MakeOp(600, kOpPointe, Day(4, 2), 0);
        achat.isATitre = 1;
        achat.titre = titre;
        achat.quantity = 50;
        Add(achat);
        Add(MakeOp(-30, kOpPrevu, Day(4, 2), 2));
        CPArray_T<ListDataItem> lines;
        ListDataItem line;
        line.type = 2;
        line.data.sousOp.sousOp = 0x01020304;
        line.data.sousOp.op = 0x0A0B0C0D;
        lines.AddItem(line);
        Totaux().SetPreloadListArray(lines);
    }

    std::vector<char> Write(const CPDataEncoding& encoding) {
        CPHandleStream stream;
        Totaux().PutTo(stream, encoding);
        Handle h = stream;
        return std::vector<char>(*h, *h + stream.GetLength());
    }
    static void Read(VUVCompteTotaux& totaux, std::vector<char> bytes, const CPDataEncoding& encoding) {
        CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
        totaux.GetFrom(stream, encoding);
    }
    static size_t Find(const std::vector<char>& bytes, uint32_t marker, bool bigEndian) {
        const uint32_t v = bigEndian ? __builtin_bswap32(marker) : marker;
        for (size_t i = 0; i + 4 <= bytes.size(); ++i)
            if (std::memcmp(bytes.data() + i, &v, 4) == 0) return i;
        return bytes.size();
    }
};

TEST_F(TotauxStream, ReadsBackWhatItWroteUnderBothByteOrders) {
    for (const CPDataEncoding& encoding : {CPDataEncoding(CPMacIntelEncoding()), CPDataEncoding(CPMacPowerPCEncoding())}) {
        SCOPED_TRACE(int(encoding.integerEncoding));
        VUVCompteTotaux read(compte);
        read.ICompteTotaux();
        Read(read, Write(encoding), encoding);
        ExpectSameTotals(Totaux(), read);
        CPArray_T<ListDataItem>* lines = nullptr;
        ASSERT_TRUE(read.GetPreloadListArray(&lines));
        ListDataItem line;
        lines->GetArrayItem(1, line);
        EXPECT_EQ(uint32_t(line.data.sousOp.sousOp), 0x01020304u);
        EXPECT_EQ(uint32_t(line.data.sousOp.op), 0x0A0B0C0Du);
        EXPECT_FALSE(read.GetPreloadListArray(&lines));
        EXPECT_EQ(read.GetTitresPeriod(), Totaux().GetTitresPeriod());
    }
    // The big-endian form really is another byte order.
    EXPECT_NE(Write(CPMacIntelEncoding()), Write(CPMacPowerPCEncoding()));
}

TEST_F(TotauxStream, AChangedMarkerIsDamagedDataAndTheTotalsAreRebuilt) {
    const uint32_t markers[] = {0xA5C25F2B, 0x5C9B8D2A, 0x1F596A2F, 0x6A8FA5A3,
                                0x5E76D3A6, 0x4E194F33, 0x61E8B28C, 0xA3AB671F};
    const std::vector<char> good = Write(CPMacPowerPCEncoding());
    for (uint32_t marker : markers) {
        SCOPED_TRACE(marker);
        std::vector<char> bytes = good;
        const size_t at = Find(bytes, marker, true);
        ASSERT_LT(at, bytes.size());
        bytes[at + 2] ^= 0x40;
        VUVCompteTotaux read(compte);
        read.ICompteTotaux();
        try {
            Read(read, bytes, CPMacPowerPCEncoding());
            ADD_FAILURE() << "damaged totals were read";
        } catch (const CPException& e) {
            const CPString expected{kVUVCompteAlertStrings, kVUVTotauxDamagedIndex};
            EXPECT_EQ(Pas(e.GetErrorStr()), Pas(expected));
            EXPECT_GT(Pas(expected).size(), 0u);
            // What the account does then: rebuild from its operations.
            read.Reset();
            read.Preload();
            // The securities module comes back over the period its view asks for.
            read.LoadTitres(Totaux().GetTitresPeriod());
            ExpectSameTotals(Totaux(), read);
        }
    }
}

// The seeds of the fuzz target are written by a Python struct writer of their own.
TEST_F(TotauxStream, ReadsTheFormAnIndependentWriterMade) {
    for (const char* name : {"little_full", "big_full"}) {
        SCOPED_TRACE(name);
        std::ifstream file(std::string(KAMBRIO_SOURCE_DIR) + "/fuzz/corpus/totals_stream/" + name, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 1u);
        const CPDataEncoding encoding =
            bytes[0] ? CPDataEncoding(CPMacPowerPCEncoding()) : CPDataEncoding(CPMacIntelEncoding());
        VUVCompteTotaux read(compte);
        read.ICompteTotaux();
        Read(read, std::vector<char>(bytes.begin() + 1, bytes.end()), encoding);
        ExtMontantSet cell;
        read.GetCategorieTotaux(1, uint16_t(3), uint16_t(2026), &cell);
        EXPECT_DOUBLE_EQ(cell.depense.pointe, -3);
        EXPECT_DOUBLE_EQ(cell.recette.prevu, 4);
        EXPECT_DOUBLE_EQ(read.GetCategoriesGrandTotal().recette.pointe, 6);
        EXPECT_EQ(read.GetEnBanqueTresorCumul().GetNumItems(), 1u);
        EXPECT_DOUBLE_EQ(read.GetTitresTotal().total.plusValue.pointe, 1.5);
        TitreTotalItem titre;
        ASSERT_TRUE(read.GetTitreTotalItem(1, &titre));
        EXPECT_DOUBLE_EQ(titre.period.quantite.engage, 2);
    }
}

TEST_F(TotauxStream, AnotherVersionOrAShortStreamIsRefused) {
    std::vector<char> bytes = Write(CPMacIntelEncoding());
    VUVCompteTotaux read(compte);
    read.ICompteTotaux();
    EXPECT_NE(ThrownCode([&] { Read(read, std::vector<char>(bytes.begin(), bytes.end() - 3), CPMacIntelEncoding()); }),
              kNothingThrown);
    bytes[0] = 4;
    EXPECT_EQ(ThrownCode([&] { Read(read, bytes, CPMacIntelEncoding()); }), kThrownBareCode + kVUVTotauxBadVersion);
}

TEST_F(TotauxStream, TheParkedLinesAreHandedOutOnceAndDroppedByAReset) {
    CPArray_T<ListDataItem>* lines = nullptr;
    ASSERT_TRUE(Totaux().GetPreloadListArray(&lines));
    EXPECT_EQ(lines->GetNumItems(), 1u);
    EXPECT_FALSE(Totaux().GetPreloadListArray(&lines));
    Totaux().SetPreloadListArray(CPArray_T<ListDataItem>());
    Totaux().Reset();
    EXPECT_FALSE(Totaux().GetPreloadListArray(&lines));
}

} // namespace
