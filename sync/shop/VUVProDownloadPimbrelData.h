// The online shop's orders downloaded from its site and booked in the group: each order
// once, as an invoice of the group (with its payment when an invoice list is given) or
// as a sale operation with its splits in the payment account of its payment type.
#pragma once

#include "records/VUVUserSynchroPrefs.h"

#include <string>

class VUVUserPreferences;
class VUVUserFactures;

// Downloads the orders after prefs->pimbrelIndex and books them; pimbrelIndex moves past
// every order booked (never back). test: only checks that the site answers the address
// and key with a successful order list, touching nothing. false, after an alert, when
// anything failed; false without a word when the download is off. The caller stores
// the settings back whatever the result.
bool VUVProDownloadPimbrelData(VUVUserPreferences& group, VUVUserSiteMarchandPrefs* prefs,
                               VUVUserFactures* factures, bool test);

// The request's address for these settings: https (plain http only to this computer),
// the key encoded as a query value. Empty when no address can be formed.
std::string VUVPimbrelOrdersURL(const VUVUserSiteMarchandPrefs& prefs);

// How long the request may take, in seconds (tests shorten it).
void VUVSetPimbrelTimeout(long seconds);

// Gives the group's invoice list its download command (gBusinessHooks.shopDownload).
void VUVInstallShopDownload();
