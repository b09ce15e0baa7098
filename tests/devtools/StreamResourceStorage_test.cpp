#include "core/CPStream.h"
#include "devtools/CPStreamResourceStorage.h"
#include "platform/TextUtils.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTEXT = CPFourCC("TEXT");
constexpr uint32_t kPICT = CPFourCC("PICT");
constexpr uint32_t kAbcd = CPFourCC("abcd");

std::string P(const std::string& s) {
    return std::string(1, char(std::min<size_t>(s.size(), 255))) + s.substr(0, 255);
}
const unsigned char* U(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

std::string Bytes(CPHandleStream& stream) {
    return std::string(*static_cast<char**>(stream), size_t(stream.GetLength()));
}

void Add(CPStreamResourceStorage& store, uint32_t type, short id, const std::string& name, const std::string& data) {
    const std::string n = P(name);
    store.AddResource(type, id, CPDataEncoding(), U(n), data.data(), uint32_t(data.size()), nullptr);
}
void Set(CPStreamResourceStorage& store, uint32_t type, short id, const std::string& data) {
    store.SetResource(type, id, CPDataEncoding(), data.data(), uint32_t(data.size()));
}
std::string Get(CPStreamResourceStorage& store, uint32_t type, short id) {
    std::string data(store.GetResourceSize(type, id), '\0');
    CPDataEncoding encoding;
    store.GetResource(type, id, encoding, data.data(), uint32_t(data.size()));
    return data;
}

// The lines of the outside struct reader over the store's bytes.
std::vector<std::string> ReadOutside(const std::string& bytes) {
    TempFolder folder;
    folder.Write("store", bytes);
    std::string out = RunCommand(PythonCommand() + KAMBRIO_SOURCE_DIR "/tests/devtools/tools/read_stream_store.py " +
                                 folder.Path("store") + " 2>&1");
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Hex(const std::string& data) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : data) out += {digits[c >> 4], digits[c & 15]};
    return out.empty() ? "-" : out;
}

TEST(StreamResourceStorage, NewStoreIsAnEmptyIndex) {
    CPHandleStream stream;
    CPStreamResourceStorage store(stream);
    const std::string expected("\x01\0\0\0\x10\0\0\0\0\0\0\0\x84\0\0\0", 16);
    EXPECT_EQ(Bytes(stream), expected);
    EXPECT_EQ(store.Header().dataOffset, 16u);
    EXPECT_EQ(ReadOutside(Bytes(stream)), std::vector<std::string>{"1\t16\t0\t16"});
}

// One live record as the test expects to read it back.
struct Live {
    uint32_t type;
    short id;
    std::string name;
    std::string data;
};

struct StoreCase {
    const char* what;
    std::function<void(CPStreamResourceStorage&)> steps;
    std::vector<Live> live; // in index order
    int freeEntries;
    // Checked on the store after the steps (begin and blocSize of the entries).
    std::function<void(const CPStreamResourceStorage&)> check = nullptr;
};

const CPStreamResIndex& EntryOf(const CPStreamResourceStorage& store, uint32_t type, short id) {
    for (const CPStreamResIndex& e : store.Index())
        if (e.type == type && e.id == id) return e;
    throw short(1);
}

TEST(StreamResourceStorage, ChangesReadBackByTheStoreAndByAnOutsideReader) {
    const std::string ten = "0123456789";
    const std::string longName(120, 'n');
    const StoreCase cases[] = {
        {"one record moves behind the index", [&](auto& s) { Add(s, kTEXT, 128, "Un", ten); },
         {{kTEXT, 128, "Un", ten}}, 0,
         [](auto& s) { EXPECT_GE(uint32_t(s.Index()[0].begin), 148u); }},
        {"records sort by type then id", [&](auto& s) {
             Add(s, kTEXT, 5, "b", "B");
             Add(s, kAbcd, 9, "a", "AA");
             Add(s, kTEXT, -3, "c", "CCC");
             Add(s, kPICT, 1, "d", "");
         }, {{kPICT, 1, "d", ""}, {kTEXT, -3, "c", "CCC"}, {kTEXT, 5, "b", "B"}, {kAbcd, 9, "a", "AA"}}, 0},
        {"a smaller replacement stays in its block", [&](auto& s) {
             Add(s, kTEXT, 1, "x", ten);
             Set(s, kTEXT, 1, "abc");
         }, {{kTEXT, 1, "x", "abc"}}, 0,
         [](auto& s) { EXPECT_EQ(uint32_t(s.Index()[0].blocSize), 10u); }},
        {"a larger replacement moves and frees its block", [&](auto& s) {
             Add(s, kTEXT, 1, "x", "abc");
             Set(s, kTEXT, 1, ten + ten);
         }, {{kTEXT, 1, "x", ten + ten}}, 1,
         [](auto& s) {
             EXPECT_EQ(uint32_t(s.Index()[0].blocSize), 3u);
             EXPECT_EQ(uint32_t(EntryOf(s, kTEXT, 1).blocSize), 20u);
         }},
        {"a larger replacement takes a free block that holds it", [&](auto& s) {
             Add(s, kTEXT, 1, "x", "abc");
             Add(s, kTEXT, 2, "y", ten + ten);
             s.RemoveResource(kTEXT, 2);
             Set(s, kTEXT, 1, ten);
         }, {{kTEXT, 1, "x", ten}}, 1,
         [](auto& s) {
             EXPECT_EQ(uint32_t(EntryOf(s, kTEXT, 1).blocSize), 20u);
             EXPECT_EQ(uint32_t(s.Index()[0].blocSize), 3u); // the old block is the free one now
         }},
        {"a rename cuts the name to 99 characters", [&](auto& s) {
             Add(s, kTEXT, 1, "x", ten);
             const std::string n = P(longName);
             s.SetResourceName(kTEXT, 1, U(n));
         }, {{kTEXT, 1, longName.substr(0, 99), ten}}, 0},
        {"a removal leaves a free entry", [&](auto& s) {
             Add(s, kTEXT, 1, "x", ten);
             Add(s, kTEXT, 2, "y", "yy");
             s.RemoveResource(kTEXT, 1);
         }, {{kTEXT, 2, "y", "yy"}}, 1},
        {"a new record reuses a freed block", [&](auto& s) {
             Add(s, kTEXT, 1, "x", ten);
             Add(s, kTEXT, 2, "y", "yy");
             s.RemoveResource(kTEXT, 1);
             Add(s, kPICT, 7, "z", "zzzz");
         }, {{kPICT, 7, "z", "zzzz"}, {kTEXT, 2, "y", "yy"}}, 0,
         [](auto& s) { EXPECT_EQ(uint32_t(EntryOf(s, kPICT, 7).blocSize), 10u); }},
        {"a record too large for the freed block goes to the end", [&](auto& s) {
             Add(s, kTEXT, 1, "x", "abc");
             s.RemoveResource(kTEXT, 1);
             Add(s, kTEXT, 1, "x", ten);
         }, {{kTEXT, 1, "x", ten}}, 1},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPHandleStream stream;
        CPStreamResourceStorage store(stream);
        c.steps(store);
        if (c.check) c.check(store);

        // The store itself, then stores built again over the same bytes and over them
        // with the entries in reverse order on the stream: readers sort the index.
        const std::string bytes = Bytes(stream);
        std::string reversed = bytes;
        int32_t count = 0;
        std::memcpy(&count, bytes.data() + 8, 4);
        for (int32_t i = 0; i < count; ++i)
            reversed.replace(size_t(16 + 132 * i), 132, bytes, size_t(16 + 132 * (count - 1 - i)), 132);
        CPHandleStream again(false, true), againReversed(false, true);
        again.WriteData(bytes.data(), int32_t(bytes.size()));
        againReversed.WriteData(reversed.data(), int32_t(reversed.size()));
        CPStreamResourceStorage reopened(again), reopenedReversed(againReversed);
        for (CPStreamResourceStorage* s : {&store, &reopened, &reopenedReversed}) {
            ASSERT_EQ(s->Index().size(), c.live.size() + size_t(c.freeEntries));
            EXPECT_EQ(s->GetResourcesCount(0), c.freeEntries);
            // The index lists free entries first, then the records by type and id.
            std::vector<std::pair<uint32_t, short>> order, expectedOrder;
            for (const CPStreamResIndex& e : s->Index())
                if (!e.IsFree()) order.emplace_back(e.type, e.id);
            for (const Live& l : c.live) expectedOrder.emplace_back(l.type, l.id);
            EXPECT_EQ(order, expectedOrder);
            for (int i = 0; i < c.freeEntries; ++i) EXPECT_TRUE(s->Index()[size_t(i)].IsFree());
            for (const Live& l : c.live) {
                EXPECT_EQ(Get(*s, l.type, l.id), l.data);
                unsigned char name[256];
                s->GetResourceName(l.type, l.id, name);
                EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), l.name);
            }
        }

        // The outside reader sees the same records (in the order of their slots), each
        // block behind the index and inside the stream.
        const std::vector<std::string> lines = ReadOutside(bytes);
        ASSERT_EQ(lines.size(), 1 + c.live.size() + size_t(c.freeEntries)) << (lines.empty() ? "" : lines[0]);
        const uint32_t indexEnd = 16 + 132 * uint32_t(lines.size() - 1);
        std::vector<std::string> seen;
        for (size_t i = 1; i < lines.size(); ++i) {
            std::istringstream fields(lines[i]);
            std::string type, id, name, begin, size, bloc, changed, data;
            std::getline(fields, type, '\t');
            std::getline(fields, id, '\t');
            std::getline(fields, name, '\t');
            std::getline(fields, begin, '\t');
            std::getline(fields, size, '\t');
            std::getline(fields, bloc, '\t');
            std::getline(fields, changed, '\t');
            std::getline(fields, data, '\t');
            EXPECT_EQ(changed, "1");
            if (std::stoul(bloc) > 0) {
                EXPECT_GE(std::stoul(begin), indexEnd) << lines[i];
            }
            EXPECT_LE(std::stoul(size), std::stoul(bloc)) << lines[i];
            if (type != "-") seen.push_back(type + " " + id + " " + name + " " + data);
        }
        std::vector<std::string> expected;
        for (const Live& l : c.live) {
            char code[5] = {char(l.type >> 24), char(l.type >> 16), char(l.type >> 8), char(l.type), 0};
            expected.push_back(std::string(code) + " " + std::to_string(l.id) + " " + l.name + " " + Hex(l.data));
        }
        std::sort(seen.begin(), seen.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
    }
}

// Counts the bytes written to it.
class CountingStream : public CPHandleStream {
public:
    using CPHandleStream::WriteData;
    void WriteData(const void* buffer, int32_t* count) override {
        written += size_t(*count);
        CPHandleStream::WriteData(buffer, count);
    }
    size_t written = 0;
};

TEST(StreamResourceStorage, AChangeWritesTheEntriesItTouchesNotTheIndexBehindThem) {
    CountingStream stream;
    CPStreamResourceStorage store(stream);
    constexpr short kCount = 400;
    for (short id = 1; id <= kCount; ++id) Add(store, kTEXT, id, "r", std::string(50 + id % 7, 'x'));
    // Removing, adding into a freed block, growing a record into another freed block and
    // renaming: each writes its data, the 16 header bytes and an entry or two, wherever
    // the record stands in the index.
    const struct {
        const char* what;
        std::function<void()> change;
        size_t data;
    } cases[] = {
        {"removal", [&] { store.RemoveResource(kTEXT, 2); }, 0},
        {"removal", [&] { store.RemoveResource(kTEXT, 6); }, 0},
        {"add into a freed block", [&] { Add(store, kPICT, 1, "p", "abc"); }, 3},
        {"larger data into a freed block", [&] { Set(store, kTEXT, 3, std::string(55, 'y')); }, 55},
        {"rename", [&] { store.SetResourceName(kTEXT, 4, U(P("nouveau"))); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stream.written = 0;
        c.change();
        EXPECT_LE(stream.written, c.data + 16 + 2 * 132);
    }
    EXPECT_EQ(Get(store, kPICT, 1), "abc");
    EXPECT_EQ(Get(store, kTEXT, 3), std::string(55, 'y'));
    EXPECT_EQ(store.GetResourcesCount(kTEXT), kCount - 2);
    EXPECT_EQ(store.GetNthResource(kTEXT, 2), 3);
    EXPECT_EQ(store.GetNthResource(kTEXT, 4), 5);
}

TEST(StreamResourceStorage, AddingGivesTheRankOfTheNewRecordInItsType) {
    CPHandleStream stream;
    CPStreamResourceStorage store(stream);
    const std::string name = P("r");
    short position = -99;
    store.AddResource(kTEXT, 20, CPDataEncoding(), U(name), "a", 1, &position);
    EXPECT_EQ(position, 1);
    store.AddResource(kPICT, 5, CPDataEncoding(), U(name), "a", 1, &position);
    EXPECT_EQ(position, 1);
    store.AddResource(kTEXT, 10, CPDataEncoding(), U(name), "a", 1, &position);
    EXPECT_EQ(position, 1);
    store.AddResource(kTEXT, 30, CPDataEncoding(), U(name), "a", 1, &position);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(store.GetNthResource(kTEXT, position), 30);
}

TEST(StreamResourceStorage, LookupsAndTheirFailures) {
    CPHandleStream stream;
    CPStreamResourceStorage store(stream);
    Add(store, kTEXT, 3, "Crédit", "abc");
    Add(store, kTEXT, 1, "Dépôt", "d");
    const std::string macName = "\x05" "D\x8Ep\x99t"; // "Dépôt" in Mac Roman
    store.SetResourceName(kTEXT, 1, U(macName));

    const std::string folded = P("DEPOT");
    EXPECT_TRUE(store.ResourceExists(kTEXT, U(folded)));
    EXPECT_EQ(store.GetResourceID(kTEXT, U(folded)), 1);
    EXPECT_FALSE(store.ResourceExists(kPICT, U(folded)));
    EXPECT_EQ(store.GetNthResource(kTEXT, 1), 1);
    EXPECT_EQ(store.GetNthResource(kTEXT, 2), 3);

    unsigned char name[256] = "\x03old";
    store.GetResourceName(kTEXT, 0, name);
    EXPECT_EQ(name[0], 0);

    char small[2] = {};
    CPDataEncoding encoding;
    store.GetResource(kTEXT, 3, encoding, small, 2);
    EXPECT_EQ(std::string(small, 2), "ab");

    const std::string other = P("x");
    EXPECT_EQ(ThrownCode([&] { Add(store, kTEXT, 3, "again", "zz"); }), kThrownBareCode + 2);
    EXPECT_EQ(ThrownCode([&] { store.GetNthResource(kTEXT, 0); }), kThrownBareCode + 1);
    EXPECT_EQ(ThrownCode([&] { store.GetNthResource(kTEXT, 3); }), kThrownBareCode + 1);
    EXPECT_EQ(ThrownCode([&] { store.GetResourceID(kTEXT, U(other)); }), kThrownBareCode + 1);
    EXPECT_EQ(ThrownCode([&] { store.RemoveResource(kTEXT, 2); }), kThrownBareCode + 1);
    EXPECT_EQ(ThrownCode([&] { Set(store, kPICT, 3, "x"); }), kThrownBareCode + 1);
    EXPECT_EQ(Get(store, kTEXT, 3), "abc"); // the refused add wrote nothing
    // Type 0 marks free entries: no record takes it.
    EXPECT_EQ(ThrownCode([&] { Add(store, 0, 5, "libre", "zz"); }), kParamErr);
    EXPECT_EQ(store.GetResourcesCount(0), 0);

    for (int i = 0; i < 50; ++i) {
        const short id = store.GetUniqueID(kTEXT);
        EXPECT_NE(id, 0);
        EXPECT_FALSE(store.ResourceExists(kTEXT, id));
        Add(store, kTEXT, id, "u", "");
    }
}

TEST(StreamResourceStorage, DamagedStreamsGiveErrorsNotReadsPastTheEnd) {
    CPHandleStream stream;
    {
        CPStreamResourceStorage store(stream);
        Add(store, kTEXT, 1, "x", "0123456789");
    }
    std::string bytes = Bytes(stream);
    auto reopen = [](const std::string& b, auto&& use) {
        CPHandleStream s(false, true);
        s.WriteData(b.data(), int32_t(b.size()));
        return ThrownCode([&] {
            CPStreamResourceStorage store(s);
            use(store);
        });
    };
    // An entry whose block lies past the end.
    std::string pastEnd = bytes;
    const uint32_t far = 1u << 30;
    std::memcpy(pastEnd.data() + 16 + 118, &far, 4);
    EXPECT_EQ(reopen(pastEnd, [](auto& s) { Get(s, kTEXT, 1); }), kEofErr);
    // A count of entries the stream cannot hold.
    std::string manyEntries = bytes;
    const int32_t many = 1 << 24;
    std::memcpy(manyEntries.data() + 8, &many, 4);
    EXPECT_EQ(reopen(manyEntries, [](auto&) {}), kEofErr);
    // A free entry whose block lies past the end is not handed out again: the stream
    // does not grow to its offset.
    std::string freed;
    {
        CPHandleStream s;
        CPStreamResourceStorage store(s);
        Add(store, kTEXT, 1, "x", "0123456789");
        store.RemoveResource(kTEXT, 1);
        freed = Bytes(s);
    }
    std::memcpy(freed.data() + 16 + 118, &far, 4);
    {
        CPHandleStream s(false, true);
        s.WriteData(freed.data(), int32_t(freed.size()));
        CPStreamResourceStorage store(s);
        Add(store, kTEXT, 2, "y", "abcd");
        EXPECT_LT(s.GetLength(), 1024);
        EXPECT_EQ(Get(store, kTEXT, 2), "abcd");
    }
    // A later version lists nothing and is left as it is.
    std::string later = bytes;
    later[0] = 2;
    EXPECT_EQ(reopen(later, [](auto& s) {
                  EXPECT_EQ(s.GetResourcesCount(kTEXT), 0);
                  Add(s, kTEXT, 2, "y", "y");
              }),
              kWrPermErr);
}

} // namespace
