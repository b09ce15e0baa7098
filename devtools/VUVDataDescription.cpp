#include "devtools/VUVDataDescription.h"

#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPQuestions.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Written by devtools/tools/gen_data_description.py from the program's record layouts;
// tests/devtools checks it against them with sizeof and offsetof.
const VUVDataDescriptionLine kTable[] = {
#include "devtools/VUVDataDescriptionTable.inc"
};

constexpr uint32_t kTextType = CPFourCC("TEXT");
constexpr uint32_t kTextCreator = CPFourCC("ttxt");

// Texts go through the field writer as length-prefixed strings of at most 255 bytes.
struct PText {
    explicit PText(const std::string& s) {
        bytes[0] = uint8_t(std::min<size_t>(s.size(), 255));
        std::memcpy(bytes + 1, s.data(), bytes[0]);
    }
    explicit PText(const unsigned char* s) { std::memcpy(bytes, s, size_t(s[0]) + 1); }
    unsigned char bytes[256];
};

} // namespace

const VUVDataDescriptionLine* VUVDataDescriptionTable(size_t* count) {
    *count = std::size(kTable);
    return kTable;
}

void GenerateDataDescHeader(const unsigned char* name, CPFormattedStream& stream, int32_t size) {
    stream.WriteField(PText(name).bytes, false);
    stream.WriteField(PText(std::to_string(size)).bytes, true);
}

void GenerateDataDescRub(const unsigned char* structure, const unsigned char*, const unsigned char* field,
                         CPFormattedStream& stream, int32_t size, int32_t offset) {
    stream.WriteField(PText(structure).bytes, false);
    stream.WriteField(PText(field).bytes, false);
    stream.WriteField(PText(std::to_string(size)).bytes, false);
    stream.WriteField(PText(std::to_string(offset)).bytes, true);
}

void WriteDataDescription(CPFormattedStream& stream) {
    for (const VUVDataDescriptionLine& line : kTable) {
        PText record{std::string(line.record)};
        if (!line.field) {
            GenerateDataDescHeader(record.bytes, stream, line.size);
            continue;
        }
        GenerateDataDescRub(record.bytes, PText(std::string(line.type)).bytes, PText(std::string(line.field)).bytes,
                            stream, line.size, line.offset);
    }
}

void GenerateDataDescription() {
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(reinterpret_cast<const unsigned char*>("\x19" "Description des donn\x8E" "es :"),
                            reinterpret_cast<const unsigned char*>("\x12VUV Struct Def.txt"), nullptr, kTextCreator,
                            &file, &replacing))
        return;
    WriteDataDescriptionFile(file);
}

void WriteDataDescriptionFile(const FSSpec& file) {
    CPFileStream stream(file);
    stream.Create(kTextCreator, kTextType, true);
    stream.Open(kCPReadWriteAccess);
    CPTabCrStream fields(stream, true);
    WriteDataDescription(fields);
    stream.Close();
}
