// References to other files kept as records of a document's store: a fixed-size file
// record ('FILR') with the file's last known location, creator and type, pointing to
// a variable-size alias-data record ('alis') made relative to the document's file.
#pragma once

#include "core/CPResourceSet_T.h"
#include "platform/Files.h"

#include <string>
#include <unordered_map>
#include <vector>

constexpr uint32_t kCPAliasResourceType = CPFourCC("FILR");
constexpr uint32_t kCPAliasDataType = CPFourCC("alis");

#pragma pack(push, 2)
// The last known location: volume, parent folder id and name (at most 63 characters).
struct CPFileSpec {
    int16_t vRefNum = 0;
    int32_t parID = 0;
    unsigned char name[64] = {};
};

struct CPAliasResource {
    CPFileSpec fileSpec;
    uint32_t fileCreator = 0;
    uint32_t fileType = 0;
    uint8_t hasAlias = 0;
    uint8_t padding = 0;
    int16_t aliasID = 0;

    // The name is converted to the encoding's text; volume, folder id and alias id are
    // swapped when needed; creator and type are four-char codes and never swapped.
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
};
#pragma pack(pop)
static_assert(sizeof(CPFileSpec) == 70);
static_assert(offsetof(CPFileSpec, parID) == 2 && offsetof(CPFileSpec, name) == 6);
static_assert(sizeof(CPAliasResource) == 82);
static_assert(offsetof(CPAliasResource, fileCreator) == 70 && offsetof(CPAliasResource, fileType) == 74);
static_assert(offsetof(CPAliasResource, hasAlias) == 78 && offsetof(CPAliasResource, aliasID) == 80);

class CPAliasResourceSet : public CPResourceSet_T<CPAliasResource> {
public:
    explicit CPAliasResourceSet(CPResourceStorage& storage)
        : CPResourceSet_T<CPAliasResource>(storage, kCPAliasResourceType) {}
    using CPResourceSet_T<CPAliasResource>::EncodeResource;
    using CPResourceSet_T<CPAliasResource>::DecodeResource;
    void EncodeResource(short, CPAliasResource* record, const CPDataEncoding& encoding) override {
        record->Encode(encoding);
    }
    void DecodeResource(short, CPAliasResource* record, const CPDataEncoding& encoding) override {
        record->Decode(encoding);
    }
};

// Store failures and a target file that cannot be opened are thrown.
bool CPMakeAliasResource(const FSSpec* document, const FSSpec& target, CPResourceStorage& storage, short* id);
bool CPMakeAliasResourceWithID(const FSSpec* document, const FSSpec& target, CPResourceStorage& storage,
                               short id);
bool CPUpdateAliasResource(CPResourceStorage& storage, short id, const FSSpec* document,
                           const FSSpec& target);
// true with the file; false when it cannot be found or the user cancels the chooser.
// A document that has moved (its folder and the alias's relative path no longer name
// the file the alias was made for) takes the file at the relative path when there is
// one, never the one at the old absolute place: a copied folder keeps to its own
// files. passedOver, when given, receives that old place when a file is still there.
bool CPResolveAliasResource(CPResourceStorage& storage, short id, bool ask, const unsigned char* prompt,
                            const uint32_t* types, short typeCount, const FSSpec* document, FSSpec* target,
                            std::string* passedOver = nullptr);
// Every file a resolution that asks nothing could answer, worked out from the alias's
// records without looking at the disk: a file not among them is not the alias's, so a
// caller asking whether the alias is one of a few known files can spare the look-ups.
// false when the store holds no alias of that id.
bool CPAliasResourcePlaces(CPResourceStorage& storage, short id, const FSSpec* document,
                           std::vector<FSSpec>* places);
bool CPDeleteAliasResource(CPResourceStorage& storage, short id);

// The places of CPAliasResourcePlaces kept for each alias of one store, worked out again
// only when the alias's records or the document's folder are no longer those they were
// worked out from: reading the two records costs far less than the path work, which
// weighs on callers that ask of every entry of a long list each time they draw it.
class CPAliasPlacesCache {
public:
    // As CPAliasResourcePlaces; the vector stays valid until the next call.
    bool Places(CPResourceStorage& storage, short id, const FSSpec* document, const std::vector<FSSpec>** places);
    void Clear() { mEntries.clear(); }

private:
    struct Entry {
        CPAliasResource record;
        bool hasData = false;
        std::string data;
        bool hasDocument = false;
        std::string folder;
        std::vector<FSSpec> places;
    };
    CPResourceStorage* mStorage = nullptr;
    std::unordered_map<short, Entry> mEntries;
};

// An alias taken whole out of its store (the file record and its alias data, with their
// names), so that an undo can put it back as it was.
struct CPAliasCopy {
    Str255 name = {};
    CPAliasResource record;
    Str255 dataName = {};
    std::string data;
};
// false when the store holds no alias of that id.
bool CPCopyAliasResource(CPResourceStorage& storage, short id, CPAliasCopy* copy);
// Writes the copy back under id, or under a new id when id is 0 or taken; answers the id.
short CPPutBackAliasResource(CPResourceStorage& storage, short id, const CPAliasCopy& copy);
bool CPAliasResourceIsPresent(CPResourceStorage& storage, short id);
