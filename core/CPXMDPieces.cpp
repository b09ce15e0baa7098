#include "core/CPXMDPieces.h"

#include "core/CPCharset.h"
#include "core/CPStream.h"
#include "core/CPString.h"

#include <string_view>

namespace {

constexpr size_t kPieceLimit = 199;
constexpr size_t kPieceRoom = 255;

bool StartsEscape(std::string_view text) {
    for (std::string_view e : {"<CR>", "<LF>", "<TAB>", "<LT>"})
        if (text.substr(0, e.size()) == e) return true;
    return false;
}

} // namespace

std::vector<std::string> CPXMD_CutText(const char* data, size_t size) {
    std::vector<std::string> pieces;
    if (size == 0) return pieces;
    const std::string_view text(data, size);
    std::string piece;
    for (size_t i = 0; i < size; ++i) {
        if (piece.size() > kPieceLimit) {
            pieces.push_back(piece);
            piece.clear();
        }
        switch (text[i]) {
        case '\r':
            piece += "<CR>";
            break;
        case '\n':
            piece += "<LF>";
            break;
        case '\t':
            piece += "<TAB>";
            break;
        case '<':
            piece += StartsEscape(text.substr(i)) ? "<LT>" : "<";
            break;
        default:
            if (piece.size() < kPieceRoom) piece += text[i];
            break;
        }
    }
    pieces.push_back(piece);
    return pieces;
}

void CPXMD_ExportPieces(CPStream& stream, int16_t* depth, const unsigned char* listName,
                        const std::vector<std::string>& pieces, CPPlatform platform) {
    const CPString tag("TEXT");
    CPXMD_ExportList(stream, depth, listName, int32_t(pieces.size()), platform);
    for (const std::string& piece : pieces) {
        CPXMD_ExportTag(stream, *depth, tag, platform);
        std::string bytes = piece;
        if (platform == kCPWindowsPlatform)
            for (char& c : bytes)
                c = char(CPMacToWin(uint8_t(c)));
        if (!bytes.empty()) stream.WriteData(bytes.data(), int32_t(bytes.size()));
        CPXMD_ExportUnTag(stream, *depth, tag, platform);
    }
    CPXMD_ExportUnList(stream, depth, listName, platform);
}
