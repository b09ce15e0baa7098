// Layout scripts made into one page: a script runner with six commands of its own
// ("PICT", "DOC", "TEXT", "STYLE", "COLUMN", "TABLE") whose items are drawn at once on
// the current drawing environment, with texts filled in from a variables provider.
// Printed, its one page is the script run on the printer's environment; MakeDoc
// writes that page to a PDF file.
#pragma once

#include "graphics/CPDocVariablesProvider.h"
#include "graphics/CPGraphicEnv.h"
#include "graphics/CPPrintable.h"
#include "script/CPScriptRunner.h"

#include <cstdint>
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

// Pictures ("PICT") and first pages of PDF documents ("DOC"), tiled.
class CPDocMakerFileItem : public CPDocMakerItem {
public:
    CPDocMakerFileItem(CPDocMaker* owner, int32_t id, const Rect& page, bool document)
        : CPDocMakerItem(owner, id, page), fDocument(document) {}
    void SetProperty(const std::string& name, const std::string& raw, const std::string& value) override;
    void Draw(CPGraphicEnv& env, Rect& page) override;
    // The file the folder and file options name, inside the maker's container; false
    // when it is not there or a name would leave the container.
    bool FindFile(FSSpec* file);

private:
    bool fDocument;
    std::string fFolder, fFile;
    int32_t fHRef = 0, fHPos = 0, fHAlign = 1, fWidth = -1, fHCount = 1;
    int32_t fVRef = 0, fVPos = 0, fVAlign = 1, fHeight = -1, fVCount = 1;
    int32_t fMode = 0;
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
