// Plain settings sets of account and group files built on the record store alone:
// loan and investment calculations (accounts only), module and table display
// settings, window and dialog positions (groups only), page setups and small notes.
#pragma once

#include "records/OperationAuto.h"
#include "records/VUVEncodedSet_T.h"
#include "platform/GrafPort.h"
#include "records/VUVModuleDisplayPrefs.h"

constexpr uint32_t kVUVPlacementEmpruntType = CPFourCC("PLEM");
constexpr uint32_t kVUVModuleDisplayPrefsType = CPFourCC("MODD");
constexpr uint32_t kVUVTablePrefsType = CPFourCC("CALC");
constexpr uint32_t kVUVWindowPosType = CPFourCC("WPOS");
constexpr uint32_t kVUVDialogPosType = CPFourCC("DPOS");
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
    // List 359: the set's name (55) and a new record's (56).
    unsigned char* GetResourceSetName(unsigned char* name) override;
    unsigned char* GetNewResourceName(unsigned char* name) override;
};

// Several module windows may keep settings under one name.
class VUVModuleDisplayPrefsSet : public VUVEncodedResourceSet_T<VUVModuleDisplayPrefs> {
public:
    explicit VUVModuleDisplayPrefsSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<VUVModuleDisplayPrefs>(storage, kVUVModuleDisplayPrefsType) {}
    bool HasUniqueNames() override { return false; }
};

// Fixed-size records of 16-bit values (and trailing flags, left as they are), swapped
// when the store's byte order differs.
class VUVShortsResourceSet : public CPResourceSet {
public:
    VUVShortsResourceSet(CPResourceStorage& storage, uint32_t type, uint32_t size, uint32_t shorts)
        : CPResourceSet(storage, type, size), mShorts(shorts) {}
    void EncodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override;
    void DecodeResource(short id, void* data, uint32_t size, const CPDataEncoding& encoding) override;

private:
    uint32_t mShorts;
};

// Table display settings: fifteen 16-bit sizes, then three one-byte flags.
class VUVTablePrefsSet : public VUVShortsResourceSet {
public:
    explicit VUVTablePrefsSet(CPResourceStorage& storage)
        : VUVShortsResourceSet(storage, kVUVTablePrefsType, kVUVTablePrefsSize, 15) {}
};

// Window positions: eight 16-bit values, the frame first.
class VUVWindowPosSet : public VUVShortsResourceSet {
public:
    explicit VUVWindowPosSet(CPResourceStorage& storage)
        : VUVShortsResourceSet(storage, kVUVWindowPosType, kVUVWindowPosSize, 8) {}
};

// Dialog positions of a group: a point each (vertical, then horizontal).
class VUVDialogPosSet : public CPResourceSet_T<PlatformPoint> {
public:
    explicit VUVDialogPosSet(CPResourceStorage& storage)
        : CPResourceSet_T<PlatformPoint>(storage, kVUVDialogPosType) {}
    using CPResourceSet_T<PlatformPoint>::EncodeResource;
    using CPResourceSet_T<PlatformPoint>::DecodeResource;
    void EncodeResource(short id, PlatformPoint* point, const CPDataEncoding& encoding) override;
    void DecodeResource(short id, PlatformPoint* point, const CPDataEncoding& encoding) override;
};
static_assert(sizeof(PlatformPoint) == 4);

class VUVPageSetupSet : public CPResourceSet {
public:
    explicit VUVPageSetupSet(CPResourceStorage& storage);
    // 'FMTX' from system 10.0 on, 'FMTI' before.
    static uint32_t PageSetupType();
    bool HasUniqueNames() override { return false; }
};

class VUVSmallNotesTextSet : public CPResourceSet {
public:
    explicit VUVSmallNotesTextSet(CPResourceStorage& storage)
        : CPResourceSet(storage, kVUVSmallNotesTextType, kCPVariableResourceSize) {}
    bool HasUniqueNames() override { return false; }
};

class VUVSmallNotesStyleSet : public CPResourceSet {
public:
    explicit VUVSmallNotesStyleSet(CPResourceStorage& storage)
        : CPResourceSet(storage, kVUVSmallNotesStyleType, kCPVariableResourceSize) {}
    bool HasUniqueNames() override { return false; }
};

class VUVSmallNotesInfosSet : public VUVEncodedResourceSet_T<VUVSmallNoteInfos> {
public:
    explicit VUVSmallNotesInfosSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<VUVSmallNoteInfos>(storage, kVUVSmallNotesInfosType) {}
    bool HasUniqueNames() override { return false; }
};
