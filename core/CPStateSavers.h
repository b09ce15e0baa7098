// Scoped savers of the drawing and resource state: each constructor saves (and
// usually sets) a piece of state, its destructor restores it.
#pragma once

#include "platform/Desktop.h"
#include "platform/GrafPort.h"
#include "platform/ResourceFile.h"

// Makes a port current for the scope.
class SGrafPort {
public:
    SGrafPort() : mSaved(PlatformGetPort()) {}
    explicit SGrafPort(PlatformGrafPort* port) : mSaved(PlatformGetPort()) { PlatformSetPort(port); }
    ~SGrafPort() { PlatformSetPort(mSaved); }
    SGrafPort(const SGrafPort&) = delete;
    SGrafPort& operator=(const SGrafPort&) = delete;

private:
    PlatformGrafPort* mSaved;
};

// Sets the origin of a port for the scope.
class SGrafOrigin {
public:
    SGrafOrigin(PlatformGrafPort* port, int16_t h, int16_t v);
    ~SGrafOrigin();
    SGrafOrigin(const SGrafOrigin&) = delete;
    SGrafOrigin& operator=(const SGrafOrigin&) = delete;

private:
    PlatformGrafPort* mPort;
    int16_t mH, mV;
};

// Clips a port to a rectangle; at scope end the port is clipped to its whole bounds
// (the former clipping is not kept).
class SGrafClipping {
public:
    SGrafClipping(PlatformGrafPort* port, const PlatformRect& rect);
    ~SGrafClipping();
    SGrafClipping(const SGrafClipping&) = delete;
    SGrafClipping& operator=(const SGrafClipping&) = delete;

private:
    PlatformGrafPort* mPort;
};

// Foreground and background colours. The port form saves them only on ports deeper
// than 2 bits; the colour form always saves the current port's colours and sets new ones.
class SColorState {
public:
    explicit SColorState(PlatformGrafPort* port);
    SColorState(const PlatformRGBColor& fore, const PlatformRGBColor& back);
    SColorState(PlatformGrafPort* port, const PlatformRGBColor& fore, const PlatformRGBColor& back);
    ~SColorState();
    SColorState(const SColorState&) = delete;
    SColorState& operator=(const SColorState&) = delete;

private:
    PlatformGrafPort* mPort;
    bool mSaved = false;
    PlatformRGBColor mFore, mBack;
};

class SPenState {
public:
    SPenState();
    explicit SPenState(const PlatformPenState& pen);
    explicit SPenState(bool normal);
    SPenState(PlatformPoint location, PlatformPoint size, int16_t mode, const uint8_t pattern[8]);
    virtual ~SPenState();
    SPenState(const SPenState&) = delete;
    SPenState& operator=(const SPenState&) = delete;

private:
    PlatformGrafPort* mPort;
    PlatformPenState mSaved;
};

class STextState {
public:
    explicit STextState(PlatformGrafPort* port);
    STextState(PlatformGrafPort* port, const PlatformTextState& text);
    STextState(PlatformGrafPort* port, int16_t font, int16_t size, int16_t face);
    ~STextState();
    STextState(const STextState&) = delete;
    STextState& operator=(const STextState&) = delete;

private:
    PlatformGrafPort* mPort;
    PlatformTextState mSaved;
};

// Makes the port current and saves its text state, pen and colours; restores the
// colours, the pen, the text state, then the former port.
class SGraphicState {
public:
    explicit SGraphicState(PlatformGrafPort* port);
    ~SGraphicState();
    SGraphicState(const SGraphicState&) = delete;
    SGraphicState& operator=(const SGraphicState&) = delete;

private:
    PlatformGrafPort* mFormerPort;
    PlatformGrafPort* mPort;
    PlatformTextState mText;
    PlatformPenState mPen;
    PlatformRGBColor mFore, mBack;
};

// Makes a resource file current for the scope.
class SResRefNum {
public:
    explicit SResRefNum(int16_t refNum) : mSaved(PlatformCurResFile()) { PlatformUseResFile(refNum); }
    ~SResRefNum() { PlatformUseResFile(mSaved); }
    SResRefNum(const SResRefNum&) = delete;
    SResRefNum& operator=(const SResRefNum&) = delete;

private:
    int16_t mSaved;
};

// Opens a file's resource fork for the scope; closes it at the end unless the open
// failed (reference -1).
class SOpenResFile {
public:
    SOpenResFile(const FSSpec& spec, int8_t permission) : mRefNum(PlatformOpenResFile(spec, permission)) {}
    ~SOpenResFile() {
        if (mRefNum != -1) PlatformCloseResFile(mRefNum);
    }
    int16_t RefNum() const { return mRefNum; }
    operator int16_t() const { return mRefNum; }
    SOpenResFile(const SOpenResFile&) = delete;
    SOpenResFile& operator=(const SOpenResFile&) = delete;

private:
    int16_t mRefNum;
};

// Takes an event descriptor and disposes of it at scope end when it is not null.
class SAEDesc {
public:
    explicit SAEDesc(const AEDesc& desc) : mDesc(desc) {}
    ~SAEDesc() {
        if (mDesc.descriptorType != kTypeNull) PlatformAEDisposeDesc(&mDesc);
    }
    AEDesc* operator&() { return &mDesc; }
    const AEDesc& Get() const { return mDesc; }
    SAEDesc(const SAEDesc&) = delete;
    SAEDesc& operator=(const SAEDesc&) = delete;

private:
    AEDesc mDesc;
};
