#include "records/VUVXMDBindings.h"

#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "platform/MemoryHandle.h"
#include "platform/UserInteraction.h"
#include "records/UserCompte.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr short kPasswordStrings = 378, kPasswordIndex = 1;

} // namespace

void VUVXMDAddressBindings(std::vector<VUVXMDBinding>& bindings, VUVUserAddress& a) {
    bindings.insert(bindings.end(), {
                                        VUVXMDText("ADRESSE_SOCIETE", a.company),
                                        VUVXMDText("ADRESSE_NOM", a.lastName),
                                        VUVXMDText("ADRESSE_PRENOM", a.firstName),
                                        VUVXMDText("ADRESSE_ADRESSE1", a.address1),
                                        VUVXMDText("ADRESSE_ADRESSE2", a.address2),
                                        VUVXMDText("ADRESSE_CP", a.cp),
                                        VUVXMDText("ADRESSE_VILLE", a.town),
                                        VUVXMDText("ADRESSE_PAYS", a.country),
                                        VUVXMDText("ADRESSE_TEL", a.phone),
                                        VUVXMDText("ADRESSE_FAX", a.fax),
                                        VUVXMDText("ADRESSE_EMAIL", a.email),
                                    });
}

VUVXMDBinding* VUVXMDFindBinding(std::vector<VUVXMDBinding>& bindings, const unsigned char* tag) {
    const auto b = std::find_if(bindings.begin(), bindings.end(),
                                [&](const VUVXMDBinding& x) { return VUVXMDIs(tag, x.tag); });
    return b == bindings.end() ? nullptr : &*b;
}

bool VUVXMDWritePlain(CPStream& stream, int16_t depth, const VUVXMDBinding& b, CPPlatform platform) {
    const CPString tag(b.tag);
    Str255 text = {};
    switch (b.kind) {
    case VUVXMDKind::kText:
    case VUVXMDKind::kName:
        CPGetFieldText(b.field, b.size, text);
        CPXMD_ExportValue(stream, depth, tag, text, platform);
        return true;
    case VUVXMDKind::kBool:
        CPXMD_ExportValue(stream, depth, tag, *static_cast<uint8_t*>(b.field) != 0, platform);
        return true;
    case VUVXMDKind::kPassword:
        CPXMD_ExportValue(stream, depth, tag, *static_cast<bool*>(b.field), platform);
        return true;
    case VUVXMDKind::kDate: {
        uint32_t date = 0;
        std::memcpy(&date, b.field, 4);
        if (date != 0) CPDateToStr(date, text);
        CPXMD_ExportValue(stream, depth, tag, text, platform);
        return true;
    }
    default: return false;
    }
}

bool VUVXMDReadPlain(const VUVXMDBinding& b, const unsigned char* value) {
    switch (b.kind) {
    case VUVXMDKind::kText:
    case VUVXMDKind::kName: CPSetFieldText(b.field, b.size, value); return true;
    case VUVXMDKind::kBool: *static_cast<uint8_t*>(b.field) = VUVXMDIs(value, "YES"); return true;
    default: return false;
    }
}

std::string VUVXMDAskPassword(const unsigned char* documentName) {
    Str255 prompt;
    CPStrCopy(CPString(kPasswordStrings, kPasswordIndex), prompt);
    CPStrInsertVar(prompt, 1, documentName);
    PlatformMessage message{kPasswordStrings, kPasswordIndex, VUVXMDView(prompt)};
    std::string answer;
    if (PlatformUI().AskPassword(message, answer)) return answer;
    std::fill(answer.begin(), answer.end(), '\0');
    return {};
}

std::string VUVXMDView(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

bool VUVXMDIs(const unsigned char* text, const char* wanted) { return VUVXMDView(text) == wanted; }

Handle VUVXMDTextHandle(const std::string& text) {
    Handle h = PlatformNewHandle(text.size());
    if (!h) throw CPException(kMemFullErr);
    if (!text.empty()) std::memcpy(*h, text.data(), text.size());
    return h;
}

std::string VUVXMDHandleText(Handle h) {
    const size_t size = h ? PlatformGetHandleSize(h) : 0;
    return size ? std::string(*h, size) : std::string();
}
