#include "core/CPSystemHelpers.h"

#include "core/CPCoreHooks.h"
#include "core/CPString.h"
#include "platform/Desktop.h"
#include "platform/MacRoman.h"
#include "platform/ResourceFile.h"
#include "platform/System.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Makes a resource file current for one call.
class UseFile {
public:
    explicit UseFile(short file) : mSaved(PlatformCurResFile()) { PlatformUseResFile(file); }
    ~UseFile() { PlatformUseResFile(mSaved); }
    UseFile(const UseFile&) = delete;
    UseFile& operator=(const UseFile&) = delete;

private:
    short mSaved;
};

void SetText(unsigned char* out, std::string_view text) {
    const size_t n = std::min<size_t>(255, text.size());
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text.data(), n);
}

// UTF-8 from the system into Mac Roman, characters it lacks as '?'.
void SetSystemText(unsigned char* out, const std::string& utf8) {
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    SetText(out, mac);
}

unsigned char UpperASCII(unsigned char c) {
    return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c;
}

PlatformNotification sRequest;
bool sNotificationInstalled = false;
unsigned char sMessage[256];

} // namespace

// ---------------------------------------------------------------- resource files

Handle Get1ResourceHandle(short file, uint32_t type, short id) {
    UseFile use(file);
    return PlatformGet1Resource(type, id);
}

Handle Get1NthResourceHandle(short file, uint32_t type, short index) {
    UseFile use(file);
    return PlatformGet1IndResource(type, index);
}

Handle Get1NamedResourceHandle(short file, uint32_t type, const unsigned char* name) {
    UseFile use(file);
    return PlatformGet1NamedResource(type, name);
}

short Get1ResourceName(short file, uint32_t type, short id, unsigned char* name) {
    UseFile use(file);
    PlatformGetResourceNameByID(type, id, true, name);
    return PlatformResError();
}

short GetResourceName(uint32_t type, short id, unsigned char* name) {
    PlatformGetResourceNameByID(type, id, false, name);
    return PlatformResError();
}

short Remove1Resource(short file, Handle resource) {
    UseFile use(file);
    PlatformRemoveResource(resource);
    return PlatformResError();
}

short Add1Resource(short file, Handle data, uint32_t type, short id, const unsigned char* name) {
    UseFile use(file);
    PlatformAddResource(data, type, id, name);
    return PlatformResError();
}

short Get1ResCount(short file, uint32_t type) {
    UseFile use(file);
    return PlatformCount1Resources(type);
}

short Get1NotNullUniqueID(short file, uint32_t type) {
    UseFile use(file);
    short id;
    do {
        id = PlatformUnique1ID(type);
    } while (id == 0 && PlatformResError() == kNoErr);
    return id;
}

// ---------------------------------------------------------------- menus, fonts, drawing state

bool CmdCharInMenu(unsigned char character, MenuHandle menu, short* item) {
    const unsigned char c = UpperASCII(character);
    const short count = PlatformCountMenuItems(menu);
    Str255 text;
    for (short i = 1; i <= count; ++i) {
        PlatformGetMenuItemText(menu, i, text);
        if (std::memchr(text + 1, c, text[0])) {
            *item = i;
            return true;
        }
    }
    for (short i = 1; i <= count; ++i) {
        PlatformGetMenuItemText(menu, i, text);
        if (text[0] > 0 && UpperASCII(text[1]) == c) {
            *item = i;
            return true;
        }
    }
    return false;
}

bool FindMenuItem(MenuHandle menu, short firstItem, const unsigned char* text, short* item) {
    const short count = PlatformCountMenuItems(menu);
    Str255 itemText;
    for (short i = std::max<short>(firstItem, 1); i <= count; ++i) {
        PlatformGetMenuItemText(menu, i, itemText);
        if (itemText[0] == 1 && itemText[1] == '-') continue;
        if (itemText[0] == text[0] && std::memcmp(itemText + 1, text + 1, text[0]) == 0) {
            *item = i;
            return true;
        }
    }
    return false;
}

bool GetFontNumber(const unsigned char* fontName, short* number) {
    const int16_t n = PlatformGetFNum(fontName);
    if (n == 0) {
        // 0 is also the answer for an unknown name: only the system font's name may give it.
        Str255 systemName;
        PlatformGetFontName(0, systemName);
        if (!CPEqualString(fontName, systemName, false)) return false;
    }
    *number = n;
    return true;
}

void SetRGBColor(PlatformRGBColor* colour, uint16_t red, uint16_t green, uint16_t blue) {
    colour->red = red;
    colour->green = green;
    colour->blue = blue;
}

void SetTextState(const PlatformTextState& state) {
    PlatformGetPort()->text = state;
}

void GetTextState(PlatformGrafPort* port, PlatformTextState* state) {
    *state = (port ? port : PlatformGetPort())->text;
}

PlatformPoint* CPCheckWindowPos(PlatformPoint* point) {
    if (point->h == -1 && point->v == -1) return point;
    const PlatformRect screen = PlatformScreenBounds();
    if (point->h > screen.right) point->h = int16_t(screen.right - 10);
    if (point->v < 44)
        point->v = 44;
    else if (point->v > screen.bottom)
        point->v = int16_t(screen.bottom - 10);
    return point;
}

uint16_t GetModifiers() {
    return PlatformGetModifierKeys() & kCPModifierKeysMask;
}

uint16_t CPGetKeyModifiers() {
    return PlatformGetModifierKeys() & kCPModifierKeysMask;
}

// ---------------------------------------------------------------- folders and volumes

short FSpGetNthFolderItem(const FSSpec& folder, short n, FSSpec* item, bool* isFolder) {
    return PlatformGetNthFolderItem(folder, n, item, isFolder);
}

short FSpGetParentFSSpec(const FSSpec& item, FSSpec* folder) {
    return PlatformGetParent(item, folder);
}

short FSpGetFolderDirID(const FSSpec& folder, int32_t* dirID) {
    return PlatformGetFolderDirID(folder, dirID);
}

short FSpGetVolumeRefNum(const FSSpec& item, short* vRefNum) {
    return PlatformGetVolumeRef(item, vRefNum);
}

short GetVolInfos(short volume, VolumeInfos* info) {
    PlatformVolumeInfo v;
    if (int16_t err = PlatformGetVolumeInfo(volume, &v)) return err;
    std::memcpy(info->name, v.name, sizeof info->name);
    // The stored field holds 32 bits; a larger volume says "at least this much".
    info->totalSize = uint32_t(std::min<uint64_t>(v.totalBytes, 0xFFFFFFFFu));
    info->creationDate = v.creationDate;
    info->rootFileCount = uint16_t(std::min<uint32_t>(v.rootFileCount, 0xFFFF));
    info->attributes = v.attributes;
    return kNoErr;
}

// ---------------------------------------------------------------- system and application

int32_t CPGetSystemVersion() {
    return PlatformSystemVersion();
}

int32_t GetSystemVersion() {
    const int32_t v = CPGetSystemVersion();
    return v ? v : 0x0604;
}

void CPGetSystemVersion(unsigned char* text) {
    const int32_t v = CPGetSystemVersion();
    std::string s;
    if ((v >> 12) & 15) s += char('0' + ((v >> 12) & 15));
    s += char('0' + ((v >> 8) & 15));
    s += '.';
    s += char('0' + ((v >> 4) & 15));
    s += '.';
    s += char('0' + (v & 15));
    SetText(text, s);
}

void CPGetSystemName(unsigned char* text) {
    SetText(text, CPGetSystemVersion() >= 0x1000 ? "Mac OS X" : "Mac OS");
}

void CPGetApplicationVersion(unsigned char* text) {
    std::string version;
    PlatformGetBundleValue("CFBundleVersion", version);
    SetSystemText(text, version);
}

bool CPDisplayApplicationHelp() {
    std::string book;
    if (!PlatformGetBundleValue("CFBundleHelpBookName", book) || book.empty()) return false;
    return gCoreHooks.helpViewer && gCoreHooks.helpViewer->ShowHelpPage(nullptr, 0);
}

bool CPDisplayApplicationHelp(const unsigned char* book, int32_t number) {
    return gCoreHooks.helpViewer && gCoreHooks.helpViewer->ShowHelpPage(book, number);
}
bool CPDisplayApplicationHelpByID(const unsigned char* book, int32_t anchor) {
    return gCoreHooks.helpViewer && gCoreHooks.helpViewer->ShowHelpAnchor(book, anchor);
}
bool CPDisplayApplicationHelpByKeyword(const unsigned char* book, const unsigned char* keyword) {
    return gCoreHooks.helpViewer && keyword && keyword[0] > 0 && gCoreHooks.helpViewer->ShowHelpKeyword(book, keyword);
}

void CPGetStationFactoryName(unsigned char* text) {
    SetSystemText(text, PlatformMachineModel());
}

void CPGetStationName(unsigned char* text) {
    text[0] = 0;
}

void CPGetUserName(unsigned char* text) {
    SetSystemText(text, PlatformUserFullName());
}

bool CPApplicationIsInFront() {
    return PlatformApplicationIsFront();
}

bool CPLaunchCalculator() {
    // GNOME's first, then those of the other desktops, the X one last.
    for (const char* program : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"})
        if (PlatformGetDesktop().RunProgram({program})) return true;
    return false;
}

bool CPBringApplicationToFront() {
    PlatformGetDesktop().SetFrontProcess(ProcessSerialNumber{0, kPlatformCurrentProcess});
    return PlatformApplicationIsFront();
}

void CPLog(const unsigned char* text) {
    if (text)
        PlatformLog(
            PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(text + 1), text[0])));
}

void CPBeep() {
    PlatformBeep();
}

// ---------------------------------------------------------------- notifications

bool CPInstallNotification(short iconFamilyID) {
    return CPInstallNotification(nullptr, iconFamilyID);
}

bool CPInstallNotification(const unsigned char* message, short iconFamilyID) {
    if (CPApplicationIsInFront()) return sNotificationInstalled;
    if (sNotificationInstalled) CPRemoveNotification();
    if (Handle icon = PlatformGetResource(CPFourCC("ics#"), iconFamilyID)) {
        sRequest.qType = kPlatformNMType;
        sRequest.mark = 1;
        sRequest.icon = icon;
        sRequest.sound = -1;
        if (message) {
            std::memcpy(sMessage, message, size_t(message[0]) + 1);
            sRequest.message = sMessage;
        } else {
            sRequest.message = nullptr;
        }
        sRequest.hasCompletion = false;
    }
    if (!sNotificationInstalled) sNotificationInstalled = PlatformNMInstall(&sRequest) == kNoErr;
    return sNotificationInstalled;
}

bool CPRemoveNotification() {
    if (sNotificationInstalled) {
        PlatformNMRemove(&sRequest);
        sNotificationInstalled = false;
    }
    return false;
}

bool CPHasNotification() {
    return sNotificationInstalled;
}
