#include "platform/testkit/PlatformImageCompare.h"

#include "platform/gfx/PlatformImagePixels.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

bool Differs(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return true;
    return false;
}

// Differing pixels red over a faded grey copy of the golden, which keeps the picture
// recognisable around the differences.
PlatformImage DiffPicture(const PlatformImagePixels& golden, const std::vector<uint8_t>& mask) {
    const int w = golden.Width(), h = golden.Height();
    PlatformImage diff(w, h);
    PlatformImagePixels out(diff);
    for (int y = 0; y < h; ++y) {
        const uint32_t* gr = golden.Row(y);
        const uint8_t* mr = mask.data() + size_t(y) * w;
        uint32_t* dr = out.Row(y);
        for (int x = 0; x < w; ++x) {
            if (mr[x]) {
                dr[x] = 0xFFFF0000;
            } else {
                const int grey = (Channel(gr[x], 16) + Channel(gr[x], 8) + Channel(gr[x], 0)) / 3;
                const uint32_t v = uint32_t(192 + grey / 4);
                dr[x] = 0xFF000000 | (v << 16) | (v << 8) | v;
            }
        }
    }
    out.Changed();
    return diff;
}

}  // namespace

PlatformImage PlatformMaskImage(const PlatformImage& picture, const std::vector<PlatformImageMask>& masks) {
    if (masks.empty() || picture.IsNull()) return picture;
    PlatformImage masked = picture.Clone();
    for (const PlatformImageMask& m : masks) masked.FillRect(m.x, m.y, m.width, m.height, kPlatformImageMaskColour);
    return masked;
}

std::string PlatformImageCompareResult::Describe() const {
    if (!sameSize) return "sizes differ";
    return std::to_string(differing) + " pixels differ, largest group " + std::to_string(largestBlobWidth) + "x" +
           std::to_string(largestBlobHeight);
}

PlatformImageCompareResult PlatformCompareImages(const PlatformImage& shown, const PlatformImage& reference,
                                                 const PlatformImageCompareOptions& options) {
    const PlatformImage actual = PlatformMaskImage(shown, options.masks);
    const PlatformImage golden = PlatformMaskImage(reference, options.masks);
    PlatformImageCompareResult result;
    const int w = actual.Width(), h = actual.Height();
    result.sameSize = !actual.IsNull() && !golden.IsNull() && w == golden.Width() && h == golden.Height();
    if (!result.sameSize) return result;
    // Rows read in place: a run of goldens compares millions of pixels.
    const PlatformImagePixels a(actual), g(golden);
    std::vector<uint8_t> mask(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* ar = a.Row(y);
        const uint32_t* gr = g.Row(y);
        uint8_t* mr = mask.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            if (ar[x] != gr[x] && Differs(ar[x], gr[x], options.tolerance)) {
                mr[x] = 1;
                ++result.differing;
            }
    }
    // Groups of touching differing pixels (8-neighbourhood), by their bounding boxes.
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (mask[start] != 1) continue;
        int x0 = start % w, x1 = x0, y0 = start / w, y1 = y0;
        stack.push_back(start);
        mask[start] = 2;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const int n = ny * w + nx;
                    if (mask[n] == 1) {
                        mask[n] = 2;
                        stack.push_back(n);
                    }
                }
        }
        const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
        if (std::max(bw, bh) > std::max(result.largestBlobWidth, result.largestBlobHeight)) {
            result.largestBlobWidth = bw;
            result.largestBlobHeight = bh;
        }
    }
    const double limit = double(w) * h * options.percent / 100.0;
    result.matches = result.differing <= limit && result.largestBlobWidth <= options.maxBlob &&
                     result.largestBlobHeight <= options.maxBlob;
    if (!result.matches) result.diff = DiffPicture(g, mask);
    return result;
}

bool PlatformCheckGolden(const PlatformImage& shown, const std::string& goldenPath, const std::string& outPrefix,
                         const PlatformImageCompareOptions& options, std::string& message) {
    // Goldens are never written from here: updating leaves every picture in the output
    // folder, for a person to look at and copy over the golden by hand.
    const char* update = std::getenv("KAMBRIO_UPDATE_GOLDENS");
    const bool updating = update && std::string(update) == "1";
    auto golden = PlatformImage::ReadFile(goldenPath);
    auto writeOutputs = [&](const PlatformImageCompareResult* r) {
        if (!outPrefix.empty()) {
            std::filesystem::path prefix(outPrefix);
            if (prefix.has_parent_path()) std::filesystem::create_directories(prefix.parent_path());
        }
        // The picture written shows the masks painted, as it was compared.
        PlatformMaskImage(shown, options.masks).WritePng(outPrefix + "actual.png");
        if (r && !r->diff.IsNull()) r->diff.WritePng(outPrefix + "diff.png");
    };
    if (!golden) {
        writeOutputs(nullptr);
        message = "no golden at " + goldenPath + "; the picture is " + outPrefix + "actual.png: copy it there";
        return false;
    }
    const PlatformImageCompareResult r = PlatformCompareImages(shown, *golden, options);
    if (r.matches) {
        if (updating) writeOutputs(nullptr);
        return true;
    }
    writeOutputs(&r);
    message = goldenPath + ": " + r.Describe() + "; see " + outPrefix + "actual.png and " + outPrefix + "diff.png";
    return false;
}
