#include "app/VUVContainer.h"
#include "app/VUVWebSite.h"

VUVContainer* gContainer = nullptr;

bool VUVContainer::GetVUVWebSiteInfo(const unsigned char* urlTemplate, const unsigned char* name1,
                                     unsigned char* value1, const unsigned char* name2, unsigned char* value2,
                                     const unsigned char* extra1, const unsigned char* extra2) {
    return VUVRequestWebSiteInfo(urlTemplate, name1, value1, name2, value2, extra1, extra2);
}
