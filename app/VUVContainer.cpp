#include "app/VUVContainer.h"
#include "account/VUVDocumentHooks.h"
#include "app/VUVContainerWindows.h"
#include "app/VUVWebSite.h"

#include <algorithm>

VUVContainer* gContainer = nullptr;

void VUVContainer::AddWindow(CPWindow* window) {
    if (window && std::find(mWindows.begin(), mWindows.end(), window) == mWindows.end()) mWindows.push_back(window);
}

void VUVContainer::RemoveWindow(CPWindow* window) {
    mWindows.erase(std::remove(mWindows.begin(), mWindows.end(), window), mWindows.end());
}

void VUVContainer::WindowToFront(CPWindow* window) {
    const auto it = std::find(mWindows.begin(), mWindows.end(), window);
    if (it == mWindows.end()) return;
    mWindows.erase(it);
    mWindows.push_back(window);
}

void VUVContainer::AddMainWindow(CPWindowOwner* window) {
    if (window && std::find(mMainWindows.begin(), mMainWindows.end(), window) == mMainWindows.end())
        mMainWindows.push_back(window);
}

void VUVContainer::RemoveMainWindow(CPWindowOwner* window) {
    mMainWindows.erase(std::remove(mMainWindows.begin(), mMainWindows.end(), window), mMainWindows.end());
}

VUVContainer::CommandRouting::CommandRouting(VUVContainer& container, uint32_t command)
    : mContainer(container), mOuter(container.mRouting), mCommand(command) {
    container.mRouting = this;
}

VUVContainer::CommandRouting::~CommandRouting() { mContainer.mRouting = mOuter; }

bool VUVContainer::HandOnCommand(uint32_t command) {
    if (mRouting && mRouting->mCommand == command) {
        if (mRouting->mReached) return false;
        mRouting->mReached = true;
    }
    return DoCommand(command);
}

bool VUVContainer::HasVisibleWindows() {
    const auto visible = gDocumentHooks.container.windowIsVisible;
    return visible && std::any_of(mWindows.begin(), mWindows.end(), visible);
}

bool VUVContainer::GetVUVWebSiteInfo(const unsigned char* urlTemplate, const unsigned char* name1,
                                     unsigned char* value1, const unsigned char* name2, unsigned char* value2,
                                     const unsigned char* extra1, const unsigned char* extra2) {
    return VUVRequestWebSiteInfo(urlTemplate, name1, value1, name2, value2, extra1, extra2);
}
