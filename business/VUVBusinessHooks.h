// What the business module asks of the modules above it on its floor. Every hook it
// reads is a member of this one registry; the installers of the window floors fill it
// at start-up (program/VUVInstallWindows.h).
#pragma once

class VUVUserFactures;
class VUVUserPreferences;
struct VUVUserSiteMarchandPrefs;

// The online shop's download into the invoice list. Without it the list's download
// command books nothing and answers false.
using VUVShopDownload = bool (*)(VUVUserPreferences& group, VUVUserSiteMarchandPrefs* prefs,
                                 VUVUserFactures* factures, bool test);

struct VUVBusinessHooks {
    // The online shop's download of the group's orders (sync/).
    VUVShopDownload shopDownload = nullptr;
};

inline VUVBusinessHooks gBusinessHooks;
