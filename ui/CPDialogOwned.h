// A dialog or assistant that edits a copy of a settings record for an owner: the owner
// is told once, after the dialog has closed, which request it was, what the settings
// became and whether the user confirmed. The owner decides what to keep.
#pragma once

#include <utility>

template <class T> class CPDialogOwner_T {
public:
    virtual ~CPDialogOwner_T() = default;
    // id: the identifier the owner gave when it asked; ok: the user confirmed.
    virtual void DialogClosed(long id, const T& settings, bool ok) = 0;
};

template <class T> class CPDialogOwned_T {
public:
    explicit CPDialogOwned_T(CPDialogOwner_T<T>* owner) : fOwner(owner) {}
    virtual ~CPDialogOwned_T() = default;
    CPDialogOwned_T(const CPDialogOwned_T&) = delete;
    CPDialogOwned_T& operator=(const CPDialogOwned_T&) = delete;

    CPDialogOwner_T<T>* GetDialogOwner() const { return fOwner; }
    // Forgets the owner (it is going): nothing is handed back then.
    void ForgetDialogOwner() { fOwner = nullptr; }

private:
    CPDialogOwner_T<T>* fOwner;
};

// Made on the stack of the dialog's closing (after its form's DoQuit has closed it):
// when it goes, the owner's DialogClosed runs, once, with what it kept. The owner may
// delete itself from there: nothing of it is touched afterwards.
template <class T> class CPDialogOwnedStackReturn_T {
public:
    CPDialogOwnedStackReturn_T(CPDialogOwner_T<T>* owner, T settings, long id, bool ok)
        : fOwner(owner), fSettings(std::move(settings)), fID(id), fOK(ok) {}
    ~CPDialogOwnedStackReturn_T() {
        if (CPDialogOwner_T<T>* owner = std::exchange(fOwner, nullptr)) owner->DialogClosed(fID, fSettings, fOK);
    }
    CPDialogOwnedStackReturn_T(const CPDialogOwnedStackReturn_T&) = delete;
    CPDialogOwnedStackReturn_T& operator=(const CPDialogOwnedStackReturn_T&) = delete;

    void SetOK(bool ok) { fOK = ok; }
    T& GetSettings() { return fSettings; }

private:
    CPDialogOwner_T<T>* fOwner;
    T fSettings;
    long fID;
    bool fOK;
};
