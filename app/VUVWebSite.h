// The maker's web site as the program asks it for information: a query address on
// the site, filled with the product, version, platform and language and the caller's
// values, answered by lines of a name, a tab and a value.
#pragma once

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
