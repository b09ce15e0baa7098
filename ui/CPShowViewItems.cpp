#include "ui/CPShowViewItems.h"

#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPString.h"
#include "graphics/CPDocMaker.h"
#include "graphics/CPQuickDrawGraphicEnv.h"
#include "platform/System.h"
#include "platform/TextUtils.h"
#include "script/CPScriptReader.h"
#include "script/CPScriptText.h"
#include "ui/CPShowView.h"

#include <algorithm>
#include <cstring>

namespace {

// One name inside a page's folder: never a path, nor a way up.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\0'; });
}

void AppendPath(std::string& path, const std::string& part) {
    if (!path.empty() && path.size() < 255) path += ':';
    path += part;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Holds(const Rect& r, short h, short v) { return h >= r.left && h <= r.right && v >= r.top && v <= r.bottom; }

Rect MakeRect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    // Coordinates keep their low 16 bits.
    return Rect{short(top), short(left), short(bottom), short(right)};
}

// The title as the environment takes it: Mac Roman, cut to 255 characters.
void Title(const std::string& text, unsigned char* out) { CPScriptToPascal(text, out); }

} // namespace

// ---------------------------------------------------------------- pictures on file

CPShowViewImageRef::CPShowViewImageRef(const CPFileContainer& container, const std::string& name)
    : mContainer(container), mName(name) {}

CPShowViewImageRef::~CPShowViewImageRef() { CPKillPicture(mPicture); }

Picture** CPShowViewImageRef::GetImageRef() {
    if (mTried) return mPicture;
    mTried = true;
    FSSpec file;
    if (!IsPlainName(mName) || !mContainer.GetSubFileSpec(CPScriptPascal(mName), &file)) {
        PlatformLog("page: no picture " + mName);
        return nullptr;
    }
    ComponentInstanceRecord* importer = nullptr;
    if (CPGetPictureFromFile(file, &importer) != 0) {
        PlatformLog("page: " + mName + " is no picture to draw");
        return nullptr;
    }
    CPGetPictureHandle(importer, &mPicture);
    CPClosePictureImporter(importer);
    return mPicture;
}

bool CPShowViewImageRef::GetImageRect(Rect* r) {
    Picture** picture = GetImageRef();
    if (!picture) return false;
    // The frame stands big-endian after the picture's 16-bit size.
    const auto* p = reinterpret_cast<const unsigned char*>(*reinterpret_cast<char**>(picture));
    const auto at = [p](int i) { return short(p[i] << 8 | p[i + 1]); };
    const short top = at(2), left = at(4), bottom = at(6), right = at(8);
    *r = Rect{0, 0, short(bottom - top), short(right - left)};
    return true;
}

uint32_t CPShowViewImageRef::GetImageType() {
    FSSpec file;
    PlatformFInfo info;
    if (!mContainer.GetSubFileSpec(CPScriptPascal(mName), &file) || PlatformGetFInfo(file, &info) != kNoErr) return 0;
    return info.fdType;
}

// ---------------------------------------------------------------- the base

bool CPShowViewItem::RectInside(const Rect& r) { return Overlap(mRect, r); }

std::string CPShowViewItem::GetAction() { return mPage->Evaluate(mAction); }

bool CPShowViewItem::DoAction() {
    int32_t id = 0;
    std::string text;
    if (!mPage->GetAction(GetAction(), &id, &text)) return false;
    mPage->DoAction(id, text);
    return true;
}

void CPShowViewItem::SetProperty(const std::string& name, const std::string& raw, const std::string& value) {
    if (name == "NAME")
        mName = value;
    else if (name == "VISIBLE")
        mVisible = raw;
    else if (name == "ACTION")
        mAction = raw;
    else if (CPScriptSame(name, "HELP"))
        mHelp += value;
}

bool CPShowViewItem::IsVisible() {
    const std::string v = mPage->Evaluate(mVisible);
    if (v == "Y" || v == "0") return true;
    const bool number = !v.empty() && std::all_of(v.begin(), v.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == ' ';
    });
    return number && CPScriptNumber(v) > 0;
}

bool CPShowViewItem::MouseInside(CPGraphicEnv*, Rect, short h, short v) { return Holds(mRect, h, v); }

bool CPShowViewItem::GetHelp(unsigned char* text, Rect* r, bool*) {
    CPScriptToPascal(mHelp, text);
    *r = mRect;
    return !mHelp.empty();
}

CPFileContainer CPShowViewItem::ResolveFolders(const CPFileContainer& base, const std::string& path) {
    CPFileContainer result = base;
    size_t at = 0;
    while (at <= path.size()) {
        const size_t colon = std::min(path.find(':', at), path.size());
        const std::string part = path.substr(at, colon - at);
        at = colon + 1;
        if (part.empty()) continue;
        if (!IsPlainName(part)) return CPFileContainer();
        const CPFileContainer parent = result;
        result = CPFileContainer(&parent, CPScriptPascal(part));
    }
    return result;
}

// ---------------------------------------------------------------- pictures

void CPShowViewPictureItem::Reference(const std::string& name, const std::string& value) {
    CPShowViewItem* other = nullptr;
    if (!mPage->FindItem(value, &other) || other == this) return;
    Rect r;
    other->GetDrawingRect(&r);
    if (name == "RPOS_TOPLEFT" || name == "RPOS_TOPRIGHT" || name == "RPOS_BOTTOMLEFT" ||
        name == "RPOS_BOTTOMRIGHT") {
        mHRef = name.find("LEFT") != std::string::npos ? r.left : r.right;
        mVRef = name.find("TOP") != std::string::npos ? r.top : r.bottom;
    } else if (name == "RPOS_TOP" || name == "RPOS_BOTTOM") {
        mVRef = name == "RPOS_TOP" ? r.top : r.bottom;
    } else if (name == "RPOS_LEFT" || name == "RPOS_RIGHT") {
        mHRef = name == "RPOS_LEFT" ? r.left : r.right;
    }
}

void CPShowViewPictureItem::SetProperty(const std::string& name, const std::string& raw, const std::string& value) {
    std::string upper = name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (name == "TYPE")
        mButton = CPScriptSame(value, "BTN");
    else if (upper.rfind("RPOS", 0) == 0)
        Reference(upper, value);
    else if (upper == "HREF")
        mHRef = CPScriptCoordinate(value);
    else if (upper == "HPOS")
        mHPos = CPScriptCoordinate(value);
    else if (upper == "VREF")
        mVRef = CPScriptCoordinate(value);
    else if (upper == "VPOS")
        mVPos = CPScriptCoordinate(value);
    else if (upper == "HALIGN" || upper == "VALIGN") {
        const bool v = upper == "VALIGN";
        short& align = v ? mVAlign : mHAlign;
        if (CPScriptSame(value, v ? "TOP" : "LEFT")) align = 1;
        if (CPScriptSame(value, v ? "BOTTOM" : "RIGHT")) align = 2;
        if (CPScriptSame(value, "CENTER")) align = 3;
    } else if (upper == "WIDTH" || upper == "HEIGHT") {
        (upper == "WIDTH" ? mWidth : mHeight) = CPScriptSame(value, "DEFAULT") ? -1 : CPScriptCoordinate(value);
    } else if (upper == "HNBR" || upper == "VNBR") {
        (upper == "HNBR" ? mHCount : mVCount) = CPScriptSame(value, "INF") ? uint16_t(65535) : uint16_t(CPScriptNumber(value));
    } else if (upper == "MODE") {
        if (CPScriptSame(value, "NORMAL")) mMode = 0;
        if (CPScriptSame(value, "TRANSPARENT")) mMode = 36;
    } else if (upper == "FOLDER")
        AppendPath(mFolder, raw);
    else if (upper == "FILE")
        mFile = raw;
    else if (upper == "HFILE")
        mHFile = raw;
    else if (upper == "PFILE")
        mPFile = raw;
    else
        CPShowViewItem::SetProperty(name, raw, value);
}

bool CPShowViewPictureItem::Image(const std::string& file, CPFileContainer* container, std::string* name) {
    *container = mContainer;
    if (file.empty()) return false;
    *container = ResolveFolders(mContainer, mPage->Evaluate(mFolder));
    *name = mPage->Evaluate(file);
    return true;
}

bool CPShowViewPictureItem::GetNormalImage(CPFileContainer* c, std::string* n) { return Image(mFile, c, n); }
bool CPShowViewPictureItem::GetHilitedImage(CPFileContainer* c, std::string* n) { return Image(mHFile, c, n); }
bool CPShowViewPictureItem::GetPushedImage(CPFileContainer* c, std::string* n) { return Image(mPFile, c, n); }

CPShowViewImageRef* CPShowViewPictureItem::Load(const CPFileContainer& container, const std::string& name) {
    // Each picture is loaded once; the variables may name another one at a later draw.
    const std::string key = mPage->Evaluate(mFolder) + ":" + name;
    for (auto& [known, image] : mImages)
        if (known == key) return image.get();
    mImages.emplace_back(key, std::make_unique<CPShowViewImageRef>(container, name));
    return mImages.back().second.get();
}

void CPShowViewPictureItem::GetDrawingRect(Rect* r) {
    if (mRect.top == 0 && mRect.left == 0 && mRect.bottom == 0 && mRect.right == 0) {
        CPFileContainer container;
        std::string name;
        Rect frame;
        if (GetNormalImage(&container, &name)) {
            CPShowViewImageRef image(container, name);
            if (image.GetImageRect(&frame)) {
                const int32_t h = mHRef + mHPos, v = mVRef + mVPos;
                mRect = MakeRect(v, h, v + frame.bottom, h + frame.right);
            }
        }
    }
    *r = mRect;
}

void CPShowViewPictureItem::Draw(CPGraphicEnv* env, Rect page, Rect clip, short mode) {
    CPFileContainer container;
    std::string name;
    bool named = false;
    if (mode == kCPShowViewHilited)
        named = GetHilitedImage(&container, &name) || GetNormalImage(&container, &name);
    else if (mode == kCPShowViewPushed)
        named = GetPushedImage(&container, &name) || GetNormalImage(&container, &name);
    else if (mode == kCPShowViewNormal)
        named = GetNormalImage(&container, &name);
    if (!named) return;
    CPShowViewImageRef* image = Load(container, name);
    Rect frame;
    if (!image->GetImageRect(&frame)) return;
    const int32_t W = mWidth != -1 ? mWidth : frame.right, H = mHeight != -1 ? mHeight : frame.bottom;
    // A tile of no size has no place on the page.
    if (W <= 0 || H <= 0) return;
    int32_t x = page.left + mHRef + mHPos;
    if (mHAlign == 2) x = page.right - W - mHRef - mHPos;
    if (mHAlign == 3) x = ((page.right - W) >> 1) - mHRef - mHPos;
    int32_t y = page.top + mVRef + mVPos;
    if (mVAlign == 2) y = page.bottom - H - mVRef - mVPos;
    if (mVAlign == 3) y = ((page.bottom - H) >> 1) - mVRef - mVPos;
    const Rect screen = mPage->GetDrawingRect();
    uint32_t across = uint32_t(clip.right - x) / uint32_t(W) + 1, down = uint32_t(clip.bottom - y) / uint32_t(H) + 1;
    int32_t right, bottom;
    if (mHCount != 65535) {
        across = std::min<uint32_t>(across, mHCount);
        right = x + int32_t(across) * W;
    } else {
        right = screen.right - screen.left;
    }
    if (mVCount != 65535) {
        down = std::min<uint32_t>(down, mVCount);
        bottom = y + int32_t(down) * H;
    } else {
        bottom = screen.bottom - screen.top;
    }
    mRect = MakeRect(y, x, bottom, right);
    if (!Overlap(mRect, clip) || !IsVisible()) return;
    // Copies beyond what the clip can show are never drawn.
    across = std::min<uint32_t>(across, 4096);
    down = std::min<uint32_t>(down, 4096);
    for (uint32_t i = 0; i < across; ++i) {
        const int32_t left = x + int32_t(i) * W;
        if (left > clip.right) break;
        for (uint32_t j = 0; j < down; ++j) {
            const int32_t top = y + int32_t(j) * H;
            if (top > clip.bottom) break;
            Rect tile = MakeRect(top, left, top + H, left + W);
            if (Overlap(tile, clip)) env->DrawPicture(image->GetImageRef(), tile);
        }
    }
}

// ---------------------------------------------------------------- texts

void CPShowViewTextItem::SetProperty(const std::string& name, const std::string& raw, const std::string& value) {
    std::string upper = name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    const auto justif = [&](bool vertical) -> uint8_t {
        if (CPScriptSame(value, vertical ? "TOP" : "LEFT")) return 1;
        if (CPScriptSame(value, vertical ? "BOTTOM" : "RIGHT")) return 2;
        if (CPScriptSame(value, "CENTER")) return 3;
        if (CPScriptSame(value, "FULL")) return 4;
        return vertical ? mVJustif : mHJustif;
    };
    if (name == "TYPE")
        mButton = CPScriptSame(value, "BTN");
    else if (upper == "HPOS")
        mLeft = mRight = CPScriptCoordinate(value);
    else if (upper == "VPOS")
        mTop = mBottom = CPScriptCoordinate(value);
    else if (upper == "LEFT")
        mLeft = CPScriptCoordinate(value);
    else if (upper == "RIGHT")
        mRight = CPScriptCoordinate(value);
    else if (upper == "TOP")
        mTop = CPScriptCoordinate(value);
    else if (upper == "BOTTOM")
        mBottom = CPScriptCoordinate(value);
    else if (upper == "VAR")
        mVar = raw;
    else if (upper == "TEXT")
        mText = (mText + value).substr(0, 255);
    else if (upper == "FONT")
        mFont = value;
    else if (upper == "SIZE")
        mSize = value;
    else if (upper == "FACE")
        mFace = value;
    else if (upper == "STYLE")
        mStyle = value;
    else if (upper == "SHADOW")
        mShadow = short(CPScriptNumber(value));
    else if (upper == "HJUSTIF")
        mHJustif = justif(false);
    else if (upper == "VJUSTIF")
        mVJustif = justif(true);
    else if (upper == "COLOR")
        mColor = raw;
    else if (upper == "HILITED")
        mHilited = raw;
    else if (upper == "PUSHED")
        mPushed = raw;
    else
        CPShowViewItem::SetProperty(name, raw, value);
}

void CPShowViewTextItem::SetStyle(CPGraphicEnv* env, short mode, RGBColor* color, short* shadow) {
    short font = 0, size = 12;
    unsigned char face = 0;
    *color = kCPBlackColor;
    *shadow = 0;
    int32_t id = 0;
    std::string style;
    if (!mStyle.empty() && mPage->GetStyle(mStyle, &id, &style))
        mPage->GetTextStyle(style, mode, &font, &size, &face, color, shadow);
    if (!mFont.empty()) {
        Str255 name;
        Title(mPage->Evaluate(mFont), name);
        font = CPImpGetTextFont(name);
    }
    if (!mSize.empty()) size = short(CPScriptNumber(mPage->Evaluate(mSize)));
    if (mShadow > 0) *shadow = mShadow;
    const std::string& text = mode == kCPShowViewHilited ? mHilited : mode == kCPShowViewPushed ? mPushed : mColor;
    if (!text.empty() && !CPShowView::GetColor(mPage->Evaluate(text), color)) *color = kCPBlackColor;
    face |= CPScriptFace(mFace);
    env->SetTextStyle(font, size, face, 0);
}

void CPShowViewTextItem::Draw(CPGraphicEnv* env, Rect, Rect, short mode) {
    if (!mVar.empty()) mText = mPage->Evaluate(mVar);
    RGBColor color;
    short shadow = 0;
    SetStyle(env, mode, &color, &shadow);
    const int32_t ascent = env->CurrentFontAscent(), descent = env->CurrentFontDescent();
    Str255 text;
    Title(mText, text);
    const int32_t w = env->GetStringWidth(text);
    int32_t left = mLeft, right = mLeft + w, top = mTop, bottom = mTop + ascent + descent;
    if (mHJustif == 2) {
        left = mRight - w;
        right = mRight;
    } else if (mHJustif == 3) {
        const int32_t c = (mLeft + mRight) / 2;
        left = c - w / 2;
        right = c + w / 2;
    }
    if (mVJustif == 3) {
        const int32_t c = (mTop + mBottom) / 2;
        top = c - (ascent + descent) / 2;
        bottom = top + ascent + descent;
    } else if (mVJustif == 2 || mVJustif == 4) {
        top = mBottom - ascent;
        bottom = mBottom + descent;
    }
    right += shadow + ascent + descent;
    bottom += shadow;
    mRect = MakeRect(top, left, bottom, right);
    if (IsVisible()) DrawText(env, mode);
}

void CPShowViewTextItem::DrawText(CPGraphicEnv* env, short mode) {
    RGBColor color;
    short shadow = 0;
    SetStyle(env, mode, &color, &shadow);
    Str255 text;
    Title(mText, text);
    // Page texts are Mac Roman already (the page says so).
    const auto h = CPHJustif(mHJustif == 4 ? 1 : mHJustif);
    const auto v = CPVJustif(mVJustif == 4 ? 2 : mVJustif);
    if (shadow > 0) {
        env->SetForeColor(kCPBlackColor);
        env->DrawJustifString(h, short(mLeft + shadow), short(mRight + shadow), v, short(mTop + shadow),
                              short(mBottom + shadow), text);
    }
    env->SetForeColor(color);
    env->DrawJustifString(h, short(mLeft), short(mRight), v, short(mTop), short(mBottom), text);
    env->ClearGraphicMode();
    env->ClearDrawingMode();
}

// ---------------------------------------------------------------- lists

void CPShowViewListItem::SetProperty(const std::string& name, const std::string& raw, const std::string& value) {
    std::string upper = name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "FILE") {
        mFile = raw;
    } else if (upper == "FOLDER") {
        FSSpec special;
        if (mPage->GetSpecialFolder(CPScriptPascal(value), &special)) {
            mContainer = CPFileContainer(special);
            mFolder.clear();
        } else if (value == "DEFAULT") {
            mContainer = mDefault;
            mFolder.clear();
        } else {
            AppendPath(mFolder, raw);
        }
    } else if (upper == "HPOS") {
        mH = CPScriptCoordinate(value);
    } else if (upper == "VPOS") {
        mV = CPScriptCoordinate(value);
    } else if (upper.size() == 5 && upper.rfind("FILE", 0) == 0 && upper[4] >= '1' && upper[4] <= '3') {
        mLevels[upper[4] - '1'].file = raw;
    } else if (upper.size() == 7 && upper.rfind("FOLDER", 0) == 0 && upper[6] >= '1' && upper[6] <= '3') {
        AppendPath(mLevels[upper[6] - '1'].folder, raw);
    } else if (upper.size() == 6 && upper.rfind("STYLE", 0) == 0 && upper[5] >= '1' && upper[5] <= '3') {
        mLevels[upper[5] - '1'].style = raw;
    }
}

void CPShowViewListItem::Draw(CPGraphicEnv* env, Rect, Rect, short mode) {
    const CPFileContainer listContainer = ResolveFolders(mContainer, mPage->Evaluate(mFolder));
    for (Level& level : mLevels) {
        level.image.reset();
        level.frame = Rect{0, 0, 0, 0};
        if (level.file.empty()) continue;
        level.image = std::make_unique<CPShowViewImageRef>(ResolveFolders(mContainer, mPage->Evaluate(level.folder)),
                                                           mPage->Evaluate(level.file));
        if (!level.image->GetImageRect(&level.frame)) level.image.reset();
    }
    mEntries.clear();
    mLastLevel = nullptr;
    Walk walk{env, mode};
    walk.h = mH;
    walk.v = mV;
    try {
        DrawList(walk, listContainer, mPage->Evaluate(mFile));
    } catch (const CPException& e) {
        // A list file over the interpreter's bounds stops the page as a script would.
        mEntries.clear();
        mPage->ShowFault(e);
    }
    mRect = Rect{0, 0, 0, 0};
    for (const ShowViewListItem& e : mEntries)
        mRect = mRect.bottom == 0 && mRect.right == 0
                    ? e.hit
                    : Rect{std::min(mRect.top, e.hit.top), std::min(mRect.left, e.hit.left),
                           std::max(mRect.bottom, e.hit.bottom), std::max(mRect.right, e.hit.right)};
}

void CPShowViewListItem::DrawList(Walk& walk, const CPFileContainer& container, const std::string& name) {
    // List files that include each other end at this depth.
    if (walk.depth >= 16 || !IsPlainName(name)) return;
    std::unique_ptr<CPSimpleScriptRef> source;
    try {
        if (!container.SubItemExists(CPScriptPascal(name))) return;
        source = std::make_unique<CPSimpleScriptRef>(container, CPScriptPascal(name));
    } catch (const CPException&) {
        return; // a list file that cannot be read draws nothing
    }
    CPStream* stream = source->GetStream();
    if (!stream) return;
    ++walk.depth;
    CPSimpleScriptReader reader(mPage, stream);
    const Level* last = nullptr;
    Str255 command;
    for (bool end = false, hasOptions = false; !end;) {
        end = reader.ReadCommand(command, &hasOptions);
        using Option = CPShowView::ReadOption;
        std::vector<Option> options;
        if (!end && mPage->ReadAll(reader, hasOptions, options)) end = true;
        const auto find = [&](const char* key) -> const Option* {
            for (auto it = options.rbegin(); it != options.rend(); ++it)
                if (CPScriptSame(it->name, key)) return &*it;
            return nullptr;
        };
        const auto text = [&](const char* key) {
            const Option* o = find(key);
            return o ? o->value : std::string();
        };
        if (CPScriptIs(command, "LISTITEM")) {
            ShowViewListItem entry;
            entry.level = short(CPScriptNumber(text("LEVEL")));
            entry.title = text("TITLE");
            entry.action = text("ACTION");
            const Level* level = entry.level >= 1 && entry.level <= 3 ? &mLevels[entry.level - 1] : last;
            if (entry.level >= 1 && entry.level <= 3) last = level;
            AddEntry(walk, entry, level);
        } else if (CPScriptIs(command, "LISTFILE")) {
            CPFileContainer sub = container;
            for (const Option& o : options)
                if (CPScriptSame(o.name, "FOLDER")) sub = ResolveFolders(sub, o.value);
            DrawList(walk, sub, text("FILE"));
        } else if (CPScriptIs(command, "LISTFILES")) {
            CPFileContainer folder = mContainer;
            for (const Option& o : options) {
                if (!CPScriptSame(o.name, "FOLDER")) continue;
                FSSpec special;
                folder = mPage->GetSpecialFolder(CPScriptPascal(o.value), &special) ? CPFileContainer(special)
                                                                                    : ResolveFolders(folder, o.value);
            }
            const short levelNumber = short(CPScriptNumber(text("LEVEL")));
            const Level* level = levelNumber >= 1 && levelNumber <= 3 ? &mLevels[levelNumber - 1] : last;
            for (short n = 1;; ++n) {
                Str255 fileName;
                bool isFolder = false;
                if (!folder.GetSubFileName(n, fileName, &isFolder)) break;
                if (isFolder || !folder.SubItemIsVisible(fileName)) continue;
                ShowViewListItem entry;
                entry.level = levelNumber;
                entry.title = CPScriptText(fileName);
                std::string lower = entry.title;
                for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
                if (const size_t at = lower.find(".webloc"); at != std::string::npos) entry.title.resize(at);
                folder.GetSubFileSpec(fileName, &entry.file);
                entry.varName = text("VAR");
                entry.action = text("ACTION");
                entry.openFile = entry.action.empty();
                AddEntry(walk, entry, level);
            }
        }
    }
    --walk.depth;
}

void CPShowViewListItem::AddEntry(Walk& walk, ShowViewListItem entry, const Level* level) {
    CPShowView::ListStyle style;
    int32_t id = 0;
    std::string definition;
    if (level && entry.level >= 1 && entry.level <= 3 && !level->style.empty() &&
        mPage->GetStyle(mPage->Evaluate(level->style), &id, &definition))
        mPage->GetListStyle(definition, walk.mode, &style);
    if (walk.first) style.extraSpace = 0;
    walk.first = false;
    CPGraphicEnv* env = walk.env;
    const bool picture = level && level->image;
    if (picture) {
        const int32_t top = walk.v + style.pictV + style.extraSpace, left = walk.h + style.pictH;
        Rect r = MakeRect(top, left, top + level->frame.bottom, left + level->frame.right);
        env->DrawPicture(level->image->GetImageRef(), r);
        entry.hit.left = short(walk.h + style.pictH);
    } else {
        entry.hit.left = short(walk.h + style.textH);
    }
    env->SetTextStyle(style.font, style.size, style.face, 0);
    entry.hit.top = short(walk.v);
    walk.v += style.extraSpace + style.space;
    entry.hit.bottom = short(walk.v);
    entry.textV = short(walk.v);
    entry.textH = short(walk.h + style.textH);
    Str255 title;
    Title(entry.title, title);
    entry.hit.right = short(walk.h + style.textH + env->GetStringWidth(title));
    entry.font = style.font;
    entry.size = uint8_t(style.size);
    entry.face = style.face;
    entry.color = style.color;
    entry.hilite = style.hilite;
    mEntries.push_back(entry);
    const bool hilited = walk.mode == kCPShowViewHilited && short(mEntries.size()) == mHilited;
    DrawTitle(env, entry, hilited ? entry.hilite : entry.color);
    walk.v += style.space;
}

void CPShowViewListItem::DrawTitle(CPGraphicEnv* env, const ShowViewListItem& entry, const RGBColor& color) {
    if (entry.title.empty()) return;
    Str255 title;
    Title(entry.title, title);
    env->SetTextStyle(entry.font, entry.size, entry.face, 0);
    env->SetForeColor(color);
    env->DrawLeftString(entry.textH, entry.textV, title);
    env->SetForeColor(kCPBlackColor);
}

bool CPShowViewListItem::MouseInside(CPGraphicEnv* env, Rect, short h, short v) {
    mAction.clear();
    mSelected.openFile = false;
    size_t found = 0;
    for (size_t i = 0; i < mEntries.size() && !found; ++i)
        if (Holds(mEntries[i].hit, h, v)) found = i + 1;
    if (!found) return false;
    const ShowViewListItem& entry = mEntries[found - 1];
    const short previous = mHilited;
    if ((!entry.action.empty() || entry.openFile) && !entry.title.empty()) {
        if (env) DrawTitle(env, entry, entry.hilite);
        mAction = entry.action;
        mSelected = entry;
        mHilited = short(found);
    }
    if (env && previous != short(found) && previous >= 1 && size_t(previous) <= mEntries.size())
        DrawTitle(env, mEntries[size_t(previous - 1)], mEntries[size_t(previous - 1)].color);
    return true;
}

bool CPShowViewListItem::DoAction() {
    if (mSelected.openFile) return mPage->OpenPageFile(mSelected.file);
    if (mAction.empty()) return false;
    if (!mSelected.varName.empty()) mPage->SetVarText(0, mSelected.varName, CPScriptText(mSelected.file.name));
    return CPShowViewItem::DoAction();
}
