// Layout scripts made into one page: a script runner with six commands of its own
// ("PICT", "DOC", "TEXT", "STYLE", "COLUMN", "TABLE") whose items are drawn at once on
// the current drawing environment, with texts filled in from a variables provider.
// Printed, its one page is the script run on the printer's environment; MakeDoc
// writes that page to a PDF file.
#pragma once

#include "graphics/CPDocVariablesProvider.h"
#include "graphics/CPGraphicEnv.h"
#include "graphics/CPPrintable.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/gfx/PlatformPdf.h"
#include "script/CPScriptRunner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CPDocMakerStyle {
    int32_t scriptID = 0;
    std::string name;       // at most 32 characters
    std::string definition; // KEY=raw value TAB …, at most 255 characters
};

// Justification codes as the environment takes them: 1 left/top, 2 right/bottom,
// 3 centre, 4 full (drawn as left and bottom).
struct CPDocMakerColumn {
    int32_t scriptID = 0;
    std::string name;
    int32_t width = -1; // -1: the remaining width
    std::string title;  // raw, evaluated when drawn
    std::string titleStyle;
    uint8_t titleHJustif = 2, titleVJustif = 3;
    std::string content; // raw, evaluated for each line
    std::string contentStyle;
    uint8_t contentHJustif = 2, contentVJustif = 3;
};

// The face letters of layout and page scripts: B bold, I italic, U underline, anywhere.
unsigned char CPScriptFace(const std::string& letters);
// A colour of layout and page scripts: one of the named colours (grey as given) or
// "r,g,b", each number times 255. false when neither reads; the red is then already
// set when one comma stood.
bool CPScriptColor(const std::string& text, RGBColor* color, uint16_t gray);

class CPDocMaker : public CPSimpleScriptRunner, public CPPrintable {
public:
    // Pictures and documents the script names are looked for in the container.
    CPDocMaker(CPCommandHandler* handler, const CPFileContainer& container, CPSimpleScriptRef* script,
               const CPPrintFormat& format, CPDocVariablesProvider* provider);

    // Writes the page to a one-page PDF file (type 'PDF '): the file's name gets ".pdf"
    // and the name in `file` is changed to match. False when nothing was written.
    bool MakeDoc(FSSpec& file);

    void Paginate(Rect r, short* across, short* down, bool* acrossFirst) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;

    bool ExecuteCommand(int32_t id, CPSimpleScriptReader& reader, const unsigned char* command, bool hasOptions,
                        bool* atEnd) override;
    // The provider first (the name followed by the table line while a cell is being
    // filled in), then the script's own variables.
    bool GetVar(const unsigned char* name, int32_t* ownerId, unsigned char* value, int32_t index = 0) override;
    unsigned char* EvaluateVar(const unsigned char* text, unsigned char* result) override;
    // The same for the cells of table line line.
    unsigned char* EvaluateVar(const unsigned char* text, short line, unsigned char* result);
    std::string Evaluate(const std::string& raw, short line = 0);

    bool GetStyle(const std::string& name, int32_t* id, std::string* definition) const;
    bool SetStyle(int32_t id, const std::string& name, const std::string& definition);
    bool GetColumn(const std::string& name, int32_t* id, CPDocMakerColumn* column) const;
    bool SetColumn(int32_t id, const std::string& name, const CPDocMakerColumn& column);

    // A colour name or "r,g,b" (each times 255); false (and black) otherwise.
    static bool GetColor(const std::string& text, RGBColor* color);
    // A style's definition read: font number, size, face and colour.
    void GetTextStyle(const std::string& definition, short* font, short* size, unsigned char* face,
                      RGBColor* color);

    const CPFileContainer& GetContainer() const { return GetFileContainer(); }
    CPGraphicEnv* GetEnv() const { return fEnv; }

private:
    void Run(CPGraphicEnv* env, Rect page);
    bool DoSetStyle(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);
    bool DoSetColumn(int32_t id, CPSimpleScriptReader& reader, bool hasOptions);

    CPSimpleScriptRef* fScript; // not owned
    std::vector<CPDocMakerStyle> fStyles;
    std::vector<CPDocMakerColumn> fColumns;
    CPPrintFormat fFormat;
    CPDocVariablesProvider* fProvider; // not owned
    CPGraphicEnv* fEnv = nullptr;      // of the current run
    Rect fPage = {0, 0, 0, 0};
    short fLine = 0;
};

// The items the drawing commands make: each takes the options of its line and is
// drawn once.
class CPDocMakerItem {
public:
    CPDocMakerItem(CPDocMaker* owner, int32_t id, const Rect& page) : fOwner(owner), fScriptID(id), fPage(page) {}
    virtual ~CPDocMakerItem() = default;
    // Name, raw text as written, evaluated value.
    virtual void SetProperty(const std::string& name, const std::string& raw, const std::string& value);
    virtual void Draw(CPGraphicEnv& env, Rect& page) = 0;
    int32_t GetScriptID() const { return fScriptID; }
    const std::string& GetName() const { return fName; }
    const Rect& GetBounds() const { return fBounds; }
    // The container that a path of folder names separated by colons names inside from
    // (from itself for an empty path); false when a name is empty or would leave it.
    static bool ResolveFolders(const CPFileContainer& from, const std::string& path, CPFileContainer* result);

protected:
    CPDocMaker* fOwner;
    int32_t fScriptID;
    Rect fPage;
    std::string fName;
    Rect fBounds = {0, 0, 0, 0};
};

class CPDocMakerTextItem : public CPDocMakerItem {
public:
    using CPDocMakerItem::CPDocMakerItem;
    void SetProperty(const std::string& name, const std::string& raw, const std::string& value) override;
    void Draw(CPGraphicEnv& env, Rect& page) override;

private:
    std::string fText, fFont, fSize, fFace, fStyle, fColor;
    int32_t fHJustif = 1, fLeft = 0, fRight = 0;
    int32_t fVJustif = 2, fTop = 0, fBottom = 0;
};

// What "PICT" and "DOC" share: the file their options name and how its tiles are
// placed on the page and counted.
class CPDocMakerFileItem : public CPDocMakerItem {
public:
    void SetProperty(const std::string& name, const std::string& raw, const std::string& value) override;
    void Draw(CPGraphicEnv& env, Rect& page) override;

protected:
    CPDocMakerFileItem(CPDocMaker* owner, int32_t id, const Rect& page) : CPDocMakerItem(owner, id, page) {}
    // The container and the name of the file the folder and file options give; false
    // when no such file is there or a name would leave the maker's container.
    bool FindFile(CPFileContainer* container, std::string* name);
    // The file's own width and height; false (and logged) when it cannot be drawn.
    virtual bool Measure(const CPFileContainer& container, const std::string& name, int32_t* width,
                         int32_t* height) = 0;
    virtual void DrawTile(CPGraphicEnv& env, FSSpec& file, Rect& tile) = 0;

private:
    std::string fFolder, fFile;
    int32_t fHRef = 0, fHPos = 0, fHAlign = 1, fWidth = -1, fHCount = 1;
    int32_t fVRef = 0, fVPos = 0, fVAlign = 1, fHeight = -1, fVCount = 1;
    int32_t fMode = 0;
};

// A picture ("PICT"), tiled at its own size unless a width or height is given.
class CPDocMakerPictureItem : public CPDocMakerFileItem {
public:
    CPDocMakerPictureItem(CPDocMaker* owner, int32_t id, const Rect& page) : CPDocMakerFileItem(owner, id, page) {}
    // The container and the name of the picture to draw; false when there is none.
    bool GetImage(CPFileContainer* container, std::string* name) { return FindFile(container, name); }

protected:
    bool Measure(const CPFileContainer& container, const std::string& name, int32_t* width, int32_t* height) override;
    void DrawTile(CPGraphicEnv& env, FSSpec& file, Rect& tile) override;
};

// The first page of a PDF document ("DOC"), tiled at the size of that page's box.
class CPDocMakerDocItem : public CPDocMakerFileItem {
public:
    CPDocMakerDocItem(CPDocMaker* owner, int32_t id, const Rect& page) : CPDocMakerFileItem(owner, id, page) {}
    // The container and the name of the document to draw; false when there is none.
    bool GetDocument(CPFileContainer* container, std::string* name) { return FindFile(container, name); }

protected:
    bool Measure(const CPFileContainer& container, const std::string& name, int32_t* width, int32_t* height) override;
    void DrawTile(CPGraphicEnv& env, FSSpec& file, Rect& tile) override;
};

// A picture file opened for measuring: a PNG, JPEG or other picture the platform reads,
// or a QuickDraw picture; read on the first ask and kept while the reference lives.
class CPDocMakerImageRef {
public:
    CPDocMakerImageRef(const CPFileContainer& container, const std::string& name);
    virtual ~CPDocMakerImageRef() = default;
    // The picture, or null when there is no such file or it reads as no picture.
    const PlatformImage* GetImageRef();
    // The picture's frame from 0, 0; false with no picture.
    bool GetImageRect(Rect* frame);
    // The file's four-char type; 0 when it has none or is not there.
    uint32_t GetImageType() const;

private:
    FSSpec fFile = {};
    bool fFound = false, fLoaded = false;
    std::optional<PlatformImage> fPicture;
};

// A PDF file: its type, its pages and their boxes.
class CPDocMakerDocRef {
public:
    CPDocMakerDocRef(const CPFileContainer& container, const std::string& name);
    // The file's four-char type; an untyped file whose first bytes are "%PDF" is 'PDF '.
    uint32_t GetDocType() const;
    // The document's pages; 0 unless the file is a PDF document.
    short GetNbOfPages();
    // The box of page (from 1), from 0, 0 to its width and height in points, each cut
    // to a whole number; false when there is no such page.
    bool GetDocRect(short page, Rect* box);

private:
    const PlatformPdfDocument* Document();
    FSSpec fFile = {};
    bool fFound = false, fOpened = false;
    std::optional<PlatformPdfDocument> fDocument;
};

class CPDocMakerTableItem : public CPDocMakerItem {
public:
    CPDocMakerTableItem(CPDocMaker* owner, int32_t id, const Rect& page)
        : CPDocMakerItem(owner, id, page), fRight(page.right) {}
    void SetProperty(const std::string& name, const std::string& raw, const std::string& value) override;
    void Draw(CPGraphicEnv& env, Rect& page) override;

private:
    std::vector<CPDocMakerColumn> fColumns;
    uint8_t fHJustif = 4;
    int32_t fLeft = 0, fRight, fTop = 0;
    std::string fColor, fLineColor;
    int32_t fHeaderHeight = 20, fLineHeight = 20, fLines = 0;
};
