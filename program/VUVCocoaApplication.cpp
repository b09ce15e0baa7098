#include "VUVCocoaApplication.h"

void VUVCocoaApplication::Startup() {
    IContainer();
    VUV3Container::Startup();
}
