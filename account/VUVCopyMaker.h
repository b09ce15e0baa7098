// The steps of a document's copy into another, new and open, document of its kind: its
// header, its stored settings, its record sets, then its dated data gathered, sorted and
// written again; the progress dialog moves between the steps. Accounts and groups derive
// from it with their own steps.
#pragma once

#include <cstdint>
#include <functional>

class CPProgress;

// The copy's failure, in the account's alerts (351/31).
enum : short { kVUVCopyFailedIndex = 31 };

class VUVCopyMaker {
public:
    explicit VUVCopyMaker(CPProgress* dialog) : mDialog(dialog) {}
    virtual ~VUVCopyMaker() = default;
    VUVCopyMaker(const VUVCopyMaker&) = delete;
    VUVCopyMaker& operator=(const VUVCopyMaker&) = delete;

    // An amount of the source in the copy's currency.
    virtual double ConvertToDevise(double amount) = 0;

protected:
    virtual void CopyInfos() = 0;
    virtual void CopyPrefs() = 0;
    virtual void CopyResources() = 0;
    // The dated data: gathered, then sorted and written into the target.
    virtual void CopyData();
    virtual void MakeDataArray() = 0;
    virtual void CopyDataArray() = 0;

    // Runs the steps, first runs before them and last after them. A failure is shown
    // once, then thrown as CPException 0; the target keeps what was copied.
    void CopySteps(const std::function<void()>& first = {}, const std::function<void()>& last = {});

    uint32_t mDevise = 0;
    CPProgress* mDialog;
};
