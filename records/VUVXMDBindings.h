// The value tags of a document's XMD section (the account's "COMPTE", the group's
// "GROUPE"), each bound to a field of the records gathered before writing or collected
// while reading. What the two sections share stands here: the binding and its kinds,
// the address tags, the writing and reading of the plain kinds, the lookup of a tag
// and the password prompt; each section keeps its own tables and its own kinds.
#pragma once

#include "core/CPXMDStream.h"
#include "platform/MemoryHandle.h"
#include "platform/PlatformTypes.h"
#include "records/RecordConventions.h"

#include <string>
#include <vector>

class CPStream;
struct VUVUserAddress;

enum class VUVXMDKind : uint8_t {
    kText,     // a length-prefixed text cut to its field
    kBool,     // a one-byte flag
    kUnsigned, // an unsigned number
    kSigned,   // a signed number
    kDate,     // a date, empty for none
    kName,     // "NOM": the document's name
    kPassword, // "MOTDEPASSE": whether the document has one
    kAmount,   // the account's: a double, with the group's decimals
    kSeuil,    // the account's: an amount written only when its flag is set; reading it sets the flag
    kDevise,   // the account's "DEVISE"
    kAtOnce,   // the account's: a flag applied as soon as it is read
    kCode,     // the group's: a currency code as four characters
};

struct VUVXMDBinding {
    const char* tag;
    VUVXMDKind kind;
    void* field;
    size_t size;
    Boolean* flag = nullptr; // kSeuil: whether the amount is set
    bool newer = false;      // left out for older readers
};

// A binding of a record's field by its address and size. Macros, since the records
// are packed: a field may sit where no reference to its type may bind.
#define VUVXMDText(tag, field, ...) \
    VUVXMDBinding { tag, VUVXMDKind::kText, &(field), sizeof(field), nullptr __VA_OPT__(, ) __VA_ARGS__ }
#define VUVXMDFlag(tag, field, ...) \
    VUVXMDBinding { tag, VUVXMDKind::kBool, &(field), 1, nullptr __VA_OPT__(, ) __VA_ARGS__ }
#define VUVXMDUnsigned(tag, field) VUVXMDBinding{tag, VUVXMDKind::kUnsigned, &(field), sizeof(field)}
#define VUVXMDSigned(tag, field) VUVXMDBinding{tag, VUVXMDKind::kSigned, &(field), sizeof(field)}
#define VUVXMDDate(tag, field) VUVXMDBinding{tag, VUVXMDKind::kDate, &(field), sizeof(field)}

// The address tags, "ADRESSE_SOCIETE" to "ADRESSE_EMAIL", appended in their order.
void VUVXMDAddressBindings(std::vector<VUVXMDBinding>& bindings, VUVUserAddress& address);
// The binding of a tag; null for none.
VUVXMDBinding* VUVXMDFindBinding(std::vector<VUVXMDBinding>& bindings, const unsigned char* tag);

// Writes a text, name, flag, password flag or date; false for the other kinds, which
// each section writes its own way.
bool VUVXMDWritePlain(CPStream& stream, int16_t depth, const VUVXMDBinding& binding, CPPlatform platform);
// Reads a text, name or flag; false for the other kinds.
bool VUVXMDReadPlain(const VUVXMDBinding& binding, const unsigned char* value);

// The file says the document has a password: asks it (list 378, item 1, naming the
// document). The answer, empty when none was given; the caller clears it once used.
std::string VUVXMDAskPassword(const unsigned char* documentName);

// A Pascal text as bytes; whether it is that text.
std::string VUVXMDView(const unsigned char* text);
bool VUVXMDIs(const unsigned char* text, const char* wanted);
// A note's bytes in a new handle (the memory error when there is no room), and back
// (nothing for no handle).
Handle VUVXMDTextHandle(const std::string& text);
std::string VUVXMDHandleText(Handle h);
