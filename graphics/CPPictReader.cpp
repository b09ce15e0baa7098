#include "graphics/CPPictReader.h"

#include "platform/System.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every read checks its bounds: a short or lying picture stops the reader.
struct Damaged {};

class Reader {
public:
    explicit Reader(std::string_view bytes) : fBytes(bytes) {}
    size_t Pos() const { return fPos; }
    size_t Left() const { return fBytes.size() - fPos; }
    void Skip(size_t n) {
        if (n > Left()) throw Damaged{};
        fPos += n;
    }
    uint8_t U8() {
        if (Left() < 1) throw Damaged{};
        return uint8_t(fBytes[fPos++]);
    }
    uint16_t U16() {
        const uint16_t hi = U8();
        return uint16_t(hi << 8 | U8());
    }
    int16_t S16() { return int16_t(U16()); }
    uint32_t U32() {
        const uint32_t hi = U16();
        return hi << 16 | U16();
    }
    std::string_view Bytes(size_t n) {
        if (n > Left()) throw Damaged{};
        const std::string_view out = fBytes.substr(fPos, n);
        fPos += n;
        return out;
    }

private:
    std::string_view fBytes;
    size_t fPos = 0;
};

struct Box {
    int top = 0, left = 0, bottom = 0, right = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

Box ReadBox(Reader& r) {
    Box b;
    b.top = r.S16();
    b.left = r.S16();
    b.bottom = r.S16();
    b.right = r.S16();
    return b;
}

uint32_t Opaque(int red, int green, int blue) {
    return 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

// PackBits: a count byte n, then n + 1 literal units, or one unit repeated 1 - n times.
std::vector<uint8_t> UnpackBits(std::string_view packed, size_t unit, size_t want) {
    std::vector<uint8_t> out;
    out.reserve(want);
    size_t i = 0;
    while (i < packed.size() && out.size() < want) {
        const int8_t n = int8_t(packed[i++]);
        if (n >= 0) {
            const size_t len = (size_t(n) + 1) * unit;
            if (len > packed.size() - i) throw Damaged{};
            out.insert(out.end(), packed.begin() + long(i), packed.begin() + long(i + len));
            i += len;
        } else if (n != -128) {
            if (unit > packed.size() - i) throw Damaged{};
            for (int k = 0; k < 1 - n; ++k) out.insert(out.end(), packed.begin() + long(i), packed.begin() + long(i + unit));
            i += unit;
        }
    }
    out.resize(want, 0);
    return out;
}

// One row of pixel data: plain below 8 bytes a row or when not packed, else PackBits
// with a byte count of one byte (rows up to 250 bytes) or two.
std::vector<uint8_t> ReadRow(Reader& r, size_t rowBytes, bool packed, size_t unit) {
    if (!packed || rowBytes < 8) {
        const std::string_view plain = r.Bytes(rowBytes);
        return std::vector<uint8_t>(plain.begin(), plain.end());
    }
    const size_t count = rowBytes > 250 ? r.U16() : r.U8();
    return UnpackBits(r.Bytes(count), unit, rowBytes);
}

class Picture {
public:
    explicit Picture(std::string_view bytes) : fReader(bytes) {}

    // Called with the reader already past the version opcode.
    std::optional<PlatformImage> Opcodes() {
        fImage = PlatformImage(fFrame.Width(), fFrame.Height());
        fImage.Fill(0xFFFFFFFF);
        while (true) {
            if (fVersion == 2 && fReader.Pos() % 2) fReader.Skip(1);
            const uint16_t op = fVersion == 2 ? fReader.U16() : fReader.U8();
            if (op == 0x00FF) break;
            if (!Opcode(op)) break;
        }
        return fImage;
    }

    Reader fReader;
    Box fFrame;
    int fVersion = 0;

private:
    void SkipLogged(uint16_t op, size_t n) {
        char line[64];
        std::snprintf(line, sizeof line, "PICT: opcode 0x%04X skipped", unsigned(op));
        PlatformLog(line);
        fReader.Skip(n);
    }

    // False ends the picture: an opcode of unknown length.
    bool Opcode(uint16_t op) {
        const bool v2 = fVersion == 2;
        switch (op) {
            case 0x0000: case 0x001C: case 0x001E: return true;
            case 0x0011: fReader.Skip(v2 ? 2 : 1); return true;
            case 0x0C00: fReader.Skip(24); return true;
            case 0x0001: { // clip region
                const uint16_t size = fReader.U16();
                if (size < 2) throw Damaged{};
                fReader.Skip(size - 2);
                return true;
            }
            case 0x00A0: fReader.Skip(2); return true;
            case 0x00A1: {
                fReader.Skip(2);
                fReader.Skip(fReader.U16());
                return true;
            }
            case 0x0090: case 0x0091: case 0x0098: case 0x0099: Bits(op, false); return true;
            case 0x009A: case 0x009B: Bits(op, true); return true;
            default: break;
        }
        const int fixed = FixedLength(op);
        if (fixed >= 0) {
            SkipLogged(op, size_t(fixed));
            return true;
        }
        if ((op >= 0x0024 && op <= 0x0027) || (op >= 0x002C && op <= 0x002F) || (op >= 0x0092 && op <= 0x0097) ||
            (op >= 0x009C && op <= 0x009F) || (op >= 0x00A2 && op <= 0x00AF)) {
            SkipLogged(op, fReader.U16());
            return true;
        }
        if ((op >= 0x0070 && op <= 0x0077) || (op >= 0x0080 && op <= 0x0087)) {
            const uint16_t size = fReader.U16(); // polygon or region, its size word included
            if (size < 2) throw Damaged{};
            SkipLogged(op, size - 2);
            return true;
        }
        if (op == 0x0028 || op == 0x0029 || op == 0x002A || op == 0x002B) {
            fReader.Skip(op == 0x0028 ? 4 : op == 0x002B ? 2 : 1);
            SkipLogged(op, fReader.U8());
            return true;
        }
        if (v2 && ((op >= 0x00D0 && op <= 0x00FE) || op >= 0x8100)) {
            SkipLogged(op, fReader.U32());
            return true;
        }
        if (v2 && op >= 0x0100 && op <= 0x7FFF) {
            SkipLogged(op, size_t(op >> 8) * 2);
            return true;
        }
        char line[64];
        std::snprintf(line, sizeof line, "PICT: opcode 0x%04X of unknown length ends the picture", unsigned(op));
        PlatformLog(line);
        return false;
    }

    // Lengths of the opcodes that carry fixed data; -1 for the others.
    int FixedLength(uint16_t op) const {
        if (op >= 0x0030 && op <= 0x0037) return 8;
        if (op >= 0x0038 && op <= 0x003F) return 0;
        if (op >= 0x0040 && op <= 0x0047) return 8;
        if (op >= 0x0048 && op <= 0x004F) return 0;
        if (op >= 0x0050 && op <= 0x0057) return 8;
        if (op >= 0x0058 && op <= 0x005F) return 0;
        if (op >= 0x0060 && op <= 0x0067) return 12;
        if (op >= 0x0068 && op <= 0x006F) return 4;
        if (op >= 0x0078 && op <= 0x007F) return 0;
        if (op >= 0x0088 && op <= 0x008F) return 0;
        if (op >= 0x00B0 && op <= 0x00CF) return 0;
        if (op >= 0x8000 && op <= 0x80FF) return 0;
        switch (op) {
            case 0x02: case 0x09: case 0x0A: case 0x10: return 8;
            case 0x03: case 0x05: case 0x08: case 0x0D: case 0x15: case 0x16: case 0x23: return 2;
            case 0x04: return 1;
            case 0x06: case 0x07: case 0x0B: case 0x0C: case 0x0E: case 0x0F: case 0x21: return 4;
            case 0x17: case 0x18: case 0x19: return 0;
            case 0x1A: case 0x1B: case 0x1D: case 0x1F: case 0x22: return 6;
            case 0x20: return 8;
            default: return -1;
        }
    }

    // Bitmaps, indexed pixel maps and direct pixels, drawn from their source rectangle
    // into their destination rectangle in the frame.
    void Bits(uint16_t op, bool direct) {
        if (direct) fReader.Skip(4); // the base address field
        const uint16_t rowField = fReader.U16();
        const bool pixMap = direct || (rowField & 0x8000);
        const size_t rowBytes = rowField & 0x3FFF;
        const Box bounds = ReadBox(fReader);
        int pixelSize = 1, packType = 0, cmpCount = 1;
        std::vector<uint32_t> colors = {0xFFFFFFFF, 0xFF000000};
        if (pixMap) {
            fReader.Skip(2); // pmVersion
            packType = fReader.U16();
            fReader.Skip(4 + 4 + 4 + 2); // packSize, hRes, vRes, pixelType
            pixelSize = fReader.U16();
            cmpCount = fReader.U16();
            fReader.Skip(2 + 4 + 4 + 4); // cmpSize, planeBytes, pmTable, pmReserved
            if (!direct) {
                fReader.Skip(4); // ctSeed
                const uint16_t flags = fReader.U16();
                const int count = fReader.S16() + 1;
                if (count < 0 || count > 256) throw Damaged{};
                colors.assign(256, 0xFF000000);
                for (int k = 0; k < count; ++k) {
                    const uint16_t value = fReader.U16();
                    const int red = fReader.U16() >> 8, green = fReader.U16() >> 8, blue = fReader.U16() >> 8;
                    const size_t slot = (flags & 0x8000) ? size_t(k) : size_t(value & 0xFF);
                    colors[slot] = Opaque(red, green, blue);
                }
            }
        }
        const Box src = ReadBox(fReader);
        const Box dst = ReadBox(fReader);
        fReader.Skip(2); // transfer mode
        if (op == 0x0091 || op == 0x0099 || op == 0x009B) {
            const uint16_t size = fReader.U16();
            if (size < 2) throw Damaged{};
            fReader.Skip(size - 2);
        }
        const int width = bounds.Width(), height = bounds.Height();
        if (width <= 0 || height <= 0 || width > kCPMaxPictSide || height > kCPMaxPictSide) throw Damaged{};
        if (direct ? (pixelSize != 16 && pixelSize != 32)
                   : (pixelSize != 1 && pixelSize != 2 && pixelSize != 4 && pixelSize != 8))
            throw Damaged{};
        // Direct pixels: 1 plain, 2 three bytes a pixel, 3 PackBits by 16-bit units, 4
        // PackBits by component planes; 0 is the default of the pixel size.
        if (direct && packType == 0) packType = pixelSize == 16 ? 3 : 4;
        if (direct && rowBytes < 8) packType = 1;
        if (direct && ((pixelSize == 16 && packType != 1 && packType != 3) ||
                       (pixelSize == 32 && (packType < 1 || packType == 3 || packType > 4))))
            throw Damaged{};
        if (direct && packType == 4 && cmpCount != 3 && cmpCount != 4) throw Damaged{};
        size_t need = (size_t(width) * size_t(pixelSize) + 7) / 8;
        if (direct && packType == 2) need = size_t(width) * 3;
        if (direct && packType == 4) need = size_t(width) * size_t(cmpCount);
        if (!(direct && (packType == 2 || packType == 4)) && rowBytes < need) throw Damaged{};
        const bool packed = (op == 0x0098 || op == 0x0099) && packType != 1;

        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            std::vector<uint8_t> row;
            if (direct && packType == 2) {
                const std::string_view plain = fReader.Bytes(need);
                row.assign(plain.begin(), plain.end());
            } else if (direct && packType == 4) {
                const size_t count = rowBytes > 250 ? fReader.U16() : fReader.U8();
                row = UnpackBits(fReader.Bytes(count), 1, need);
            } else if (direct) {
                row = ReadRow(fReader, rowBytes, packType == 3, 2);
            } else {
                row = ReadRow(fReader, rowBytes, packed, 1);
            }
            uint32_t* out = &pixels[size_t(y) * size_t(width)];
            for (int x = 0; x < width; ++x)
                out[x] = PixelOf(row, x, width, direct, pixelSize, packType, cmpCount, colors);
        }
        Place(pixels, bounds, src, dst);
    }

    static uint32_t PixelOf(const std::vector<uint8_t>& row, int x, int width, bool direct, int pixelSize,
                            int packType, int cmpCount, const std::vector<uint32_t>& colors) {
        if (!direct) {
            const size_t bit = size_t(x) * size_t(pixelSize);
            const uint8_t byte = row[bit / 8];
            const int shift = 8 - pixelSize - int(bit % 8);
            const uint32_t index = (byte >> shift) & ((1u << pixelSize) - 1);
            if (pixelSize == 1) return index ? 0xFF000000 : 0xFFFFFFFF;
            return colors[index];
        }
        if (pixelSize == 16) {
            const uint16_t v = uint16_t(row[size_t(x) * 2] << 8 | row[size_t(x) * 2 + 1]);
            const auto five = [](int c) { return (c << 3) | (c >> 2); };
            return Opaque(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
        }
        if (packType == 2) {
            const size_t at = size_t(x) * 3;
            return Opaque(row[at], row[at + 1], row[at + 2]);
        }
        if (packType == 4) {
            // Planar: the alpha plane (when there are four components) comes first.
            const size_t skip = cmpCount == 4 ? size_t(width) : 0;
            return Opaque(row[skip + size_t(x)], row[skip + size_t(width) + size_t(x)],
                          row[skip + 2 * size_t(width) + size_t(x)]);
        }
        const size_t at = size_t(x) * 4;
        return Opaque(row[at + 1], row[at + 2], row[at + 3]);
    }

    // Scales the source rectangle of the pixels (in bounds' coordinates) onto the
    // destination rectangle of the frame, nearest pixel.
    void Place(const std::vector<uint32_t>& pixels, const Box& bounds, const Box& src, const Box& dst) {
        if (src.Width() <= 0 || src.Height() <= 0 || dst.Width() <= 0 || dst.Height() <= 0) return;
        const int x0 = std::max(dst.left, fFrame.left), x1 = std::min(dst.right, fFrame.right);
        const int y0 = std::max(dst.top, fFrame.top), y1 = std::min(dst.bottom, fFrame.bottom);
        for (int y = y0; y < y1; ++y) {
            const int sy = src.top + int((int64_t(y - dst.top) * src.Height()) / dst.Height()) - bounds.top;
            if (sy < 0 || sy >= bounds.Height()) continue;
            for (int x = x0; x < x1; ++x) {
                const int sx = src.left + int((int64_t(x - dst.left) * src.Width()) / dst.Width()) - bounds.left;
                if (sx < 0 || sx >= bounds.Width()) continue;
                fImage.SetPixel(x - fFrame.left, y - fFrame.top, pixels[size_t(sy) * size_t(bounds.Width()) + size_t(sx)]);
            }
        }
    }

    PlatformImage fImage;
};

// Where the picture starts: after a file's 512-byte header, or at once (a picture
// kept in memory); version 1 or 2 by its version opcode.
std::optional<PlatformImage> ReadAt(std::string_view bytes, size_t start) {
    if (bytes.size() < start + 12) return std::nullopt;
    Picture picture(bytes.substr(start));
    try {
        picture.fReader.U16();
        picture.fFrame = ReadBox(picture.fReader);
        const uint16_t first = picture.fReader.U16();
        if (first == 0x1101) {
            picture.fVersion = 1;
        } else if (first == 0x0011 && picture.fReader.U16() == 0x02FF) {
            picture.fVersion = 2;
        } else {
            return std::nullopt;
        }
    } catch (const Damaged&) {
        return std::nullopt;
    }
    const Box& f = picture.fFrame;
    if (f.Width() <= 0 || f.Height() <= 0 || f.Width() > kCPMaxPictSide || f.Height() > kCPMaxPictSide) {
        PlatformLog("PICT: picture frame empty or too large, not drawn");
        return std::nullopt;
    }
    try {
        return picture.Opcodes();
    } catch (const Damaged&) {
        PlatformLog("PICT: picture damaged, not drawn");
        return std::nullopt;
    }
}

} // namespace

std::optional<PlatformImage> CPReadPict(std::string_view bytes) {
    if (auto image = ReadAt(bytes, 512)) return image;
    return ReadAt(bytes, 0);
}

std::optional<PlatformImage> CPReadPictFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return CPReadPict(all.str());
}

namespace {

void Put16(std::string& out, int value) {
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}
void Put32(std::string& out, uint32_t value) {
    Put16(out, int(value >> 16));
    Put16(out, int(value & 0xFFFF));
}
void PutBox(std::string& out, int top, int left, int bottom, int right) {
    Put16(out, top);
    Put16(out, left);
    Put16(out, bottom);
    Put16(out, right);
}

// Over white, as a picture has no transparency: premultiplied pixels need only the
// white that the missing coverage lets through.
uint8_t OverWhite(uint32_t argb, int shift) {
    const uint32_t alpha = argb >> 24, c = (argb >> shift) & 0xFF;
    return uint8_t(std::min<uint32_t>(255, c + (255 - alpha)));
}

} // namespace

std::string CPWritePict(const PlatformImage& image) {
    if (image.IsNull()) return {};
    const int width = image.Width(), height = image.Height();
    if (width <= 0 || height <= 0 || width > kCPMaxPictSide || height > kCPMaxPictSide) return {};
    std::string out;
    Put16(out, 0); // the size, set at the end
    PutBox(out, 0, 0, height, width);
    Put16(out, 0x0011);
    Put16(out, 0x02FF);
    Put16(out, 0x0C00); // extended header: 72 dpi, the frame
    Put16(out, -2);
    Put16(out, 0);
    Put32(out, 0x00480000);
    Put32(out, 0x00480000);
    PutBox(out, 0, 0, height, width);
    Put32(out, 0);
    // A row's bytes must fit 14 bits: wide images go in bands of columns.
    constexpr int kBand = 2048;
    for (int left = 0; left < width; left += kBand) {
        const int right = std::min(width, left + kBand), w = right - left;
        Put16(out, 0x009A);
        Put32(out, 0x000000FF); // base address of direct pixels
        Put16(out, 0x8000 | (w * 4));
        PutBox(out, 0, left, height, right);
        Put16(out, 0);      // pmVersion
        Put16(out, 1);      // packType: plain
        Put32(out, 0);      // packSize
        Put32(out, 0x00480000);
        Put32(out, 0x00480000);
        Put16(out, 16);     // pixelType: direct
        Put16(out, 32);     // pixelSize
        Put16(out, 3);      // cmpCount
        Put16(out, 8);      // cmpSize
        Put32(out, 0);      // planeBytes
        Put32(out, 0);      // pmTable
        Put32(out, 0);      // pmReserved
        PutBox(out, 0, left, height, right);
        PutBox(out, 0, left, height, right);
        Put16(out, 0); // srcCopy
        for (int y = 0; y < height; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = image.Pixel(x, y);
                out += char(0);
                out += char(OverWhite(p, 16));
                out += char(OverWhite(p, 8));
                out += char(OverWhite(p, 0));
            }
        if (out.size() % 2) out += char(0);
    }
    Put16(out, 0x00FF);
    // The size field keeps its low 16 bits, as pictures larger than that do.
    out[0] = char((out.size() >> 8) & 0xFF);
    out[1] = char(out.size() & 0xFF);
    return out;
}
