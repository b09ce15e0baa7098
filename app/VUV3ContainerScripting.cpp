// The application at the root of the scripting model: the open group and accounts as
// its documents, document variables by name, and the application's folders.
#include "app/VUV3Container.h"

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "graphics/CPDocVariableObject.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"

namespace {

enum : short { kFoldersList = 361, kHTMLIndex = 8 };
constexpr char kFolderMark = char(0xC4); // the hooked f of Mac Roman that folder codes end with

constexpr uint32_t Folder(char a, char b, char c) {
    return CPFourCC(a, b, c, kFolderMark);
}

// The models sub-folder kinds that scripts reach by code.
struct ModelsFolderCode {
    uint32_t code;
    short kind;
};
constexpr ModelsFolderCode kModelsFolderCodes[] = {
    {Folder('D', 'e', 'v'), 1},  {Folder('C', 'a', 't'), 2},  {Folder('M', 'd', 'e'), 4},
    {Folder('O', 'p', 'A'), 5},  {Folder('O', 'p', 'P'), 6},  {Folder('R', 'e', 'm'), 7},
    {Folder('C', 'p', 't'), 8},  {Folder('C', 'o', 'u'), 11}, {Folder('D', 'o', 'c'), 12},
    {Folder('R', 'I', 'B'), 13},
};

CPModelObject* ModelOf(VUVUserCompteServices* account) {
    return dynamic_cast<CPModelObject*>(account);
}

// The path as a script's text: Mac Roman, at most 255 characters.
bool PathValue(const std::string& path, CPModelValue& value) {
    std::string mac;
    if (path.empty() || !PlatformUTF8ToMacRoman(path, mac) || mac.size() > 255) return false;
    unsigned char text[256];
    text[0] = uint8_t(mac.size());
    std::copy(mac.begin(), mac.end(), text + 1);
    value = CPModelValue::Text(text);
    return true;
}

bool Exists(const FSSpec& file) {
    PlatformItemInfo info;
    return PlatformGetItemInfo(file, &info) == 0;
}

} // namespace

bool VUV3Container::GetSubModelCount(uint32_t classCode, uint32_t& count) {
    const uint32_t group = gUserPrefs ? 1 : 0;
    switch (classCode) {
    case kVUVGroupeClass:
        count = group;
        return true;
    case kVUVCompteClass:
        count = uint32_t(mComptes.size());
        return true;
    case kVUVDocumentClass:
        count = uint32_t(mComptes.size()) + group;
        return true;
    default:
        return CPDefinedModelObject::GetSubModelCount(classCode, count);
    }
}

bool VUV3Container::GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position,
                                                  CPModelObject*& node) {
    CPModelObject* group = VUVGetUserPreferences();
    switch (classCode) {
    case kVUVGroupeClass:
        if (!group || position != 1) return false;
        node = group;
        return true;
    case kVUVDocumentClass:
        if (group && position == 1) {
            node = group;
            return true;
        }
        if (group) --position;
        [[fallthrough]];
    case kVUVCompteClass:
        if (position < 1 || position > mComptes.size()) return false;
        node = ModelOf(mComptes[position - 1]);
        return node != nullptr;
    default:
        return CPDefinedModelObject::GetSubModelByAbsolutePosition(classCode, position, node);
    }
}

bool VUV3Container::GetSubModelByName(uint32_t classCode, const unsigned char* name, CPModelObject*& node) {
    if (classCode != kVUVDocVariableClass || !name)
        return CPDefinedModelObject::GetSubModelByName(classCode, name, node);
    node = new CPDocVariableObject(this, kVUVDocVariableClass, name);
    return true;
}

bool VUV3Container::GetObjectProperty(uint32_t property, CPModelObject*& node) {
    if (property != kVUVGroupeProperty) return CPDefinedModelObject::GetObjectProperty(property, node);
    CPModelObject* group = VUVGetUserPreferences();
    if (!group) return false;
    node = group;
    return true;
}

bool VUV3Container::GetObjectProperty(uint32_t property, CPModelValue& value) {
    FSSpec folder;
    bool found = false;
    switch (property) {
    case Folder('A', 'p', 'p'):
        return PathValue(mApplicationFolder, value);
    case Folder('E', 'x', 'p'):
        found = GetExamplesFolder(&folder);
        break;
    case Folder('G', 'r', 'p'):
        if (auto* group = VUVGetUserPreferences()) {
            group->GetFileSpec(&folder);
            found = true;
        } else {
            found = GetModelsFolder(&folder);
        }
        break;
    case Folder('H', 'l', 'p'):
        found = GetDocumentationFolder(&folder);
        break;
    case Folder('H', 't', 'm'): {
        FSSpec documentation;
        found = GetDocumentationFolder(&documentation) &&
                PlatformMakeSpec(PlatformSpecPath(documentation), CPString(kFoldersList, kHTMLIndex),
                                 &folder) == 0 &&
                Exists(folder);
        break;
    }
    case Folder('M', 'o', 'd'):
        found = GetModelsFolder(&folder);
        break;
    default:
        for (const ModelsFolderCode& c : kModelsFolderCodes)
            if (c.code == property)
                return GetModelsFolder(c.kind, &folder) && PathValue(PlatformSpecPath(folder), value);
        return CPDefinedModelObject::GetObjectProperty(property, value);
    }
    // A folder that is not there is no value: the request fails rather than answer nothing.
    return found && PathValue(PlatformSpecPath(folder), value);
}
