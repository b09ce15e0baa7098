// What the container asks of the maker's web site: the check for a newer version, and
// the script and phone-balances addresses, each kept for the rest of the run once
// known.
#include "app/VUVContainer.h"

#include "app/VUVGlobalPreferences.h"
#include "app/VUVWebSite.h"
#include "core/CPCharset.h"
#include "core/CPDates.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
#include "script/CPCurl.h"
#include "script/CPWebAccess.h"

#include <cstdint>
#include <iterator>

namespace {

constexpr uint32_t kSecondsPerDay = 24 * 60 * 60;

// A query's address template; an empty one when it cannot be held in 255 characters.
CPString Template(const char* query, std::initializer_list<const char*> keys = {}) {
    const std::string address = VUVWebSiteQuery(query, keys);
    return address.size() > 255 ? CPString() : CPString(address.c_str());
}

// Whether the automatic check is due: switched on, and today later than the last check
// plus the delay (compared by calendar day).
bool CheckIsDue(VUVGlobalPreferences& prefs) {
    if (!prefs.GetCheckForNewVersion()) return false;
    const int32_t delay = prefs.GetNewVersionCheckDelay();
    const uint32_t last = prefs.GetLastNewVersionCheckDate();
    const uint64_t next = uint64_t(last) + uint64_t(delay < 0 ? 0 : delay) * kSecondsPerDay;
    if (next > UINT32_MAX) return false;
    return CPCompareDates(CPGetDate(), uint32_t(next)) > 0;
}

} // namespace

bool VUVContainer::GetScriptURL(const unsigned char* urlTemplate, unsigned char* cache, unsigned char* url,
                                const unsigned char* key) {
    if (cache[0] == 0) {
        Str255 found = {};
        if (GetVUVWebSiteInfo(urlTemplate, CPString("URL"), found, nullptr, nullptr, key, nullptr) &&
            VUVIsWebSiteScriptAddress(found))
            CPStrCopy(found, cache);
    }
    if (cache[0] == 0) return false;
    CPStrCopy(cache, url);
    return true;
}

bool VUVContainer::GetScriptURL(const unsigned char* urlTemplate, unsigned char* urlCache, unsigned char* url,
                                unsigned char* postCache, unsigned char* post, const unsigned char* key) {
    if (urlCache[0] == 0) {
        Str255 found = {}, data = {};
        if (GetVUVWebSiteInfo(urlTemplate, CPString("URL"), found, CPString("POST"), data, key, nullptr) &&
            VUVIsWebSiteScriptAddress(found)) {
            CPStrCopy(found, urlCache);
            CPStrCopy(data, postCache);
        }
    }
    if (urlCache[0] == 0) return false;
    CPStrCopy(urlCache, url);
    CPStrCopy(postCache, post);
    return true;
}

bool VUVContainer::GetDevisesUpdateScriptURL(unsigned char* url) {
    return GetScriptURL(Template("devisesUpdateScript"), mDevisesUpdateScriptURL, url, nullptr);
}

bool VUVContainer::GetTitreUpdateScriptURL(unsigned char* url) {
    return GetScriptURL(Template("titreUpdateScript"), mTitreUpdateScriptURL, url, nullptr);
}

bool VUVContainer::GetTitreInfosScriptURL(unsigned char* url) {
    return GetScriptURL(Template("titreInfosScript"), mTitreInfosScriptURL, url, nullptr);
}

bool VUVContainer::GetiPhoneSoldesKEY(unsigned char* key) {
    return GetVUVWebSiteInfo(Template("iPhoneSoldesKEY"), CPString("KEY"), key, nullptr, nullptr, nullptr,
                             nullptr);
}

bool VUVContainer::GetiPhoneSoldesSENT(unsigned char* text) {
    return GetVUVWebSiteInfo(Template("iPhoneSoldesKEY"), CPString("ACK"), text, nullptr, nullptr, nullptr,
                             nullptr);
}

bool VUVContainer::GetiPhoneSoldesFTP(unsigned char* url, const unsigned char* key) {
    return GetScriptURL(Template("iPhoneSoldesFTP", {"key"}), mSoldesFTPURL, url, key);
}

bool VUVContainer::GetiPhoneSoldesHTTP(unsigned char* url, unsigned char* post, const unsigned char* key) {
    return GetScriptURL(Template("iPhoneSoldesHTTP", {"key"}), mSoldesHTTPURL, url, mSoldesHTTPPost, post, key);
}

bool VUVContainer::CheckApplicationVersion(bool userAsked) {
    // The automatic check needs the preferences that switch it and remember its date.
    if (!userAsked && (!gGlobalPrefs || !CheckIsDue(*gGlobalPrefs))) return false;
    if (mVersionCheck.Busy()) {
        mVersionCheckAsked = mVersionCheckAsked || userAsked;
        return true;
    }
    const std::string address = VUVWebSiteAddress(Template("checkUpdates"), nullptr, nullptr);
    if (address.empty()) return false;
    mVersionCheckAsked = userAsked;
    // The transfer library is loaded here, on the main thread: its start-up reads the
    // environment, which the main thread may be changing while the job runs.
    CPCurl();
    return mVersionCheck.Start([this, address](const std::atomic<bool>& cancel) -> std::function<void()> {
        CPHttpResult answer;
        const bool answered = VUVFetchWebSite(address, answer, &cancel);
        return [this, answered, answer = std::move(answer)] { ApplicationVersionAnswered(answered, answer); };
    });
}

void VUVContainer::CheckApplicationVersionSoon() {
    if (!mCheckAtStart) return;
    std::weak_ptr<bool> alive = mAlive;
    PlatformEventPump::Shared().PostFromThread([this, alive] {
        if (alive.lock()) CheckApplicationVersion(false);
    });
}

void VUVContainer::ApplicationVersionAnswered(bool answered, const CPHttpResult& answer) {
    const bool userAsked = mVersionCheckAsked;
    mVersionCheckAsked = false;
    if (!answered) {
        PlatformLog("update check: " + answer.error);
        return;
    }
    const CPString updateName("UPDATE"), messageName("MESSAGE"), downloadName("DOWNLOAD"), webName("WEB");
    Str255 update = {}, message = {}, download = {}, web = {};
    VUVWebSiteField fields[] = {
        {updateName, update}, {messageName, message}, {downloadName, download}, {webName, web}};
    VUVReadWebSiteAnswer(answer.body, fields, std::size(fields));
    CPHTMLToMac(message);

    if (CPEqualString(update, CPString("Y"), false)) {
        if (message[0] != 0 && CPConfirmDialog(message) && web[0] != 0) CPDisplayWebBrowser(web);
    } else if (userAsked && message[0] != 0) {
        CPAlertDialog(message);
    }
    if (gGlobalPrefs) gGlobalPrefs->SetLastNewVersionCheckDate(CPGetDate());
}
