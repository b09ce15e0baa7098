// The maker's web site as the program asks it for information: a query address on
// the site, filled with the product, version, platform and language and the caller's
// values, answered by lines of a name, a tab and a value.
#pragma once

#include "script/CPWebAccess.h"

#include <atomic>
#include <cstddef>
#include <string>

// The site's address, ending with "/": a setting (KAMBRIO_WEBSITE in the environment,
// else the maker's https address).
std::string VUVGetWebSiteHost();
void VUVSetWebSiteHost(const std::string& host);

// The address template of a query on "index.php": the query's name, then product,
// version, platform and language as ^1 to ^4, then each extra key with ^5, ^6…
std::string VUVWebSiteQuery(const char* query, std::initializer_list<const char*> extraKeys = {});

// The general request: the template's placeholders filled (product, version, "MAC",
// "FR", then extra1 and extra2 when given; every value URL-encoded), the address
// downloaded when the network and the host can be reached, and the values of the two
// asked names (either may be null) read from the answer. true when at least one of
// the asked names came back.
bool VUVRequestWebSiteInfo(const unsigned char* urlTemplate, const unsigned char* name1,
                           unsigned char* value1, const unsigned char* name2, unsigned char* value2,
                           const unsigned char* extra1, const unsigned char* extra2);

// One asked name of an answer and where its value goes (value unchanged when the name
// does not come back).
struct VUVWebSiteField {
    const unsigned char* name;
    unsigned char* value;
    bool found = false;
};
// An answer of the site read: lines of a name, a tab and a value ended by a carriage
// return, up to the first line that is not two fields; each asked name takes its value
// (the later one when a name comes twice).
void VUVReadWebSiteAnswer(const std::string& answer, VUVWebSiteField* fields, size_t count);

// The address of a request: the template's placeholders filled (product, version,
// "MAC", "FR", then extra1 and extra2 when given; every value URL-encoded). Empty when
// it is not one of the site's (https, or http to this computer alone).
std::string VUVWebSiteAddress(const unsigned char* urlTemplate, const unsigned char* extra1,
                              const unsigned char* extra2);

// The download of such an address: false, with the reason in answer.error, when the
// network or the host cannot be reached or no successful answer came. Touches nothing
// of the program's: it may run off the main thread, and the cancel flag ends it early.
bool VUVFetchWebSite(const std::string& address, CPHttpResult& answer,
                     const std::atomic<bool>* cancel = nullptr);

// The request itself: false, nothing read, when the network or the host cannot be
// reached, the address is not one of the site's (https, or http to this computer
// alone), or no successful answer came; else the asked names are read.
bool VUVRequestWebSite(const unsigned char* urlTemplate, const unsigned char* extra1,
                       const unsigned char* extra2, VUVWebSiteField* fields, size_t count);

// Whether an address the site gave may be used as a script address: https, on the
// site's own host, without user information. An answer can name no other server.
bool VUVIsWebSiteScriptAddress(const unsigned char* address);
