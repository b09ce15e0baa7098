#include "records/VUVQuotavia.h"

#include "core/CPOutsideApps.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kQuotaviaWaitReply = 3;
constexpr int32_t kQuotaviaReplyTicks = 120;

void CopyQuotaviaText(const unsigned char* from, unsigned char* to) {
    if (!from) return;
    to[0] = std::min(from[0], kVUVQuotaviaTextMax);
    std::memcpy(to + 1, from + 1, to[0]);
}

} // namespace

VUVQuotaviaMarche::VUVQuotaviaMarche(const unsigned char* c, const unsigned char* n) {
    CopyQuotaviaText(c, code);
    CopyQuotaviaText(n, name);
}

VUVQuotaviaValeur::VUVQuotaviaValeur(const unsigned char* c, const unsigned char* n) {
    CopyQuotaviaText(c, code);
    CopyQuotaviaText(n, name);
}

// No quotes application runs on this system: the operations answer false at once,
// before any event is made.
bool VUVQuotaviaIsPresent() {
    return false;
}

bool VUVQuotaviaGetMarches(CPArray_T<VUVQuotaviaMarche>&) {
    return false;
}

bool VUVQuotaviaGetValeurs(const VUVQuotaviaMarche&, CPArray_T<VUVQuotaviaValeur>&) {
    return false;
}

bool VUVQuotaviaGetCotation(const VUVQuotaviaValeur&, unsigned long, bool, VUVQuotaviaCotation*) {
    return false;
}

bool VUVQuotaviaUpdateCours() {
    return false;
}

bool VUVQuotaviaUpdateMarche(const VUVQuotaviaMarche&) {
    return false;
}

bool VUVQuotaviaDisplayValues() {
    return false;
}

bool VUVQuotaviaDisplayGraph(const VUVQuotaviaValeur&) {
    return false;
}

bool VUVQuotaviaQuit() {
    return false;
}

// ---- the event plumbing

bool VUVQuotaviaGetPSN(ProcessSerialNumber* process) {
    if (FindTheApplicationProcess(kVUVQuotaviaCreator, process, nullptr)) return true;
    // Launched without coming to the front; the launch waits for its process to show.
    LaunchTheApplication(kVUVQuotaviaCreator, false, false);
    return FindTheApplicationProcess(kVUVQuotaviaCreator, process, nullptr);
}

bool VUVQuotaviaPrepareEvent(unsigned long eventID, AEDesc* event) {
    ProcessSerialNumber process;
    if (!event || !VUVQuotaviaGetPSN(&process)) return false;
    std::string address;
    for (uint32_t word : {process.highLongOfPSN, process.lowLongOfPSN})
        for (int shift = 24; shift >= 0; shift -= 8) address.push_back(char(word >> shift));
    AEAddressDesc target;
    if (PlatformAECreateDesc(kTypeProcessSerialNumber, address.data(), address.size(), &target) != kNoErr)
        return false;
    const int16_t made = PlatformAECreateAppleEvent(kVUVQuotaviaEventClass, AEEventID(eventID), target,
                                                    kAutoGenerateReturnID, kAnyTransactionID, event);
    PlatformAEDisposeDesc(&target);
    return made == kNoErr;
}

bool VUVQuotaviaReplySucceeded(const AEDesc& reply) {
    AEDesc error;
    const int16_t read = PlatformAEGetParamDesc(reply, CPFourCC("errn"), &error);
    if (read == kErrAEDescNotFound) return true;
    if (read != kNoErr || error.descriptorType != CPFourCC("long") || error.data.size() != 4) return false;
    int32_t number = 0;
    std::memcpy(&number, error.data.data(), 4);
    return number == 0;
}

bool VUVQuotaviaSendSimpleEvent(unsigned long eventID, AEDesc* reply) {
    AEDesc event;
    if (!VUVQuotaviaPrepareEvent(eventID, &event)) return false;
    const int16_t sent = PlatformAESend(event, kQuotaviaWaitReply, kAENormalPriority, kQuotaviaReplyTicks);
    PlatformAEDisposeDesc(&event);
    if (sent != kNoErr) return false;
    // The platform's send carries no reply back: an answered send has an empty reply,
    // which tells no error.
    AEDesc answered;
    if (reply) *reply = answered;
    return VUVQuotaviaReplySucceeded(reply ? *reply : answered);
}

bool VUVQuotaviaSendSimpleEvent(unsigned long eventID) {
    AEDesc event;
    if (!VUVQuotaviaPrepareEvent(eventID, &event)) return false;
    const int16_t sent = PlatformAESend(event, kAENoReply, kAENormalPriority, kQuotaviaReplyTicks);
    PlatformAEDisposeDesc(&event);
    return sent == kNoErr;
}

bool VUVQuotaviaBringToFront() {
    ProcessSerialNumber process;
    return VUVQuotaviaGetPSN(&process) && ActivateApplication(process);
}
