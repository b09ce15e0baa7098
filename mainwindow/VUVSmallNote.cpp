#include "mainwindow/VUVSmallNote.h"

#include "app/VUVContainer.h"
#include "core/CPString.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <map>
#include <memory>

namespace {

constexpr short kCommandKey = 0x100;
constexpr unsigned char kBackspace = 8;
constexpr short kMinWidth = 120, kMinHeight = 80;
// A note never placed opens at this size, whatever size it has stored.
constexpr short kUnplacedWidth = 400, kUnplacedHeight = 250;
constexpr uint32_t kSaveCommand = 5;
// The paper of a note.
constexpr RGBColor kCPYellowColor{0xFFFF, 0xF5F5, 0x9D9D};

class SmallNote;

std::map<int32_t, SmallNote*>& Notes() {
    static std::map<int32_t, SmallNote*> notes;
    return notes;
}

int32_t sLastReference = 0;

// The window's owner: it holds the text view and speaks for the note to the container.
// Deleting it deletes the window.
class SmallNote : public CPWindowOwner {
public:
    SmallNote(CPPlateformWindowOwnerSupervisor& supervisor, int32_t reference, const unsigned char* title,
              Handle text, const VUVSmallNoteInfos& infos)
        : CPWindowOwner(supervisor), mReference(reference), mInfos(infos) {
        const unsigned char empty[1] = {0};
        // A floating utility window: it stays above the documents it annotates.
        auto* window = new CPWindow(this, kCPUtilityWindow, title ? title : empty,
                                    kCPWindowResizable | kCPWindowClosable, nullptr);
        SetWindow(window);
        KillWindowOnDelete(true);
        Rect r{infos.position.top, infos.position.left, infos.position.bottom, infos.position.right};
        const bool unplaced = infos.position.top == 0 && infos.position.left == 0;
        if (unplaced) r = Rect{0, 0, kUnplacedHeight, kUnplacedWidth};
        if (r.right - r.left < kMinWidth) r.right = int16_t(r.left + kMinWidth);
        if (r.bottom - r.top < kMinHeight) r.bottom = int16_t(r.top + kMinHeight);
        window->SetPosition(r);
        // A note never placed yet opens in the middle of the screen; a placed one stays reachable.
        if (unplaced) {
            window->Center();
        } else {
            window->CheckPosition(&r);
            window->SetPosition(r);
        }
        window->SetMinimumSize(kMinWidth, kMinHeight);
        mText = std::make_unique<CPTextView>(nullptr, window, nullptr, 1, 0, 0, r.right - r.left,
                                             r.bottom - r.top, 2 | 16);
        mText->SetBackgroundColor(kCPYellowColor);
        const size_t size = PlatformGetHandleSize(text);
        if (size) mText->SetText(*text, long(size));
        Notes()[reference] = this;
        window->Show();
        if (PlatformWindow* platform = window->GetCocoaWindow())
            platform->MakeFirstResponder(mText->GetPlatformTextView());
    }

    ~SmallNote() override {
        Notes().erase(mReference);
        mText.reset(); // out of the window before the window goes
    }

    // The text and placement as they are now, told once as the note goes. The note
    // is out of the list of open notes by then, so the container lets it go.
    void ReportClosed() {
        if (mReported || !gContainer || !mText) return;
        mReported = true;
        Notes().erase(mReference);
        SaveContent();
    }

    // Hands the text and placement to the container to be stored; while the note is
    // still listed as open (command 5) the container keeps it.
    void SaveContent() {
        if (!gContainer || !mText) return;
        CPText text;
        mText->GetText(text);
        VUVSmallNoteInfos infos = mInfos;
        if (CPWindow* window = GetWindow()) {
            Rect r;
            window->GetPosition(&r);
            infos.position.top = r.top;
            infos.position.left = r.left;
            infos.position.bottom = r.bottom;
            infos.position.right = r.right;
        }
        gContainer->SmallNoteClosed(mReference, text, infos);
    }

    void ReportDeleted() {
        if (mReported || !gContainer) return;
        mReported = true;
        gContainer->SmallNoteDeleted(mReference);
    }

    // The user closed the window: the text goes to the container, then the owner and
    // its window go.
    bool CloseAsked() override {
        ReportClosed();
        return CPWindowOwner::CloseAsked();
    }
    void WindowClosed() override {
        ReportClosed();
        CPWindowOwner::WindowClosed();
    }

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (command != kSaveCommand) return CPWindowOwner::GetCommandState(command, enabled, checked);
        if (enabled) *enabled = true;
        return true;
    }
    bool DoCommand(uint32_t command) override {
        if (command != kSaveCommand) return CPWindowOwner::DoCommand(command);
        SaveContent();
        return true;
    }

    // Command-W closes, command-S saves, command-delete deletes the note; the rest is the text's.
    bool HandleKeyDown(unsigned char c, short modifiers) override {
        if (!(modifiers & kCommandKey)) return false;
        if (c == 'w' || c == 'W') {
            PlatformWindow* platform = GetWindow() ? GetWindow()->GetCocoaWindow() : nullptr;
            if (platform) platform->PerformClose();
            return true;
        }
        if (c == 's' || c == 'S') return DoCommand(kSaveCommand);
        if (c == kBackspace) {
            ReportDeleted();
            delete this;
            return true;
        }
        return false;
    }

private:
    int32_t mReference;
    VUVSmallNoteInfos mInfos;
    std::unique_ptr<CPTextView> mText;
    bool mReported = false;
};

SmallNote* Find(int32_t reference) {
    auto it = Notes().find(reference);
    return it == Notes().end() ? nullptr : it->second;
}

} // namespace

bool VUVNewSmallNote(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title, Handle text,
                     const VUVSmallNoteInfos& infos, int32_t* reference) {
    try {
        const int32_t made = ++sLastReference;
        new SmallNote(supervisor, made, title, text, infos); // owned by its window's life
        if (reference) *reference = made;
        return true;
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // A note that cannot be made is none.
        return false;
    }
}

bool VUVSelectSmallNote(int32_t reference) {
    SmallNote* note = Find(reference);
    CPWindow* window = note ? note->GetWindow() : nullptr;
    if (!window) return false;
    window->Show();
    return true;
}

void VUVCloseSmallNote(int32_t reference) {
    if (SmallNote* note = Find(reference)) {
        note->ReportClosed();
        delete note;
    }
}

void VUVKillSmallNote(int32_t reference) {
    VUVCloseSmallNote(reference);
}

bool VUVSmallNotesAvailable() { return true; }

CPWindow* VUVGetSmallNoteWindow(int32_t reference) {
    SmallNote* note = Find(reference);
    return note ? note->GetWindow() : nullptr;
}
