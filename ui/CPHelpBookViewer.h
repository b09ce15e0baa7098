// Help books shown in a window of their own: a book is a folder of HTML pages with an
// index file, "index-aide.txt", whose lines name a page by number, an anchor by number
// or a keyword, each with the page (and place in it) to show:
//     page 0 index.html
//     anchor 3401 comptes.html#ouvrir
//     keyword releves.html#import relevé bancaire
// (for keywords the target comes first, the keyword is the rest of the line). Lines
// starting with '#' are comments. Keywords compare ignoring case and accents.
#pragma once

#include "core/CPSystemHelpers.h"
#include "platform/Files.h"

#include <functional>
#include <optional>
#include <string>

class CPPlateformWindowOwnerSupervisor;
class CPWebView;
class CPHelpWindowOwner;

constexpr const char* kCPHelpBookIndexName = "index-aide.txt";

class CPHelpBookViewer : public CPHelpViewer {
public:
    // Where a file of a book is (the application's own book when book is null or
    // empty); false when there is no such book.
    using FileFinder = std::function<bool(const unsigned char* book, const unsigned char* name, FSSpec* file)>;

    CPHelpBookViewer(CPPlateformWindowOwnerSupervisor& supervisor, FileFinder finder);
    ~CPHelpBookViewer() override;
    CPHelpBookViewer(const CPHelpBookViewer&) = delete;
    CPHelpBookViewer& operator=(const CPHelpBookViewer&) = delete;

    bool ShowHelpPage(const unsigned char* book, int32_t page) override;
    bool ShowHelpAnchor(const unsigned char* book, int32_t anchor) override;
    bool ShowHelpKeyword(const unsigned char* book, const unsigned char* keyword) override;

    // The address of the page a call would show, without showing it.
    std::optional<std::string> FindPage(const unsigned char* book, const std::string& kind,
                                        const unsigned char* key) const;
    // The help window's web view while the window is open, else null.
    CPWebView* GetWebView() const;

private:
    friend class CPHelpWindowOwner;
    bool Show(const std::optional<std::string>& url);

    CPPlateformWindowOwnerSupervisor& fSupervisor;
    FileFinder fFinder;
    CPHelpWindowOwner* fOwner = nullptr;  // deletes itself when its window closes
};
