#include "VUVCocoaApplication.h"

#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "ui/CPWebView.h"

#include <filesystem>

VUVCocoaApplication::VUVCocoaApplication(const std::string& applicationFolder)
    : VUV3Container(applicationFolder),
      mHelpViewer(*this, [this](const unsigned char* book, const unsigned char* name, FSSpec* file) {
          return FindHelpFile(book, name, file);
      }) {
    CPSetClipboard(&mClipboard);
    CPSetHelpViewer(&mHelpViewer);
}

VUVCocoaApplication::~VUVCocoaApplication() {
    CPSetHelpViewer(nullptr);
    CPWebView::SetCommandPageFolders({});
    CPSetClipboard(nullptr);
}

void VUVCocoaApplication::Startup() {
    IContainer();
    VUV3Container::Startup();
    // Call-back links run commands only from the program's own pages: those beside it
    // and those of its help.
    std::vector<std::string> folders{ApplicationFolder()};
    FSSpec help;
    if (GetHTMLFile(CPString("index.html"), &help)) folders.push_back(help.folder);
    CPWebView::SetCommandPageFolders(std::move(folders));
}

bool VUVCocoaApplication::FindHelpFile(const unsigned char* book, const unsigned char* name, FSSpec* file) {
    if (!book || book[0] == 0) return GetHTMLFile(name, file);
    const std::string bookName = PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(book + 1), book[0]));
    // A name, never a path out of the application's folder.
    if (bookName.find('/') != std::string::npos || bookName == "." || bookName == ".." || ApplicationFolder().empty())
        return false;
    std::string folder = ApplicationFolder() + "/" + bookName;
    std::error_code ec;
    if (std::filesystem::is_directory(folder + "/Contents/Resources/French.lproj", ec))
        folder += "/Contents/Resources/French.lproj";
    if (!std::filesystem::is_directory(folder, ec)) return false;
    return PlatformMakeSpec(folder, name, file) == 0;
}
