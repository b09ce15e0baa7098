#include "core/CPFileStream.h"

#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPString.h"
#include "core/CPStream.h"
#include "platform/ResourceFile.h"

#include <algorithm>

namespace {

void Check(int16_t err) {
    if (err != kNoErr) throw CPException(err);
}

PlatformFInfo FinderInfo(const FSSpec& spec) {
    PlatformFInfo info;
    Check(PlatformGetFInfo(spec, &info));
    return info;
}

PlatformItemInfo ItemInfo(const FSSpec& spec) {
    PlatformItemInfo info;
    Check(PlatformGetItemInfo(spec, &info));
    return info;
}

FSSpec SubFile(const FSSpec& folder, const unsigned char* relativeName) {
    FSSpec spec;
    // false also for a file still to be created: only a reference that cannot be made fails.
    if (!CPGetSubFile(folder, relativeName, &spec) && spec.name[0] == 0) throw CPException(kBdNamErr);
    return spec;
}

bool EndsWith(const unsigned char* name, const char* suffix) {
    return CPStrEndsWith(name, CPString(suffix), false);
}

} // namespace

CPFileStream::CPFileStream(int16_t refNum) : mRefNum(refNum) {
    int8_t permission = 0;
    PlatformGetForkSpec(refNum, &mSpec, &permission);
}

CPFileStream::CPFileStream(const FSSpec& folder, const unsigned char* relativeName)
    : mSpec(SubFile(folder, relativeName)) {}

CPFileStream::CPFileStream(const FSSpec& folder, const unsigned char* relativeName, int16_t refNum)
    : mSpec(SubFile(folder, relativeName)), mRefNum(refNum) {}

CPFileStream::~CPFileStream() {
    try {
        Close();
    } catch (...) {
        // A destructor passes nothing on: a failure to close here is dropped.
    }
}

// ---- marker, length and transfers

void CPFileStream::SetMarker(int32_t offset, CPStreamFrom from) {
    // Our origin codes are the platform's own.
    Check(PlatformSetFPos(mRefNum, int16_t(from), offset));
}

int32_t CPFileStream::GetMarker() {
    int32_t position = 0;
    Check(PlatformGetFPos(mRefNum, &position));
    return position;
}

void CPFileStream::SetLength(int32_t length) {
    Check(PlatformSetEOF(mRefNum, length));
}

int32_t CPFileStream::GetLength() {
    int32_t length = 0;
    Check(PlatformGetEOF(mRefNum, &length));
    return length;
}

void CPFileStream::WriteData(const void* buffer, int32_t* count) {
    Check(PlatformFSWrite(mRefNum, count, buffer));
}

void CPFileStream::ReadData(void* buffer, int32_t* count) {
    Check(PlatformFSRead(mRefNum, count, buffer));
}

// ---- the file

void CPFileStream::Create(uint32_t creator, uint32_t type, bool replace) {
    if (replace && Exists()) Check(PlatformDelete(mSpec));
    Check(PlatformCreate(mSpec, creator, type));
    PlatformCreateResFile(mSpec);
    Check(PlatformResError());
}

void CPFileStream::Delete() {
    Check(PlatformDelete(mSpec));
}

void CPFileStream::Open(CPFileAccess access) {
    // A stream opened again gives its former fork back first: else that fork, and
    // the in-use lock it holds, would stay open until the program ends.
    Close();
    int16_t refNum = -1;
    Check(PlatformOpenDF(mSpec, int8_t(access), &refNum));
    mRefNum = refNum;
}

void CPFileStream::Close() {
    if (mRefNum == -1) return;
    const int16_t refNum = mRefNum;
    mRefNum = -1;
    const int16_t flushErr = PlatformFlushFile(refNum);
    const int16_t closeErr = PlatformFSClose(refNum);
    Check(flushErr);
    Check(closeErr);
}

bool CPFileStream::Exists() {
    PlatformItemInfo info;
    return PlatformGetItemInfo(mSpec, &info) == kNoErr && !info.isFolder;
}

bool CPFileStream::IsOpen() {
    int16_t refNum = -1;
    const int16_t err = PlatformOpenDF(mSpec, kPlatformRdWrPerm, &refNum);
    if (err == kPermErr) return true;
    if (err == kNoErr) PlatformFSClose(refNum);
    return false;
}

void CPFileStream::Rename(const unsigned char* newName) {
    Check(PlatformRename(mSpec, newName));
    CPStrCopy(newName, mSpec.name);
}

void CPFileStream::Move(const FSSpec& destFolder) {
    Check(PlatformCatMove(mSpec, destFolder));
}

bool CPFileStream::VolumeIsLocked() {
    int16_t vRefNum = 0;
    Check(PlatformGetVolumeRef(mSpec, &vRefNum));
    uint16_t attributes = 0;
    Check(PlatformGetVolumeAttributes(vRefNum, &attributes));
    return (attributes & (kPlatformVolHardwareLock | kPlatformVolSoftwareLock)) != 0;
}

uint32_t CPFileStream::GetFileType(bool normalise) {
    const uint32_t type = FinderInfo(mSpec).fdType;
    if (!normalise) return type;
    if (type == 0 && EndsWith(mSpec.name, ".txt")) return CPFourCC("TEXT");
    if (type == CPFourCC("jpeg") || type == CPFourCC("jpg ") || type == CPFourCC("JPG "))
        return CPFourCC("JPEG");
    return type;
}

void CPFileStream::SetFileType(uint32_t type) {
    PlatformFInfo info = FinderInfo(mSpec);
    info.fdType = type;
    Check(PlatformSetFInfo(mSpec, info));
}

uint32_t CPFileStream::GetFileCreator() { return FinderInfo(mSpec).fdCreator; }

void CPFileStream::SetFileCreator(uint32_t creator) {
    PlatformFInfo info = FinderInfo(mSpec);
    info.fdCreator = creator;
    Check(PlatformSetFInfo(mSpec, info));
}

uint32_t CPFileStream::GetCreationDate() { return ItemInfo(mSpec).creationDate; }

uint32_t CPFileStream::GetModificationDate() { return ItemInfo(mSpec).modificationDate; }

bool CPFileStream::IsTextFile() {
    return GetFileType(true) == CPFourCC("TEXT") || EndsWith(mSpec.name, ".txt");
}

bool CPFileStream::IsXMLFile() {
    return GetFileType(true) == CPFourCC("XML ") || EndsWith(mSpec.name, ".xml");
}

void CPFileStream::GetDisplayName(unsigned char* out) {
    short dot = CPStrPos(mSpec.name, '.', true);
    if (dot == 0)
        CPStrCopy(mSpec.name, out);
    else
        CPStrCopy(mSpec.name, out, short(dot - 1));
}

void CPReadFileIntoStream(const FSSpec& file, CPHandleStream& into) {
    CPFileStream source(file);
    source.Open(kCPReadAccess);
    // Read straight into the stream's memory: no second copy of a whole statement.
    int32_t n = std::max<int32_t>(source.GetLength(), 0);
    into.SetLength(n);
    char** bytes = into;
    if (n > 0 && (!bytes || into.GetLength() != n)) throw CPException(kMemFullErr);
    if (n > 0) source.ReadData(*bytes, &n);
    source.Close();
    into.SetLength(std::max<int32_t>(n, 0)); // a file that shrank meanwhile gives what was read
    into.SetMarker(0, kCPFromStart);
}
