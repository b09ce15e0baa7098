// What the container's small note windows ask of the document that owns the note:
// the owner is named by a kind ('oper', 'ssop') and two ids.
#pragma once

#include "platform/PlatformTypes.h"

#include <cstdint>

class CPResourceSet;
class CPText;
struct VUVSmallNoteInfos;

constexpr uint32_t kVUVOperationNote = CPFourCC("oper");
constexpr uint32_t kVUVSousOperationNote = CPFourCC("ssop");

// Removes a note's records, those there are, from its text, style and information sets.
void VUVRemoveSmallNote(CPResourceSet* text, CPResourceSet* style, CPResourceSet* infos, short id);

class VUVSmallNoteHandler {
public:
    virtual ~VUVSmallNoteHandler() = default;
    virtual void SetNote(uint32_t kind, int32_t id1, int32_t id2, CPText& text, VUVSmallNoteInfos& infos) = 0;
    virtual bool GetNote(uint32_t kind, int32_t id1, int32_t id2, CPText& text, VUVSmallNoteInfos& infos) = 0;
    virtual void ClearNote(uint32_t kind, int32_t id1, int32_t id2) = 0;
};
