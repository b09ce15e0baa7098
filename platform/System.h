// System information and the bits of desktop state that the windowing layer will
// drive later: whether the program is in front, the modifier keys held, the main
// screen, the alert sound, the system log, notification requests and font numbers.
// Until that layer exists the state is kept here and tests set it.
#pragma once

#include "platform/GrafPort.h"
#include "platform/MemoryHandle.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The platform version our layer provides, packed as binary-coded decimal (0x1050
// for 10.5.0): every behaviour the program keeps for systems of that level is the
// one that applies here. Tests may set another value; nullopt goes back.
uint16_t PlatformSystemVersion();
void PlatformSetSystemVersion(std::optional<uint16_t> version);

// The user's full name from the account database (UTF-8), empty when none is kept.
std::string PlatformUserFullName();
// The machine's model name as the firmware gives it (UTF-8), empty when unknown.
std::string PlatformMachineModel();

// size bytes from the system's random source, for keys; false when it cannot give them
// all.
bool PlatformRandomBytes(void* buffer, size_t size);

// Values describing the application (its version, its help book), set by the program
// at start-up; false when a key has no value.
bool PlatformGetBundleValue(const std::string& key, std::string& value);
void PlatformSetBundleValue(const std::string& key, std::optional<std::string> value);

// Whether this program is the front one (true until the windowing layer says otherwise).
bool PlatformApplicationIsFront();
void PlatformSetApplicationFront(bool front);

// The modifier keys held now: command 0x100, shift 0x200, caps lock 0x400,
// option 0x800, control 0x1000.
uint16_t PlatformGetModifierKeys();
void PlatformSetModifierKeys(uint16_t modifiers);

// The main screen's rectangle.
PlatformRect PlatformScreenBounds();
void PlatformSetScreenBounds(const PlatformRect& bounds);

// The alert sound; headless it is only counted.
void PlatformBeep();
uint32_t PlatformBeepCount();

// A line in the system log (syslog), text as it stands (UTF-8). Tests can catch the
// lines instead; an empty function goes back to syslog.
void PlatformLog(std::string_view utf8);
void PlatformSetLogSink(std::function<void(std::string_view)> sink);

// A notification request drawing the user's attention while the program is in the
// background: a mark on the application, a small icon, a sound and a message.
enum : int16_t { kPlatformNMType = 8, kNmTypErr = -299 };
struct PlatformNotification {
    int16_t qType = 0;                      // kPlatformNMType when filled
    int16_t mark = 0;                       // 1: the application is marked
    Handle icon = nullptr;                  // small icon (a resource: not owned)
    int16_t sound = 0;                      // -1: the system alert sound
    const unsigned char* message = nullptr; // length-prefixed, kept by the caller; null for none
    bool hasCompletion = false;
};
// kNmTypErr when the request is not filled; the request must live until removed.
int16_t PlatformNMInstall(PlatformNotification* request);
int16_t PlatformNMRemove(PlatformNotification* request);
// The request installed now, or null.
const PlatformNotification* PlatformNMInstalled();

// Font numbers by family name (case ignored): the classic families with their
// classic numbers, number 0 being the system font. 0 for an unknown name.
int16_t PlatformGetFNum(const unsigned char* name);
// Empty for an unknown number.
void PlatformGetFontName(int16_t number, unsigned char* name);
// The names of the installed families (Mac Roman), in alphabetical order.
std::vector<std::string> PlatformFontNames();
// A family the drawing layer brings: its number (from 1024 up), the same for a name known.
int16_t PlatformAddFontFamily(const unsigned char* name);
