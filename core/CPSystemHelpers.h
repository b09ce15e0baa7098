// Thin wrappers of platform services with the exact results their callers rely on:
// one-file resource calls, menu, font, text-state, modifier-key and window-position
// helpers, folder and volume helpers, system and application information, and the
// notification that draws the user's attention. None of them throws.
#pragma once

#include "platform/Files.h"
#include "platform/GrafPort.h"
#include "platform/MemoryHandle.h"
#include "platform/Menus.h"

// ---- resource files: each makes the file current, does one call in that file
// alone and makes the former file current again.

Handle Get1ResourceHandle(short file, uint32_t type, short id);
Handle Get1NthResourceHandle(short file, uint32_t type, short index); // from 1
Handle Get1NamedResourceHandle(short file, uint32_t type, const unsigned char* name);
// The resource error code; the name when the resource exists.
short Get1ResourceName(short file, uint32_t type, short id, unsigned char* name);
// The same along the chain of open resource files, the current file unchanged.
short GetResourceName(uint32_t type, short id, unsigned char* name);
short Remove1Resource(short file, Handle resource);
// The handle becomes the resource (the file owns it).
short Add1Resource(short file, Handle data, uint32_t type, short id, const unsigned char* name);
short Get1ResCount(short file, uint32_t type);
// An id the type does not use in that file, never 0.
short Get1NotNullUniqueID(short file, uint32_t type);

// ---- menus, fonts, drawing state, keys, windows

// The item a typed letter selects: first an item whose text holds the (upper-cased)
// letter anywhere, then one whose first letter is it.
bool CmdCharInMenu(unsigned char character, MenuHandle menu, short* item);
// The first item from firstItem on whose text is the given text, separators aside.
bool FindMenuItem(MenuHandle menu, short firstItem, const unsigned char* text, short* item);
bool GetFontNumber(const unsigned char* fontName, short* number);
void SetRGBColor(PlatformRGBColor* colour, uint16_t red, uint16_t green, uint16_t blue);
// Font number, size and style of the current port (set) or of a port (get).
void SetTextState(const PlatformTextState& state);
void GetTextState(PlatformGrafPort* port, PlatformTextState* state);
// Keeps a window's top-left point on the main screen; (-1, -1) means no position.
PlatformPoint* CPCheckWindowPos(PlatformPoint* point);
enum : uint16_t { kCPModifierKeysMask = 0x0100 | 0x0200 | 0x0800 | 0x1000 }; // 6912
uint16_t GetModifiers();
uint16_t CPGetKeyModifiers();

// ---- folders and volumes: the platform's error code, 0 on success

short FSpGetNthFolderItem(const FSSpec& folder, short n, FSSpec* item, bool* isFolder);
short FSpGetParentFSSpec(const FSSpec& item, FSSpec* folder);
short FSpGetFolderDirID(const FSSpec& folder, int32_t* dirID);
// The volume of an item, for GetVolInfos.
short FSpGetVolumeRefNum(const FSSpec& item, short* vRefNum);

struct VolumeInfos {
    unsigned char name[256]; // length-prefixed
    uint32_t totalSize;      // bytes; a volume of 4 GB or more reports 0xFFFFFFFF
    uint32_t creationDate;   // seconds since 1904
    uint16_t rootFileCount;  // files in the root folder (at most 65535)
    uint16_t attributes;     // bit 7 hardware lock, bit 15 software lock
};
short GetVolInfos(short volume, VolumeInfos* info);

// ---- system and application

// The system version packed in binary-coded decimal (0x1048 for 10.4.8); 0 when unknown.
int32_t CPGetSystemVersion();
// The same, 0x0604 when unknown.
int32_t GetSystemVersion();
// "10.4.8"; "0.0.0" when unknown.
void CPGetSystemVersion(unsigned char* text);
void CPGetSystemName(unsigned char* text);
// The application's "CFBundleVersion", or the empty text.
void CPGetApplicationVersion(unsigned char* text);
// What shows help books: installed by the application (gCoreHooks.helpViewer,
// core/CPCoreHooks.h, not owned); without one, no
// help is shown and the calls below answer false. Each call answers whether a page
// is shown; the book is the application's own when null or empty.
class CPHelpViewer {
public:
    virtual ~CPHelpViewer() = default;
    virtual bool ShowHelpPage(const unsigned char* book, int32_t page) = 0;
    virtual bool ShowHelpAnchor(const unsigned char* book, int32_t anchor) = 0;
    virtual bool ShowHelpKeyword(const unsigned char* book, const unsigned char* keyword) = 0;
};

// false when the application names no help book ("CFBundleHelpBookName"); else the
// book's first page (page 0) in the help viewer.
bool CPDisplayApplicationHelp();
// A help book (the application's own when null) at a page, an anchor or a keyword
// search of its index; false when no page matches or there is no help viewer.
bool CPDisplayApplicationHelp(const unsigned char* book, int32_t number);
bool CPDisplayApplicationHelpByID(const unsigned char* book, int32_t anchor);
bool CPDisplayApplicationHelpByKeyword(const unsigned char* book, const unsigned char* keyword);
// Starts the desktop's calculator: the first of the usual ones that is installed;
// false when none is.
bool CPLaunchCalculator();
void CPGetStationFactoryName(unsigned char* text);
void CPGetStationName(unsigned char* text); // always empty
void CPGetUserName(unsigned char* text);
bool CPApplicationIsInFront();
bool CPBringApplicationToFront();
void CPLog(const unsigned char* text);
void CPBeep();

// ---- notifications

// Only while the program is in the background: installs a request with the small
// icons of the icon family; answers whether a request is installed.
bool CPInstallNotification(short iconFamilyID);
bool CPInstallNotification(const unsigned char* message, short iconFamilyID);
// Removes an installed request; answers false.
bool CPRemoveNotification();
bool CPHasNotification();
