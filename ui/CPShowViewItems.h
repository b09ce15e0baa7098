// The items of a scripted page: pictures placed on the page or beside other items and
// repeated in rows and columns, texts laid out in a rectangle with a justification, a
// style and a shadow, and lists whose entries come from list files or from a folder's
// files. Pictures and texts may be buttons; a list is one, each entry on its own.
#pragma once

#include "core/CPFilesPack.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/Files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CPShowView;
class CPSimpleScriptReader;
struct ComponentInstanceRecord;

// A picture file of a page's folder, loaded once and kept as a picture.
class CPShowViewImageRef {
public:
    CPShowViewImageRef(const CPFileContainer& container, const std::string& name);
    ~CPShowViewImageRef();
    CPShowViewImageRef(const CPShowViewImageRef&) = delete;
    CPShowViewImageRef& operator=(const CPShowViewImageRef&) = delete;
    // Null when the file is missing or no picture.
    Picture** GetImageRef();
    // The picture's frame moved to (0, 0); false without a picture.
    bool GetImageRect(Rect* r);
    uint32_t GetImageType();

private:
    CPFileContainer mContainer;
    std::string mName;
    Picture** mPicture = nullptr;
    bool mTried = false;
};

class CPShowViewItem {
public:
    CPShowViewItem(CPShowView* page, int32_t scriptID) : mPage(page), mScriptID(scriptID) {}
    virtual ~CPShowViewItem() = default;
    CPShowViewItem(const CPShowViewItem&) = delete;
    CPShowViewItem& operator=(const CPShowViewItem&) = delete;

    virtual void GetDrawingRect(Rect* r) { *r = mRect; }
    virtual void GetDrawingRect(CPGraphicEnv*, Rect* r) { GetDrawingRect(r); }
    virtual bool RectInside(const Rect& r);
    virtual bool DoAction();
    virtual void SetProperty(const std::string& name, const std::string& raw, const std::string& value);
    virtual bool IsButton() { return false; }
    virtual void Draw(CPGraphicEnv* env, Rect page, Rect clip, short mode) = 0;
    virtual bool MouseInside(CPGraphicEnv* env, Rect r, short h, short v);
    virtual bool GetHelp(unsigned char* text, Rect* r, bool* flag);
    // Which kind, for dumps: "PICT", "TEXT" or "LIST".
    virtual const char* GetKind() const = 0;

    int32_t GetScriptID() const { return mScriptID; }
    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    std::string GetAction();
    void SetAction(const std::string& action) { mAction = action; }
    bool IsVisible();
    const std::string& GetHelpText() const { return mHelp; }
    // The base container moved down the ":"-separated path; a part that would leave
    // the container gives one in which nothing is found.
    static CPFileContainer ResolveFolders(const CPFileContainer& base, const std::string& path);

protected:
    CPShowView* mPage;
    int32_t mScriptID;
    std::string mName;
    std::string mVisible = "Y";
    std::string mAction;
    std::string mHelp;
    Rect mRect{0, 0, 0, 0};
};

class CPShowViewPictureItem : public CPShowViewItem {
public:
    CPShowViewPictureItem(CPShowView* page, int32_t scriptID, const CPFileContainer& container)
        : CPShowViewItem(page, scriptID), mContainer(container) {}
    void GetDrawingRect(Rect* r) override;
    void SetProperty(const std::string& name, const std::string& raw, const std::string& value) override;
    bool IsButton() override { return mButton; }
    void Draw(CPGraphicEnv* env, Rect page, Rect clip, short mode) override;
    const char* GetKind() const override { return "PICT"; }
    virtual bool GetNormalImage(CPFileContainer* container, std::string* name);
    virtual bool GetHilitedImage(CPFileContainer* container, std::string* name);
    virtual bool GetPushedImage(CPFileContainer* container, std::string* name);

private:
    bool Image(const std::string& file, CPFileContainer* container, std::string* name);
    // The loaded picture of that file, kept between draws.
    CPShowViewImageRef* Load(const CPFileContainer& container, const std::string& name);
    void Reference(const std::string& name, const std::string& value);

    CPFileContainer mContainer;
    std::string mFolder, mFile, mHFile, mPFile;
    bool mButton = false;
    int32_t mHRef = 0, mHPos = 0, mWidth = -1, mVRef = 0, mVPos = 0, mHeight = -1;
    short mHAlign = 1, mVAlign = 1, mMode = 0;
    uint16_t mHCount = 1, mVCount = 1;
    std::vector<std::pair<std::string, std::unique_ptr<CPShowViewImageRef>>> mImages;
};

class CPShowViewTextItem : public CPShowViewItem {
public:
    using CPShowViewItem::CPShowViewItem;
    void SetProperty(const std::string& name, const std::string& raw, const std::string& value) override;
    bool IsButton() override { return mButton; }
    void Draw(CPGraphicEnv* env, Rect page, Rect clip, short mode) override;
    const char* GetKind() const override { return "TEXT"; }
    virtual void DrawText(CPGraphicEnv* env, short mode);
    const std::string& GetText() const { return mText; }

private:
    void SetStyle(CPGraphicEnv* env, short mode, RGBColor* color, short* shadow);

    bool mButton = false;
    std::string mVar, mText, mFont, mSize, mFace, mStyle, mColor, mHilited, mPushed;
    uint8_t mHJustif = 1, mVJustif = 2;
    int32_t mLeft = 0, mRight = 0, mTop = 0, mBottom = 0;
    short mShadow = 0;
};

struct ShowViewListItem {
    short level = 0;
    Rect hit{0, 0, 0, 0};
    short textV = 0, textH = 0;
    short font = 0;
    unsigned char face = 0;
    unsigned char size = 12;
    RGBColor color{0, 0, 0}, hilite{0, 0, 0};
    std::string title, action, varName;
    bool openFile = false;
    FSSpec file;
};

class CPShowViewListItem : public CPShowViewItem {
public:
    CPShowViewListItem(CPShowView* page, int32_t scriptID, const CPFileContainer& container)
        : CPShowViewItem(page, scriptID), mContainer(container), mDefault(container) {}
    void SetProperty(const std::string& name, const std::string& raw, const std::string& value) override;
    bool IsButton() override { return true; }
    void Draw(CPGraphicEnv* env, Rect page, Rect clip, short mode) override;
    bool MouseInside(CPGraphicEnv* env, Rect r, short h, short v) override;
    bool DoAction() override;
    const char* GetKind() const override { return "LIST"; }
    const std::vector<ShowViewListItem>& GetEntries() const { return mEntries; }

private:
    struct Level {
        std::string file, folder, style;
        std::unique_ptr<CPShowViewImageRef> image;
        Rect frame{0, 0, 0, 0};
    };
    struct Walk {
        CPGraphicEnv* env;
        short mode;
        bool first = true;
        int32_t h = 0, v = 0;
        int depth = 0;
    };
    void DrawList(Walk& walk, const CPFileContainer& container, const std::string& name);
    void AddEntry(Walk& walk, ShowViewListItem entry, const Level* level);
    void DrawTitle(CPGraphicEnv* env, const ShowViewListItem& entry, const RGBColor& color);

    CPFileContainer mContainer, mDefault;
    std::string mFolder, mFile;
    std::vector<ShowViewListItem> mEntries;
    short mHilited = 0;
    ShowViewListItem mSelected;
    int32_t mH = 0, mV = 0;
    Level mLevels[3];
    const Level* mLastLevel = nullptr;
};
