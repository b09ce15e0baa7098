#include "graphics/CPDocMaker.h"

#include "graphics/CPPictReader.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "core/CPFiles.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/TextUtils.h"
#include "platform/gfx/PlatformCGContext.h"
#include "platform/gfx/PlatformImage.h"
#include "platform/gfx/PlatformPdf.h"
#include "script/CPScriptReader.h"
#include "script/CPScriptText.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

// A colour part of a script, 0…255, scaled to 16 bits. Taken in 64 bits: a script's
// number may be anything, and the scaling must not overflow.
uint16_t ColorComponent(const std::string& text) {
    return uint16_t(int64_t(CPScriptNumber(text)) * 255);
}

constexpr uint32_t Code(const char (&c)[5]) {
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}

// "LEFT" 1, "RIGHT" 2, "CENTER" 3, "FULL" 4 (or TOP, BOTTOM…); 0 for any other.
int32_t Justif(const std::string& value, bool vertical) {
    const char* first = vertical ? "TOP" : "LEFT";
    const char* second = vertical ? "BOTTOM" : "RIGHT";
    if (CPScriptSame(value, first)) return 1;
    if (CPScriptSame(value, second)) return 2;
    if (CPScriptSame(value, "CENTER")) return 3;
    if (CPScriptSame(value, "FULL")) return 4;
    return 0;
}

// Full justification is drawn as left and as bottom.
CPHJustif HJ(int32_t code) { return code == 2 ? kCPHJustifRight : code == 3 ? kCPHJustifCenter : kCPHJustifLeft; }
CPVJustif VJ(int32_t code) { return code == 1 ? kCPVJustifTop : code == 3 ? kCPVJustifCenter : kCPVJustifBottom; }

void DrawText(CPGraphicEnv& env, int32_t hj, int32_t left, int32_t right, int32_t vj, int32_t top, int32_t bottom,
              const std::string& text) {
    Str255 p;
    CPScriptToPascal(text, p);
    env.DrawJustifString(HJ(hj), short(left), short(right), VJ(vj), short(top), short(bottom), p);
}

bool Meets(const Rect& a, const Rect& r) {
    return r.left <= a.right && r.top <= a.bottom && a.left <= r.right && a.top <= r.bottom;
}

// A folder or file name that stays inside its container.
bool SafeName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/:\\") == std::string::npos;
}

// The file of that name in the container, when it is one.
bool SubFile(const CPFileContainer& container, const std::string& name, FSSpec* file) {
    return SafeName(name) && container.GetSubFileSpec(CPScriptPascal(name), file) && CPIsFile(*file);
}

uint32_t FileType(const FSSpec& file) {
    PlatformFInfo info;
    return PlatformGetFInfo(file, &info) == kNoErr ? info.fdType : 0;
}

} // namespace

CPDocMaker::CPDocMaker(CPCommandHandler* handler, const CPFileContainer& container, CPSimpleScriptRef* script,
                       const CPPrintFormat& format, CPDocVariablesProvider* provider)
    : CPSimpleScriptRunner(handler, container), fScript(script), fFormat(format), fProvider(provider) {}

void CPDocMaker::Run(CPGraphicEnv* env, Rect page) {
    fEnv = env;
    fPage = page;
    fLine = 0;
    if (fScript && fScript->GetStream()) {
        fScript->GetStream()->SetMarker(0, kCPFromStart);
        ExecuteScript(*fScript);
    }
    fEnv = nullptr;
}

bool CPDocMaker::MakeDoc(FSSpec& file) {
    std::string name = CPScriptText(file.name);
    if (name.size() + 4 > 255) return false;
    name += ".pdf";
    CPScriptToPascal(name, file.name);
    const std::string path = PlatformSpecPath(file);
    // An older document of that name gives way; one that cannot is not written over.
    PlatformFInfo info;
    if (PlatformGetFInfo(file, &info) == kNoErr && PlatformDelete(file) != kNoErr) return false;
    // The sheet of the format, its printable area the page, as it prints.
    const Rect paper = fFormat.GetPaperRect();
    const PlatformFRect box =
        PlatformMakeRect(0, 0, float(paper.right - paper.left), float(paper.bottom - paper.top));
    auto context = PlatformCGContext::ForPdfFile(path, box);
    if (!context) return false;
    context->SetPdfTitle(PlatformMacRomanToUTF8(std::string_view(name.data(), name.size() - 4)));
    context->BeginPage(box);
    {
        CPQuartzGraphicEnv env(context.get(), paper, false);
        Run(&env, fFormat.GetDrawingRect());
    }
    context->EndPage();
    context->Finish();
    context.reset();
    if (PlatformGetFInfo(file, &info) != kNoErr) return false;
    info.fdType = Code("PDF ");
    info.fdCreator = Code("????");
    PlatformSetFInfo(file, info);
    return true;
}

void CPDocMaker::Paginate(Rect r, short* across, short* down, bool*) {
    fPage = r;
    if (across) *across = 1;
    if (down) *down = 1;
}

void CPDocMaker::PrintContents(CPPrintDoc&, CPPrintPage&, CPGraphicEnv* env, Rect r) {
    if (env) Run(env, r);
}

bool CPDocMaker::ExecuteCommand(int32_t id, CPSimpleScriptReader& reader, const unsigned char* command,
                                bool hasOptions, bool* atEnd) {
    std::unique_ptr<CPDocMakerItem> item;
    if (CPScriptIs(command, "STYLE")) {
        *atEnd = DoSetStyle(id, reader, hasOptions);
        return true;
    }
    if (CPScriptIs(command, "COLUMN")) {
        *atEnd = DoSetColumn(id, reader, hasOptions);
        return true;
    }
    if (CPScriptIs(command, "TEXT")) item = std::make_unique<CPDocMakerTextItem>(this, id, fPage);
    else if (CPScriptIs(command, "PICT")) item = std::make_unique<CPDocMakerPictureItem>(this, id, fPage);
    else if (CPScriptIs(command, "DOC")) item = std::make_unique<CPDocMakerDocItem>(this, id, fPage);
    else if (CPScriptIs(command, "TABLE")) item = std::make_unique<CPDocMakerTableItem>(this, id, fPage);
    else return false;
    std::vector<Option> options;
    *atEnd = ReadOptions(reader, hasOptions, options);
    for (const Option& o : options)
        item->SetProperty(CPScriptText(o.name), CPScriptText(o.raw), CPScriptText(o.value));
    if (fEnv) item->Draw(*fEnv, fPage);
    return true;
}

bool CPDocMaker::GetVar(const unsigned char* name, int32_t* ownerId, unsigned char* value, int32_t index) {
    if (fProvider) {
        std::string asked = CPScriptText(name);
        if (fLine > 0) asked += std::to_string(fLine);
        Str255 pascal;
        CPScriptToPascal(asked, pascal);
        if (fProvider->EvaluateVariable(pascal, value, kCPDocVariableScript)) return true;
    }
    return CPSimpleScriptRunner::GetVar(name, ownerId, value, index);
}

unsigned char* CPDocMaker::EvaluateVar(const unsigned char* text, unsigned char* result) {
    fLine = 0;
    return CPSimpleScriptRunner::EvaluateVar(text, result);
}

unsigned char* CPDocMaker::EvaluateVar(const unsigned char* text, short line, unsigned char* result) {
    fLine = line;
    CPSimpleScriptRunner::EvaluateVar(text, result);
    fLine = 0;
    return result;
}

std::string CPDocMaker::Evaluate(const std::string& raw, short line) {
    Str255 in, out;
    CPScriptToPascal(raw, in);
    EvaluateVar(in, line, out);
    return CPScriptText(out);
}

bool CPDocMaker::DoSetStyle(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    std::string name, var, definition;
    for (const Option& o : options) {
        const std::string key = CPScriptText(o.name);
        if (key == "NAME") name = CPScriptText(o.value);
        else if (key == "VAR") var = CPScriptText(o.value);
        else if (!key.empty()) definition += key + "=" + CPScriptText(o.raw) + "\t";
    }
    name = CPScriptCut(name, 32);
    if (!var.empty()) SetVar(id, CPScriptPascal(var), CPScriptPascal(name));
    if (!name.empty()) SetStyle(id, name, CPScriptCut(definition, 255));
    return end;
}

bool CPDocMaker::DoSetColumn(int32_t id, CPSimpleScriptReader& reader, bool hasOptions) {
    std::vector<Option> options;
    const bool end = ReadOptions(reader, hasOptions, options);
    CPDocMakerColumn column;
    std::string var;
    for (const Option& o : options) {
        const std::string key = CPScriptText(o.name), raw = CPScriptText(o.raw), value = CPScriptText(o.value);
        int32_t code = 0;
        if (key == "NAME") column.name = CPScriptCut(value, 32);
        else if (key == "VAR") var = value;
        else if (key == "WIDTH") column.width = raw == "REMAINING" ? -1 : CPScriptNumber(value);
        else if (key == "TITLE") column.title = raw;
        else if (key == "TITLE_STYLE") column.titleStyle = value;
        else if (key == "CONTENT") column.content = raw;
        else if (key == "CONTENT_STYLE") column.contentStyle = value;
        else if (CPScriptSame(key, "TITLE_HJUSTIF") && (code = Justif(value, false))) column.titleHJustif = uint8_t(code);
        else if (CPScriptSame(key, "TITLE_VJUSTIF") && (code = Justif(value, true))) column.titleVJustif = uint8_t(code);
        else if (CPScriptSame(key, "CONTENT_HJUSTIF") && (code = Justif(value, false))) column.contentHJustif = uint8_t(code);
        else if (CPScriptSame(key, "CONTENT_VJUSTIF") && (code = Justif(value, true))) column.contentVJustif = uint8_t(code);
    }
    if (!var.empty()) SetVar(id, CPScriptPascal(var), CPScriptPascal(column.name));
    if (!column.name.empty()) SetColumn(id, column.name, column);
    return end;
}

bool CPDocMaker::SetStyle(int32_t id, const std::string& name, const std::string& definition) {
    for (auto it = fStyles.rbegin(); it != fStyles.rend(); ++it)
        if (it->scriptID == id && CPScriptSame(it->name, name)) {
            it->definition = definition;
            return true;
        }
    fStyles.push_back({id, name, definition});
    return false;
}

bool CPDocMaker::GetStyle(const std::string& name, int32_t* id, std::string* definition) const {
    for (auto it = fStyles.rbegin(); it != fStyles.rend(); ++it)
        if (CPScriptSame(it->name, name)) {
            if (id) *id = it->scriptID;
            if (definition) *definition = it->definition;
            return true;
        }
    return false;
}

bool CPDocMaker::SetColumn(int32_t id, const std::string& name, const CPDocMakerColumn& column) {
    CPDocMakerColumn record = column;
    record.scriptID = id;
    for (auto it = fColumns.rbegin(); it != fColumns.rend(); ++it)
        if (it->scriptID == id && CPScriptSame(it->name, name)) {
            *it = record;
            return true;
        }
    fColumns.push_back(record);
    return false;
}

bool CPDocMaker::GetColumn(const std::string& name, int32_t* id, CPDocMakerColumn* column) const {
    for (auto it = fColumns.rbegin(); it != fColumns.rend(); ++it)
        if (CPScriptSame(it->name, name)) {
            if (id) *id = it->scriptID;
            if (column) *column = *it;
            return true;
        }
    return false;
}

unsigned char CPScriptFace(const std::string& letters) {
    unsigned char face = 0;
    if (letters.find('B') != std::string::npos) face |= 1;
    if (letters.find('I') != std::string::npos) face |= 2;
    if (letters.find('U') != std::string::npos) face |= 4;
    return face;
}

bool CPScriptColor(const std::string& text, RGBColor* color, uint16_t gray) {
    const struct {
        const char* name;
        RGBColor color;
    } kNames[] = {{"BLACK", {0x0000, 0x0000, 0x0000}},  {"GRAY", {gray, gray, gray}},
                  {"WHITE", {0xEEEE, 0xEEEE, 0xEEEE}},  {"YELLOW", {0xFC00, 0xF37D, 0x052F}},
                  {"MAGENTA", {0xF2D7, 0x0856, 0x84EC}}, {"RED", {0xDD6B, 0x08C2, 0x06A2}},
                  {"CYAN", {0x0241, 0xAB54, 0xEAFF}},    {"GREEN", {0x0000, 0x8000, 0x11B0}},
                  {"BLUE", {0x0000, 0x0000, 0xD400}}};
    for (const auto& n : kNames)
        if (CPScriptSame(text, n.name)) {
            *color = n.color;
            return true;
        }
    const size_t first = text.find(',');
    if (first == std::string::npos) return false;
    color->red = ColorComponent(text.substr(0, first));
    const size_t second = text.find(',', first + 1);
    if (second == std::string::npos) return false;
    color->green = ColorComponent(text.substr(first + 1, second - first - 1));
    color->blue = ColorComponent(text.substr(second + 1));
    return true;
}

bool CPDocMaker::GetColor(const std::string& text, RGBColor* color) {
    RGBColor read = *color;
    if (!CPScriptColor(text, &read, 0x8888)) return false;
    *color = read;
    return true;
}

void CPDocMaker::GetTextStyle(const std::string& definition, short* font, short* size, unsigned char* face,
                              RGBColor* color) {
    *font = 3;
    *size = 12;
    *face = 0;
    *color = kCPBlackColor;
    size_t at = 0;
    while (at < definition.size()) {
        size_t end = definition.find('\t', at);
        if (end == std::string::npos) end = definition.size();
        const std::string part = definition.substr(at, end - at);
        at = end + 1;
        const size_t equal = part.find('=');
        if (equal == std::string::npos) continue;
        const std::string key = part.substr(0, equal), value = Evaluate(part.substr(equal + 1));
        if (CPScriptSame(key, "FONT")) {
            Str255 p;
            CPScriptToPascal(value, p);
            *font = CPImpGetTextFont(p);
        } else if (CPScriptSame(key, "SIZE")) {
            *size = short(CPScriptNumber(value));
        } else if (key == "FACE") {
            *face = CPScriptFace(value);
        } else if (key == "COLOR") {
            RGBColor c;
            if (GetColor(value, &c)) *color = c;
        }
    }
}

// ---------------------------------------------------------------- items

void CPDocMakerItem::SetProperty(const std::string& name, const std::string&, const std::string& value) {
    if (name == "NAME") fName = value;
}

void CPDocMakerTextItem::SetProperty(const std::string& name, const std::string& raw, const std::string& value) {
    const int32_t p = CPScriptNumber(value);
    int32_t code = 0;
    if (CPScriptSame(name, "HPOS")) fLeft = fRight = p;
    else if (CPScriptSame(name, "VPOS")) fTop = fBottom = p;
    else if (CPScriptSame(name, "LEFT")) fLeft = p;
    else if (CPScriptSame(name, "LEFT_R")) fLeft = fPage.right - p;
    else if (CPScriptSame(name, "RIGHT")) fRight = p;
    else if (CPScriptSame(name, "RIGHT_R")) fRight = fPage.right - p;
    else if (CPScriptSame(name, "TOP")) fTop = p;
    else if (CPScriptSame(name, "TOP_B")) fTop = fPage.bottom - p;
    else if (CPScriptSame(name, "BOTTOM")) fBottom = p;
    else if (CPScriptSame(name, "BOTTOM_B")) fBottom = fPage.bottom - p;
    else if (CPScriptSame(name, "TEXT")) fText = value;
    else if (CPScriptSame(name, "FONT")) fFont = value;
    else if (CPScriptSame(name, "SIZE")) fSize = value;
    else if (CPScriptSame(name, "FACE")) fFace = value;
    else if (CPScriptSame(name, "STYLE")) fStyle = value;
    else if (CPScriptSame(name, "HJUSTIF")) { if ((code = Justif(value, false))) fHJustif = code; }
    else if (CPScriptSame(name, "VJUSTIF")) { if ((code = Justif(value, true))) fVJustif = code; }
    else if (CPScriptSame(name, "COLOR")) fColor = raw;
    else CPDocMakerItem::SetProperty(name, raw, value);
}

void CPDocMakerTextItem::Draw(CPGraphicEnv& env, Rect&) {
    short font = 0, size = 12;
    unsigned char face = 0;
    RGBColor color = kCPBlackColor;
    std::string definition;
    if (!fStyle.empty() && fOwner->GetStyle(fStyle, nullptr, &definition))
        fOwner->GetTextStyle(definition, &font, &size, &face, &color);
    if (!fFont.empty()) {
        Str255 p;
        CPScriptToPascal(fOwner->Evaluate(fFont), p);
        font = CPImpGetTextFont(p);
    }
    if (!fSize.empty()) size = short(CPScriptNumber(fOwner->Evaluate(fSize)));
    if (!fColor.empty() && !CPDocMaker::GetColor(fOwner->Evaluate(fColor), &color)) color = kCPBlackColor;
    face |= CPScriptFace(fFace);
    env.SetTextStyle(font, size, face, 1);
    env.SetForeColor(color);
    DrawText(env, fHJustif, fLeft, fRight, fVJustif, fTop, fBottom, fText);
}

void CPDocMakerFileItem::SetProperty(const std::string& name, const std::string& raw, const std::string& value) {
    const int32_t p = CPScriptNumber(value);
    int32_t code = 0;
    if (CPScriptSame(name, "HREF")) fHRef = p;
    else if (CPScriptSame(name, "HPOS")) fHPos = p;
    else if (CPScriptSame(name, "VREF")) fVRef = p;
    else if (CPScriptSame(name, "VPOS")) fVPos = p;
    else if (CPScriptSame(name, "HALIGN")) { if ((code = Justif(value, false)) && code < 4) fHAlign = code; }
    else if (CPScriptSame(name, "VALIGN")) { if ((code = Justif(value, true)) && code < 4) fVAlign = code; }
    else if (CPScriptSame(name, "WIDTH")) fWidth = CPScriptSame(value, "DEFAULT") ? -1 : p;
    else if (CPScriptSame(name, "HEIGHT")) fHeight = CPScriptSame(value, "DEFAULT") ? -1 : p;
    else if (CPScriptSame(name, "MODE")) {
        if (CPScriptSame(value, "NORMAL")) fMode = 0;
        else if (CPScriptSame(value, "TRANSPARENT")) fMode = 36;
    } else if (CPScriptSame(name, "HNBR")) fHCount = CPScriptSame(value, "INF") ? 65535 : uint16_t(p);
    else if (CPScriptSame(name, "VNBR")) fVCount = CPScriptSame(value, "INF") ? 65535 : uint16_t(p);
    else if (CPScriptSame(name, "FOLDER")) {
        if (!fFolder.empty() && fFolder.size() < 255) fFolder += ':';
        fFolder = CPScriptCut(fFolder + raw, 255);
    } else if (CPScriptSame(name, "FILE")) fFile = raw;
    else CPDocMakerItem::SetProperty(name, raw, value);
}

bool CPDocMakerItem::ResolveFolders(const CPFileContainer& from, const std::string& path, CPFileContainer* result) {
    *result = from;
    size_t at = 0;
    while (!path.empty() && at <= path.size()) {
        size_t end = path.find(':', at);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(at, end - at);
        if (!SafeName(name)) return false;
        *result = CPFileContainer(result, CPScriptPascal(name));
        at = end + 1;
    }
    return true;
}

bool CPDocMakerFileItem::FindFile(CPFileContainer* container, std::string* name) {
    if (fFile.empty()) return false;
    if (!ResolveFolders(fOwner->GetContainer(), fOwner->Evaluate(fFolder), container)) return false;
    *name = fOwner->Evaluate(fFile);
    FSSpec file;
    return SubFile(*container, *name, &file);
}

void CPDocMakerFileItem::Draw(CPGraphicEnv& env, Rect& R) {
    CPFileContainer container;
    std::string name;
    if (!FindFile(&container, &name)) {
        if (!fFile.empty()) PlatformLog("layout: no file " + fOwner->Evaluate(fFile) + " to draw");
        return;
    }
    int32_t naturalWidth = 0, naturalHeight = 0;
    if (!Measure(container, name, &naturalWidth, &naturalHeight)) return;
    FSSpec file;
    SubFile(container, name, &file);
    const int32_t W = fWidth == -1 ? naturalWidth : fWidth;
    const int32_t H = fHeight == -1 ? naturalHeight : fHeight;
    // A tile of no size has no place on the page.
    if (W <= 0 || H <= 0) return;
    int32_t x = R.left + fHRef + fHPos;
    if (fHAlign == 2) x = R.right - W - fHRef - fHPos;
    if (fHAlign == 3) x = ((R.right - W) >> 1) - fHRef - fHPos;
    int32_t y = R.top + fVRef + fVPos;
    if (fVAlign == 2) y = R.bottom - H - fVRef - fVPos;
    if (fVAlign == 3) y = ((R.bottom - H) >> 1) - fVRef - fVPos;
    int32_t n = (R.right - x) / W + 1, m = (R.bottom - y) / H + 1;
    if (fHCount != 65535) n = std::min(n, fHCount);
    if (fVCount != 65535) m = std::min(m, fVCount);
    if (n <= 0 || m <= 0) return;
    fBounds = Rect{short(y), short(x), short(y + m * H), short(x + n * W)};
    if (!Meets(fBounds, R)) return;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < m; ++j) {
            Rect tile{short(y + j * H), short(x + i * W), short(y + (j + 1) * H), short(x + (i + 1) * W)};
            if (Meets(tile, R)) DrawTile(env, file, tile);
        }
}

bool CPDocMakerPictureItem::Measure(const CPFileContainer& container, const std::string& name, int32_t* width,
                                    int32_t* height) {
    CPDocMakerImageRef picture(container, name);
    Rect frame;
    if (!picture.GetImageRect(&frame)) {
        PlatformLog("layout: " + name + " is no picture to draw");
        return false;
    }
    *width = frame.right - frame.left;
    *height = frame.bottom - frame.top;
    return true;
}

void CPDocMakerPictureItem::DrawTile(CPGraphicEnv& env, FSSpec& file, Rect& tile) { env.DrawPicture(file, tile); }

bool CPDocMakerDocItem::Measure(const CPFileContainer& container, const std::string& name, int32_t* width,
                                int32_t* height) {
    CPDocMakerDocRef document(container, name);
    Rect box;
    if (document.GetNbOfPages() < 1 || !document.GetDocRect(1, &box)) {
        PlatformLog("layout: " + name + " is no PDF document to draw");
        return false;
    }
    *width = box.right - box.left;
    *height = box.bottom - box.top;
    return true;
}

// The document's first page, scaled into the tile.
void CPDocMakerDocItem::DrawTile(CPGraphicEnv& env, FSSpec& file, Rect& tile) { env.DrawDocument(file, tile); }

// ---------------------------------------------------------------- files the items draw

CPDocMakerImageRef::CPDocMakerImageRef(const CPFileContainer& container, const std::string& name)
    : fFound(SubFile(container, name, &fFile)) {}

const PlatformImage* CPDocMakerImageRef::GetImageRef() {
    if (!fLoaded && fFound) {
        fLoaded = true;
        // A typed QuickDraw picture, else what the platform reads, else an untyped
        // QuickDraw picture.
        const std::string path = PlatformSpecPath(fFile);
        const bool pict = GetImageType() == Code("PICT");
        fPicture = pict ? CPReadPictFile(path) : PlatformImage::ReadFile(path);
        if (!fPicture && !pict) fPicture = CPReadPictFile(path);
    }
    return fPicture ? &*fPicture : nullptr;
}

bool CPDocMakerImageRef::GetImageRect(Rect* frame) {
    const PlatformImage* picture = GetImageRef();
    if (!picture) return false;
    *frame = Rect{0, 0, short(picture->Height()), short(picture->Width())};
    return true;
}

uint32_t CPDocMakerImageRef::GetImageType() const { return fFound ? FileType(fFile) : 0; }

CPDocMakerDocRef::CPDocMakerDocRef(const CPFileContainer& container, const std::string& name)
    : fFound(SubFile(container, name, &fFile)) {}

uint32_t CPDocMakerDocRef::GetDocType() const {
    if (!fFound) return 0;
    uint32_t type = FileType(fFile);
    if (type == 0) {
        char head[4] = {};
        std::ifstream in(PlatformSpecPath(fFile), std::ios::binary);
        if (in.read(head, 4) && std::memcmp(head, "%PDF", 4) == 0) type = Code("PDF ");
    }
    return type;
}

const PlatformPdfDocument* CPDocMakerDocRef::Document() {
    if (!fOpened) {
        fOpened = true;
        if (GetDocType() == Code("PDF ")) fDocument = PlatformPdfDocument::Open(PlatformSpecPath(fFile));
    }
    return fDocument ? &*fDocument : nullptr;
}

short CPDocMakerDocRef::GetNbOfPages() {
    const PlatformPdfDocument* document = Document();
    return document ? short(std::min(document->PageCount(), 32767)) : 0;
}

bool CPDocMakerDocRef::GetDocRect(short page, Rect* box) {
    const PlatformPdfDocument* document = Document();
    if (!document || page < 1 || page > document->PageCount()) return false;
    const PlatformFSize size = document->PageSize(page);
    *box = Rect{0, 0, short(size.height), short(size.width)};
    return true;
}

void CPDocMakerTableItem::SetProperty(const std::string& name, const std::string& raw, const std::string& value) {
    const int32_t p = CPScriptNumber(value);
    int32_t code = 0;
    CPDocMakerColumn column;
    if (CPScriptSame(name, "LEFT")) fLeft = p;
    else if (CPScriptSame(name, "LEFT_R")) fLeft = fPage.right - p;
    else if (CPScriptSame(name, "RIGHT")) fRight = p;
    else if (CPScriptSame(name, "RIGHT_R")) fRight = fPage.right - p;
    else if (CPScriptSame(name, "TOP")) fTop = p;
    else if (CPScriptSame(name, "TOP_B")) fTop = fPage.bottom - p;
    else if (CPScriptSame(name, "COLOR")) fColor = raw;
    else if (CPScriptSame(name, "HHEIGHT")) fHeaderHeight = p;
    else if (CPScriptSame(name, "LHEIGHT")) fLineHeight = p;
    else if (CPScriptSame(name, "LCOLOR")) fLineColor = raw;
    else if (CPScriptSame(name, "HJUSTIF")) { if ((code = Justif(value, false))) fHJustif = uint8_t(code); }
    else if (CPScriptSame(name, "COLUMN")) { if (fOwner->GetColumn(value, nullptr, &column)) fColumns.push_back(column); }
    else if (CPScriptSame(name, "LINES")) fLines = p;
    else CPDocMakerItem::SetProperty(name, raw, value);
}

void CPDocMakerTableItem::Draw(CPGraphicEnv& env, Rect&) {
    // Columns of a negative width other than "remaining" count as 0 wide everywhere.
    int32_t fixed = 0;
    for (const CPDocMakerColumn& c : fColumns)
        if (c.width > 0) fixed += c.width;
    const bool full = fHJustif == 4;
    std::vector<int32_t> widths;
    for (const CPDocMakerColumn& c : fColumns)
        widths.push_back(c.width == -1 ? (full ? fRight - fLeft - fixed : 0) : std::max(c.width, 0));
    int32_t x0 = fLeft, x1 = fRight;
    if (fHJustif == 1) x1 = fLeft + fixed;
    if (fHJustif == 2) x0 = fRight - fixed;
    if (fHJustif == 3) {
        const int32_t c = (fLeft + fRight) / 2, h = fixed / 2;
        x0 = c - h;
        x1 = c + h;
    }
    const int32_t y0 = fTop, y1 = fTop + fLineHeight * fLines + fHeaderHeight;
    RGBColor color = kCPBlackColor;
    if (!fColor.empty() && !CPDocMaker::GetColor(fColor, &color)) color = kCPBlackColor;
    if (!fLineColor.empty()) {
        RGBColor lines = kCPBlackColor;
        if (!CPDocMaker::GetColor(fLineColor, &lines)) lines = kCPBlackColor;
        env.SetForeColor(lines);
        for (int32_t k = 1; k < fLines; ++k) {
            const int32_t y = y0 + fHeaderHeight + k * fLineHeight;
            env.MoveTo(short(x0), short(y));
            env.LineTo(short(x1 - 1), short(y));
        }
    }
    env.SetForeColor(color);
    int32_t s = 0;
    for (size_t i = 0; i + 1 < widths.size(); ++i) {
        s += widths[i];
        env.MoveTo(short(x0 + s), short(y0));
        env.LineTo(short(x0 + s), short(y1 - 1));
    }
    // One row of texts: titles (line 0) or the cells of line k.
    const auto row = [&](int32_t line, int32_t top, int32_t bottom) {
        int32_t sum = 0;
        for (size_t i = 0; i < fColumns.size(); ++i) {
            const CPDocMakerColumn& c = fColumns[i];
            RGBColor textColor = color;
            std::string definition;
            if (!(line ? c.contentStyle : c.titleStyle).empty() &&
                fOwner->GetStyle(line ? c.contentStyle : c.titleStyle, nullptr, &definition)) {
                short font = 0, size = 12;
                unsigned char face = 0;
                fOwner->GetTextStyle(definition, &font, &size, &face, &textColor);
                env.SetTextStyle(font, size, face, 1);
            }
            env.SetForeColor(textColor);
            const std::string text = fOwner->Evaluate(line ? c.content : c.title, short(line));
            DrawText(env, line ? c.contentHJustif : c.titleHJustif, x0 + sum + 5, x0 + sum + widths[i] - 5,
                     line ? c.contentVJustif : c.titleVJustif, top, bottom, text);
            sum += widths[i];
        }
    };
    row(0, y0, y0 + fHeaderHeight);
    for (int32_t k = 1; k <= fLines; ++k)
        row(k, y0 + fHeaderHeight + fLineHeight * (k - 1), y0 + fHeaderHeight + fLineHeight * k);
    env.SetForeColor(color);
    if (fHeaderHeight > 0 && fLines > 0) {
        env.MoveTo(short(x0), short(y0 + fHeaderHeight));
        env.LineTo(short(x1 - 1), short(y0 + fHeaderHeight));
    }
    env.FrameRect(Rect{short(y0), short(x0), short(y1), short(x1)});
    env.SetForeColor(kCPBlackColor);
}
