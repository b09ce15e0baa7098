// Plain sets of an account file built on the record store alone: loan and investment
// calculations, module and table display settings, window positions, page setups and
// the small notes.
#pragma once

#include "records/OperationAuto.h"
#include "records/VUVEncodedSet_T.h"
#include "records/VUVModuleDisplayPrefs.h"

constexpr uint32_t kVUVPlacementEmpruntType = CPFourCC("PLEM");
constexpr uint32_t kVUVModuleDisplayPrefsType = CPFourCC("MODD");
constexpr uint32_t kVUVTablePrefsType = CPFourCC("CALC");
constexpr uint32_t kVUVWindowPosType = CPFourCC("WPOS");
constexpr uint32_t kVUVPageSetupType = CPFourCC("FMTX");
constexpr uint32_t kVUVOldPageSetupType = CPFourCC("FMTI"); // systems before 10.0
constexpr uint32_t kVUVSmallNotesTextType = CPFourCC("NotT");
constexpr uint32_t kVUVSmallNotesStyleType = CPFourCC("NotS");
constexpr uint32_t kVUVSmallNotesInfosType = CPFourCC("NotI");

constexpr uint32_t kVUVTablePrefsSize = 34;
constexpr uint32_t kVUVWindowPosSize = 16;

class VUVPlacementEmpruntSet : public VUVEncodedResourceSet_T<PlacementEmprunt> {
public:
    explicit VUVPlacementEmpruntSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<PlacementEmprunt>(storage, kVUVPlacementEmpruntType) {}
};

class VUVModuleDisplayPrefsSet : public VUVEncodedResourceSet_T<VUVModuleDisplayPrefs> {
public:
    explicit VUVModuleDisplayPrefsSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<VUVModuleDisplayPrefs>(storage, kVUVModuleDisplayPrefsType) {}
};

// Fixed-size records converted by the views that own them.
class VUVTablePrefsSet : public CPResourceSet {
public:
    explicit VUVTablePrefsSet(CPResourceStorage& storage)
        : CPResourceSet(storage, kVUVTablePrefsType, kVUVTablePrefsSize) {}
};

class VUVWindowPosSet : public CPResourceSet {
public:
    explicit VUVWindowPosSet(CPResourceStorage& storage)
        : CPResourceSet(storage, kVUVWindowPosType, kVUVWindowPosSize) {}
};

class VUVPageSetupSet : public CPResourceSet {
public:
    explicit VUVPageSetupSet(CPResourceStorage& storage);
    // 'FMTX' from system 10.0 on, 'FMTI' before.
    static uint32_t PageSetupType();
};

class VUVSmallNotesTextSet : public CPResourceSet {
public:
    explicit VUVSmallNotesTextSet(CPResourceStorage& storage)
        : CPResourceSet(storage, kVUVSmallNotesTextType, kCPVariableResourceSize) {}
};

class VUVSmallNotesStyleSet : public CPResourceSet {
public:
    explicit VUVSmallNotesStyleSet(CPResourceStorage& storage)
        : CPResourceSet(storage, kVUVSmallNotesStyleType, kCPVariableResourceSize) {}
};

class VUVSmallNotesInfosSet : public VUVEncodedResourceSet_T<VUVSmallNoteInfos> {
public:
    explicit VUVSmallNotesInfosSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<VUVSmallNoteInfos>(storage, kVUVSmallNotesInfosType) {}
};
