#include "VUVCocoaApplication.h"

VUVCocoaApplication::VUVCocoaApplication(const std::string& applicationFolder)
    : VUV3Container(applicationFolder) {
    CPSetClipboard(&mClipboard);
}

VUVCocoaApplication::~VUVCocoaApplication() {
    CPSetClipboard(nullptr);
}

void VUVCocoaApplication::Startup() {
    IContainer();
    VUV3Container::Startup();
}
