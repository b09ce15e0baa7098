#include "core/CPStateSavers.h"

#include <cstring>

SGrafOrigin::SGrafOrigin(PlatformGrafPort* port, int16_t h, int16_t v)
    : mPort(port), mH(port ? port->bounds.left : 0), mV(port ? port->bounds.top : 0) {
    PlatformSetOrigin(port, h, v);
}
SGrafOrigin::~SGrafOrigin() {
    PlatformSetOrigin(mPort, mH, mV);
}

SGrafClipping::SGrafClipping(PlatformGrafPort* port, const PlatformRect& rect) : mPort(port) {
    if (mPort) mPort->clip = rect;
}
SGrafClipping::~SGrafClipping() {
    if (mPort) mPort->clip = mPort->bounds;
}

SColorState::SColorState(PlatformGrafPort* port) : mPort(port) {
    if (mPort && mPort->pixelDepth > 2) {
        mSaved = true;
        mFore = mPort->foreColor;
        mBack = mPort->backColor;
    }
}
SColorState::SColorState(const PlatformRGBColor& fore, const PlatformRGBColor& back) : mPort(PlatformGetPort()) {
    mSaved = true;
    mFore = mPort->foreColor;
    mBack = mPort->backColor;
    mPort->foreColor = fore;
    mPort->backColor = back;
}
SColorState::SColorState(PlatformGrafPort* port, const PlatformRGBColor& fore, const PlatformRGBColor& back)
    : SColorState(port) {
    if (mPort) {
        mPort->foreColor = fore;
        mPort->backColor = back;
    }
}
SColorState::~SColorState() {
    if (mSaved && mPort) {
        mPort->foreColor = mFore;
        mPort->backColor = mBack;
    }
}

SPenState::SPenState() : mPort(PlatformGetPort()), mSaved(mPort->pen) {}
SPenState::SPenState(const PlatformPenState& pen) : SPenState() {
    mPort->pen = pen;
}
SPenState::SPenState(bool normal) : SPenState() {
    if (normal) PlatformResetPen(mPort);
}
SPenState::SPenState(PlatformPoint location, PlatformPoint size, int16_t mode, const uint8_t pattern[8])
    : SPenState() {
    mPort->pen.location = location;
    mPort->pen.size = size;
    mPort->pen.mode = mode;
    std::memcpy(mPort->pen.pattern, pattern, 8);
}
SPenState::~SPenState() {
    mPort->pen = mSaved;
}

STextState::STextState(PlatformGrafPort* port) : mPort(port ? port : PlatformGetPort()), mSaved(mPort->text) {}
STextState::STextState(PlatformGrafPort* port, const PlatformTextState& text) : STextState(port) {
    mPort->text = text;
}
STextState::STextState(PlatformGrafPort* port, int16_t font, int16_t size, int16_t face) : STextState(port) {
    mPort->text = PlatformTextState{font, size, face};
}
STextState::~STextState() {
    mPort->text = mSaved;
}

SGraphicState::SGraphicState(PlatformGrafPort* port) : mFormerPort(PlatformGetPort()) {
    PlatformSetPort(port);
    mPort = PlatformGetPort();
    mText = mPort->text;
    mPen = mPort->pen;
    mFore = mPort->foreColor;
    mBack = mPort->backColor;
}
SGraphicState::~SGraphicState() {
    mPort->foreColor = mFore;
    mPort->backColor = mBack;
    mPort->pen = mPen;
    mPort->text = mText;
    PlatformSetPort(mFormerPort);
}
