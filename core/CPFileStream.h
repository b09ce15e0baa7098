// A byte stream over the data fork of a file named by a file reference. Every
// platform error is thrown as a CPException with the platform's code, the end of the
// data included: reading past it throws end of file after the bytes that were there.
// Type and creator live in the file's sidecar, beside its resource fork.
#pragma once

#include "core/CPStream.h"
#include "platform/Files.h"

class CPFileStream : public CPStream {
public:
    CPFileStream() = default;
    explicit CPFileStream(const FSSpec& spec) : mSpec(spec) {}
    // Adopts a data fork already open.
    CPFileStream(const FSSpec& spec, int16_t refNum) : mSpec(spec), mRefNum(refNum) {}
    explicit CPFileStream(int16_t refNum);
    // The file at a relative path (names separated by ':' or '\') inside a folder;
    // the file need not exist yet.
    CPFileStream(const FSSpec& folder, const unsigned char* relativeName);
    CPFileStream(const FSSpec& folder, const unsigned char* relativeName, int16_t refNum);
    // Closes an open stream (errors are dropped here: call Close to see them).
    ~CPFileStream() override;

    void SetMarker(int32_t offset, CPStreamFrom from) override;
    int32_t GetMarker() override;
    void SetLength(int32_t length) override;
    int32_t GetLength() override;
    CP_STREAM_TRANSFERS;

    // A new file with an empty resource fork, type and creator; with replace an
    // existing file is deleted first. The stream stays closed.
    virtual void Create(uint32_t creator, uint32_t type, bool replace);
    virtual void Delete();
    // Opening for writing fails with kPermErr (-54) while another open writes the file.
    virtual void Open(CPFileAccess access);
    // Flushes what was written to disk, then closes; nothing for a closed stream.
    virtual void Close();
    virtual bool Exists();
    // Whether some other open holds the file for writing.
    virtual bool IsOpen();
    virtual void Rename(const unsigned char* newName);
    // Into another folder of the same volume; our own reference is left as it was.
    virtual void Move(const FSSpec& destFolder);
    virtual bool IsLocked() { return false; }
    virtual bool VolumeIsLocked();
    virtual const FSSpec& GetFileSpec() const { return mSpec; }
    virtual void SetFileSpec(const FSSpec& spec) { mSpec = spec; }
    virtual int16_t GetFileRef() const { return mRefNum; }
    // With normalise, an untyped ".txt" file is 'TEXT' and the JPEG spellings are 'JPEG'.
    virtual uint32_t GetFileType(bool normalise = false);
    virtual void SetFileType(uint32_t type);
    virtual uint32_t GetFileCreator();
    virtual void SetFileCreator(uint32_t creator);
    virtual uint32_t GetCreationDate();
    virtual uint32_t GetModificationDate();
    virtual bool IsTextFile();
    virtual bool IsXMLFile();
    // The name without its last extension.
    virtual void GetDisplayName(unsigned char* out);

    CPFileStream(const CPFileStream&) = delete;
    CPFileStream& operator=(const CPFileStream&) = delete;

protected:
    FSSpec mSpec;
    int16_t mRefNum = -1;
};

class CPHandleStream;

// The whole data fork of a file copied into a memory stream, its marker at the start: for
// readers that go back and forth byte by byte, which a file stream would take to the
// system at every byte. Errors are thrown as by the file stream.
void CPReadFileIntoStream(const FSSpec& file, CPHandleStream& into);
