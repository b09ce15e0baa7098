#include "accountmodules/VUVCompteNotes.h"

#include "core/CPDates.h"
#include "core/CPElision.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "graphics/CPGraphicEnv.h"
#include "graphics/CPPrintable.h"
#include "mainwindow/VUVPrint.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVCompteSettingsSets.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Texts: the notes' prompts and alerts (357), the window title (360).
enum : short {
    kNotesStrings = 357, kNoNote = 1, kNewNotePrompt = 2, kEmptyName = 3, kNameTaken = 4, kConfirmDelete = 5,
    kDefaultName = 6, kRenamePrompt = 7, kPopupName = 8, kTextName = 9, kNotSavedKept = 10, kNotSavedLost = 11,
    kTitleStrings = 360, kTitleNotes = 14,
};
constexpr short kVUVCompteNotesNumber = 1002;
constexpr uint32_t kCut = 12, kCopy = 13, kPaste = 14, kClear = 15, kSelectAll = 16;
constexpr short kDefaultNoteID = 1000;
constexpr long kPopupHeight = 26, kMargin = 6, kPopupWidth = 260;
constexpr long kFollowSize = 16 | 32;
// The printed text: its size, its line height and the width of a character on average.
constexpr short kPrintSize = 10, kPrintLineHeight = 13, kPrintCharWidth = 6;

std::string Chars(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void SetPascal(unsigned char* out, const std::string& text) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}

} // namespace

// ---------------------------------------------------------------- view

VUVNotesView::VUVNotesView(VUVCompte&, VUVCompteNotes& module, CPWindow* window, CPPane* parent, uint32_t id,
                           long left, long top, long width, long height, long resizing)
    : CPTextView(&module, window, parent, id, left, top, width, height, resizing), mModule(module) {
    mModule.SetNotesView(this);
}

VUVNotesView::~VUVNotesView() {
    if (mModule.GetNotesView() == this) mModule.SetNotesView(nullptr);
}

// ---------------------------------------------------------------- module

VUVCompteNotes::VUVCompteNotes(VUVCompte& compte, bool registered)
    : VUVCompteModule(compte, kVUVCompteNotesNumber), mRegistered(registered) {
    if (mRegistered) compte.SetModuleWindow(kVUVNotesModule, this);
    compte.GetPrefs(mPrefs);
}

VUVCompteNotes::~VUVCompteNotes() {
    // In its own window the module is its display: what is typed is kept as it goes.
    // Too late to keep the text shown: the user is at least told it is lost.
    if (OwnsWindow()) SaveNoteOnLeaving();
    mPopup.reset();
    if (mOwnView) {
        mOwnView->DetachFromParent();
        mOwnView.reset();
    }
    if (mRegistered) {
        GetCompte().SetPrefs(mPrefs);
        if (GetCompte().GetCompteNotes() == this) GetCompte().SetModuleWindow(kVUVNotesModule, nullptr);
    }
}

void VUVCompteNotes::ICompteNotes(CPWindow* window) {
    ICompteModule(window);
    CPWindow* w = GetWindow();
    if (w && OwnsWindow()) {
        unsigned char title[256] = {0};
        w->SetName(GetNamedTitle(kTitleStrings, kTitleNotes, title));
        Rect frame{};
        w->GetContainerFrame(&frame);
        const long width = frame.right - frame.left, height = frame.bottom - frame.top;
        mPopup = std::make_unique<CPPopUpButton>(this, nullptr, kVUVNotesOpenCommand, w, nullptr, 2, kMargin, 4,
                                                 std::min(kPopupWidth, width - 2 * kMargin), kPopupHeight - 6, 0, 0);
        mOwnView = std::make_unique<VUVNotesView>(GetCompte(), *this, w, nullptr, 1, 0, kPopupHeight, width,
                                                  std::max(40L, height - kPopupHeight), kFollowSize);
    }
    // The selector, this window's or the one a display gave, is named for screen readers.
    if (CPPopUpButton* popup = GetNotesPopUpMenu())
        if (PlatformPopUpButton* platform = popup->GetPlatformPopUpButton())
            platform->SetAccessibleName(PlatformMacRomanToUTF8(Chars(CPString(kNotesStrings, kPopupName))));
    if (VUVCompteNotesTextSet* texts = GetCompte().GetCompteNotesText()) texts->AddListener(this, true);
    NotesChanged();
    LoadNote();
    if (w && OwnsWindow()) {
        w->Show();
        if (PlatformWindow* platform = w->GetCocoaWindow(); platform && mView)
            platform->MakeFirstResponder(mView->GetPlatformTextView());
    }
}

short VUVCompteNotes::GetNbOfNotes() {
    VUVCompteNotesTextSet* texts = GetCompte().GetCompteNotesText();
    return texts ? texts->GetResourcesCount() : 0;
}

short VUVCompteNotes::GetNthNote(short position) {
    VUVCompteNotesTextSet* texts = GetCompte().GetCompteNotesText();
    if (!texts || position < 1 || position > texts->GetResourcesCount()) return 0;
    return texts->GetNthResource(position, false);
}

short VUVCompteNotes::GetNotePosition(short id) {
    const short count = GetNbOfNotes();
    for (short n = 1; n <= count; ++n)
        if (GetNthNote(n) == id) return n;
    return 0;
}

bool VUVCompteNotes::NameExists(const unsigned char* name) {
    VUVCompteNotesTextSet* texts = GetCompte().GetCompteNotesText();
    if (!texts) return false;
    const short count = texts->GetResourcesCount();
    for (short n = 1; n <= count; ++n) {
        unsigned char other[256] = {0};
        texts->GetResourceName(texts->GetNthResource(n, false), other);
        if (CPEqualString(other, name, false)) return true;
    }
    return false;
}

short VUVCompteNotes::NewNote(const unsigned char* name) {
    VUVCompteNotesTextSet* texts = GetCompte().GetCompteNotesText();
    if (!texts) return 0;
    const short id = texts->GetUniqueID();
    CPText empty;
    empty.text = CPNewHandle();
    if (!GetCompte().SetNote(id, name, empty)) return 0;
    return id;
}

void VUVCompteNotes::LoadNote() {
    VUVCompteNotesTextSet* texts = GetCompte().GetCompteNotesText();
    if (!texts) return;
    if (mPrefs.defaultNote != 0 && texts->ResourceExists(mPrefs.defaultNote)) {
        LoadNote(mPrefs.defaultNote);
    } else if (texts->GetResourcesCount() == 0) {
        unsigned char name[256] = {0};
        CPString(kNotesStrings, kDefaultName).GetString(name);
        if (const short id = NewNote(name)) {
            mPrefs.defaultNote = id;
            LoadNote(id);
        }
    } else {
        LoadNote(GetNthNote(1));
    }
}

void VUVCompteNotes::LoadNote(short id) {
    if (id == 0) return;
    mCurrentID = id;
    GetCompte().GetNote(id, mName, mText);
    ShowText();
    mPrefs.defaultNote = id;
    if (CPPopUpButton* popup = GetNotesPopUpMenu()) {
        if (const short position = GetNotePosition(id)) popup->SetValue(position);
    }
}

void VUVCompteNotes::ShowText() {
    if (!mView) return;
    NameText();
    // The view keeps what it shows for a text without content: an empty note clears it.
    if (CPGetHandleSize(mText.text) == 0) mView->SetText("", 0);
    else mView->SetText(mText);
}

void VUVCompteNotes::NameText() {
    PlatformTextView* text = mView ? mView->GetPlatformTextView() : nullptr;
    if (!text) return;
    unsigned char name[256] = {0};
    CPString(kNotesStrings, kTextName).GetString(name);
    CPStrInsertVar(name, 1, mName);
    text->SetAccessibleName(PlatformMacRomanToUTF8(Chars(name)));
}

bool VUVCompteNotes::SaveNote() {
    if (mCurrentID == 0) return true;
    VUVCompteNotesTextSet* texts = GetCompte().GetCompteNotesText();
    // A note deleted elsewhere is not brought back.
    if (!texts || !texts->ResourceExists(mCurrentID)) return true;
    if (mView) {
        mView->GetText(mText);
        // An emptied note stays a note: its text is present, without characters.
        if (!mText.text) mText.text = CPNewHandle();
    }
    try {
        return GetCompte().SetNote(mCurrentID, mName, mText);
    } catch (const CPException&) {
        return false;
    }
}

bool VUVCompteNotes::KeepNote() {
    if (SaveNote()) return true;
    CPAsk().Alert(CPListMessage(kNotesStrings, kNotSavedKept, mName));
    return false;
}

void VUVCompteNotes::SaveNoteOnLeaving() {
    // Too late to keep the text shown: the user is at least told it is lost.
    if (!SaveNote()) CPAsk().Alert(CPListMessage(kNotesStrings, kNotSavedLost, mName));
}

bool VUVCompteNotes::CloseAsked() {
    // The window stays open, with the text, while the text cannot be written.
    if (OwnsWindow() && !KeepNote()) return false;
    return VUVCompteModule::CloseAsked();
}

void VUVCompteNotes::NotesChanged() {
    CPPopUpButton* popup = GetNotesPopUpMenu();
    if (!popup) return;
    popup->RemoveItems();
    VUVCompteNotesTextSet* texts = GetCompte().GetCompteNotesText();
    const short count = texts ? texts->GetResourcesCount() : 0;
    if (count == 0) {
        unsigned char none[256] = {0};
        CPString(kNotesStrings, kNoNote).GetString(none);
        popup->AddItem(none, false, false, false);
        return;
    }
    for (short n = 1; n <= count; ++n) {
        unsigned char name[256] = {0};
        texts->GetResourceName(texts->GetNthResource(n, false), name);
        popup->AddItem(name, true, false, false);
    }
    if (const short position = mCurrentID ? GetNotePosition(mCurrentID) : 0) popup->SetValue(position);
}

bool VUVCompteNotes::AskName(short prompt, unsigned char* name) {
    for (;;) {
        if (!CPAskDialog(kNotesStrings, prompt, name)) return false;
        if (name[0] == 0) CPAlertDialog(kNotesStrings, kEmptyName);
        else if (NameExists(name)) CPAlertDialog(kNotesStrings, kNameTaken);
        else return true;
    }
}

void VUVCompteNotes::DoCmdNewNote() {
    unsigned char name[256] = {0};
    if (!AskName(kNewNotePrompt, name) || !KeepNote()) return;
    if (const short id = NewNote(name)) LoadNote(id);
}

void VUVCompteNotes::DoCmdRenameNote() {
    if (mCurrentID == 0) return;
    unsigned char name[256];
    std::memcpy(name, mName, size_t(mName[0]) + 1);
    if (!AskName(kRenamePrompt, name)) return;
    std::memcpy(mName, name, size_t(name[0]) + 1);
    if (VUVCompteNotesTextSet* texts = GetCompte().GetCompteNotesText()) texts->SetResourceName(mCurrentID, mName);
    NotesChanged();
    NameText();
}

void VUVCompteNotes::DoCmdDeleteNote() {
    if (mCurrentID == 0 || !CPConfirmDialog(kNotesStrings, kConfirmDelete)) return;
    const short id = mCurrentID;
    mCurrentID = 0;
    GetCompte().DeleteNote(id);
    LoadNote();
}

void VUVCompteNotes::DoCmdOpenNote(short position) {
    if (position < 1 || position > GetNbOfNotes()) return;
    // The note shown stays while its text cannot be written.
    if (!KeepNote()) {
        NotesChanged();
        return;
    }
    LoadNote(GetNthNote(position));
}

void VUVCompteNotes::DoCmdInsertDate() {
    if (!mView) return;
    unsigned char text[256] = {0};
    mView->InsertText(CPDateToShortString(CPGetDate(), text));
}

void VUVCompteNotes::DoCmdInsertTime() {
    if (!mView) return;
    unsigned char text[256] = {0};
    mView->InsertText(CPTimeToString(CPGetDate(), text));
}

uint32_t VUVCompteNotes::GetModuleType() {
    return CPFourCC("eNot");
}

bool VUVCompteNotes::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    bool on = true, mark = false;
    switch (command) {
    case kCut:
    case kCopy:
    case kClear: on = mView && mView->TextIsSelected(); break;
    case kPaste:
    case kSelectAll:
    case kVUVNotesOpenCommand:
    case kVUVNotesInsertDateCommand:
    case kVUVNotesInsertTimeCommand:
    case kVUVNotesNewCommand:
    case kVUVNotesDeleteCommand:
    case kVUVNotesRenameCommand: break;
    case kVUVNotesShowCommand: mark = GetWindow() && GetWindow()->IsInFront(); break;
    default:
        if (command >= 3500 && command <= 3504) break;
        return VUVCompteModule::GetCommandState(command, enabled, checked);
    }
    if (enabled) *enabled = on;
    if (checked) *checked = mark;
    return true;
}

bool VUVCompteNotes::DoCommand(uint32_t command) {
    switch (command) {
    case kCut: if (mView) mView->Cut(); return true;
    case kCopy: if (mView) mView->Copy(); return true;
    case kClear: if (mView) mView->Clear(); return true;
    case kPaste: if (mView) mView->Paste(); return true;
    case kSelectAll: if (mView) mView->SelectAll(); return true;
    case kVUVNotesOpenCommand: {
        // The pop-up acts as a menu of the notes: its choice is read once.
        if (CPPopUpButton* popup = GetNotesPopUpMenu()) DoCmdOpenNote(short(popup->GetValue()));
        return true;
    }
    case kVUVNotesInsertDateCommand: DoCmdInsertDate(); return true;
    case kVUVNotesInsertTimeCommand: DoCmdInsertTime(); return true;
    case kVUVNotesNewCommand: DoCmdNewNote(); return true;
    case kVUVNotesDeleteCommand: DoCmdDeleteNote(); return true;
    case kVUVNotesRenameCommand: DoCmdRenameNote(); return true;
    case kVUVNotesShowCommand:
        if (!OwnsWindow()) return false;
        MoveToFront();
        return true;
    default: break;
    }
    if (command >= 3500 && command <= 3504) return true;
    return VUVCompteModule::DoCommand(command);
}

void VUVCompteNotes::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    VUVCompteNotesTextSet* texts = GetCompte().GetCompteNotesText();
    if (texts && sender == static_cast<CPBroadcaster*>(texts)) {
        if (broadcastClass == kCPResourceSetMessage) NotesChanged();
        return;
    }
    VUVCompteModule::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- printing

std::vector<std::string> VUVCompteNotes::PrintedLines(CPGraphicEnv*, short width) {
    // What is printed is what is shown.
    if (mView) {
        mView->GetText(mText);
    }
    std::string text(mText.text ? *mText.text : "", CPGetHandleSize(mText.text));
    text = text.substr(0, text.find('\0'));
    const size_t perLine = size_t(std::max<short>(10, short(width / kPrintCharWidth)));
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        // Long paragraphs break at the last space that fits, else where the line is full.
        while (paragraph.size() > perLine) {
            size_t cut = paragraph.rfind(' ', perLine);
            if (cut == std::string::npos || cut == 0) cut = perLine;
            lines.push_back(paragraph.substr(0, cut));
            paragraph.erase(0, paragraph[cut] == ' ' ? cut + 1 : cut);
        }
        lines.push_back(paragraph);
        if (end == text.size()) break;
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

void VUVCompteNotes::Paginate(Rect page, short* across, short* down, bool* acrossFirst) {
    const Rect content = VUVGetDefaultContentRect(page);
    mPrintLinesPerPage = short(std::max(1, (content.bottom - content.top) / kPrintLineHeight));
    const size_t lines = PrintedLines(nullptr, short(content.right - content.left)).size();
    if (across) *across = 1;
    if (down) *down = short(std::max<size_t>(1, (lines + size_t(mPrintLinesPerPage) - 1) / size_t(mPrintLinesPerPage)));
    if (acrossFirst) *acrossFirst = false;
}

void VUVCompteNotes::PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) {
    if (!env) return;
    Rect header{}, footer{};
    VUVGetDefaultHeaderRect(r, &header);
    VUVGetDefaultFooterRect(r, &footer);
    unsigned char name[256] = {0};
    GetCompte().GetName(name);
    VUVPrintDefaultHeader(doc, page, env, header, name, nullptr);
    VUVPrintDefaultFooter(doc, page, env, footer);
    const Rect content = VUVGetDefaultContentRect(r);
    if (mPrintLinesPerPage <= 0)
        mPrintLinesPerPage = short(std::max(1, (content.bottom - content.top) / kPrintLineHeight));
    const std::vector<std::string> lines = PrintedLines(env, short(content.right - content.left));
    const size_t first = size_t(std::max<short>(page.GetVPageNbr() - 1, 0)) * size_t(mPrintLinesPerPage);
    env->SetTextStyle(0, kPrintSize, 0, 1);
    for (size_t n = 0; n < size_t(mPrintLinesPerPage) && first + n < lines.size(); ++n) {
        unsigned char text[256] = {0};
        SetPascal(text, lines[first + n]);
        env->MoveTo(content.left, short(content.top + kPrintLineHeight * short(n + 1)));
        env->DrawString(text);
    }
}

// ---------------------------------------------------------------- the account's command

void VUVShowCompteNotes(VUVCompte& compte) {
    VUVShowCompteModule(
        compte.GetCompteNotes(), [&] { return new VUVCompteNotes(compte, true); },
        [](VUVCompteNotes& notes) { notes.ICompteNotes(nullptr); });
}
