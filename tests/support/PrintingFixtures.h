// Printing tests: a printable of a few pages (a title, a frame round the printable
// area, a quarter arc on the first page), the PDF tools that read what was printed,
// and fake CUPS commands first on PATH that record how they were called.
#pragma once

#include "core/CPException.h"
#include "graphics/CPPrintable.h"
#include "platform/gfx/PlatformImage.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

class SamplePrintable : public CPPrintable {
public:
    SamplePrintable(short across, short down, bool acrossFirst = false)
        : fAcross(across), fDown(down), fAcrossFirst(acrossFirst) {}
    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override {
        paginatedFor = r;
        *across = fAcross;
        *down = fDown;
        *acrossFirst = fAcrossFirst;
    }
    void PrintContents(CPPrintDoc&, CPPrintPage& page, CPGraphicEnv* env, Rect r) override {
        pages.push_back({page.GetPageNbr(), page.GetHPageNbr(), page.GetVPageNbr()});
        if (failOnPage == page.GetPageNbr()) throw CPException(failCode);
        if (!env) return;
        env->ClearDrawingMode();
        env->FrameRect(r);
        unsigned char title[64];
        const std::string text = "Relev\x8E page " + std::to_string(page.GetPageNbr());
        title[0] = uint8_t(text.size());
        std::copy(text.begin(), text.end(), title + 1);
        env->SetTextSize(18);
        env->MoveTo(short(r.left + 20), short(r.top + 40));
        env->DrawString(title);
        if (page.GetPageNbr() == 1) {
            env->SetForeColor(RGBColor{0x2222, 0x4444, 0xCCCC});
            env->PaintArc(kArc, 0, 90);
            env->SetForeColor(kCPBlackColor);
        }
    }
    // A quarter from twelve to three o'clock.
    static constexpr Rect kArc{200, 200, 400, 400};
    struct Printed {
        short page, column, row;
        bool operator==(const Printed&) const = default;
    };
    std::vector<Printed> pages;
    Rect paginatedFor{};
    short failOnPage = 0;
    short failCode = 0;

private:
    short fAcross, fDown;
    bool fAcrossFirst;
};

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// pdfinfo's answer, and one page rendered by pdftoppm at dpi.
inline std::string PdfInfo(const std::string& pdf) {
    return RunCommand("pdfinfo '" + pdf + "' 2>&1");
}
// The page count pdfinfo reads; -1 when it reads no PDF.
inline int PdfPageCount(const std::string& pdf) {
    const std::string info = PdfInfo(pdf);
    const size_t at = info.find("\nPages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 7);
}
inline std::string PdfText(const std::string& pdf, int page) {
    return RunCommand("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf +
                      "' -");
}
inline std::optional<PlatformImage> PdfPage(const std::string& pdf, int page, int dpi,
                                            const std::string& prefix) {
    RunCommand("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile -f " + std::to_string(page) +
               " -l " + std::to_string(page) + " '" + pdf + "' '" + prefix + "'");
    return PlatformImage::ReadFile(prefix + ".png");
}

// lpstat and lp in a folder put first on PATH for the life of the object: lpstat lists
// the printers given, lp writes its arguments one a line and keeps a copy of the file
// it was given (its last argument), then exits with lpStatus.
class FakeCups {
public:
    FakeCups(const std::vector<std::string>& printers, const std::string& defaultPrinter, int lpStatus = 0) {
        std::string list;
        for (const std::string& p : printers)
            list += p + " accepting requests since Sun 13 Dec 2026 10:00:00 CET\n";
        Script("lpstat",
               "if [ \"$1\" = -a ]; then printf '%s' '" + list + "'; exit 0; fi\n" +
                   (defaultPrinter.empty() ? "echo 'no system default destination'\n"
                                           : "echo 'system default destination: " + defaultPrinter + "'\n"));
        Script("lp", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + folder.Path("lp-args") +
                         "'; last=\"$a\"; done\ncp \"$last\" '" + folder.Path("lp-copy.pdf") +
                         "'\necho 'request id is Bureau-1 (1 file(s))'\nexit " + std::to_string(lpStatus) +
                         "\n");
        const char* path = std::getenv("PATH");
        fOldPath = path ? path : "";
        setenv("PATH", (folder.path + ":" + fOldPath).c_str(), 1);
    }
    ~FakeCups() { setenv("PATH", fOldPath.c_str(), 1); }
    std::vector<std::string> LpArguments() const {
        std::vector<std::string> out;
        std::ifstream in(folder.Path("lp-args"));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    TempFolder folder;

private:
    void Script(const std::string& name, const std::string& body) {
        folder.Write(name, "#!/bin/sh\n" + body);
        chmod(folder.Path(name).c_str(), 0755);
    }
    std::string fOldPath;
};
