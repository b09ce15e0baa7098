#include "mainwindow/VUVAboutBox.h"

#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "graphics/CPQuickDrawGraphicEnv.h"
#include "platform/gfx/PlatformImage.h"
#include "ui/CPDialog.h"

namespace {

enum : short {
    kAboutDialog = 999,
    kPictureItem = 3,
    kAboutList = 731,
    kTitleIndex = 1,
    kVersionIndex = 3,
    kUnknownVersionIndex = 5,
};
constexpr short kPictureSize = 96;

// The program's picture, and its version under it.
class AboutPicture : public CPDialogCustomItem {
public:
    using CPDialogCustomItem::CPDialogCustomItem;
    void Draw(CPGraphicEnv* env) override {
        if (!env) return;
        Rect r;
        GetRect(&r);
        const short left = short((r.left + r.right - kPictureSize) / 2);
        Rect picture{r.top, left, short(r.top + kPictureSize), short(left + kPictureSize)};
        ComponentInstanceRecord image{PlatformImage::Named("app.tiff")};
        env->DrawPicture(&image, picture);
        Str255 version = {};
        CPGetApplicationVersion(version);
        Str255 line = {};
        if (version[0]) {
            CPStrCopy(CPString(kAboutList, kVersionIndex), line);
            CPStrInsertVar(line, 1, version);
        } else {
            CPStrCopy(CPString(kAboutList, kUnknownVersionIndex), line);
        }
        env->SetTextStyle(0, 9, 0, 1);
        env->SetForeColor(kCPBlackColor);
        env->SizeOnWidthString(line, short(r.right - r.left), true, true);
        env->DrawCenterString(r.left, r.right, short(picture.bottom + 16), line);
    }
};

} // namespace

bool VUVShowAboutBox() {
    CPSplashDialog about(kAboutDialog, 0, CPUpdateFilter);
    if (!about.GetDialog()) return false;
    // The screen has no title bar; its name is for screen readers and window lists.
    about.SetTitle(CPString(kAboutList, kTitleIndex));
    AboutPicture picture(&about, kPictureItem);
    about.Process();
    return true;
}
