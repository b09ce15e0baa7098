// The automatic operation dialog, the month combos of scheduled records and bank label
// rules, and the schedule items that the automatic operation and simulation dialogs
// share (next date, period, months, limits, and the loan calculator's result).
#pragma once

#include "records/OperationAuto.h"
#include "records/Schedules.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <memory>

class CPArray;
class VUVCompteServices;

// A combo over the months whose first three entries are relative months; the derived
// combos say which code each entry stands for.
class VUVMonthComboItem : public CPDialogComboItem {
public:
    VUVMonthComboItem(CPDialog* dialog, short textItem, short popUpItem, Point* chooserPosition);
    ~VUVMonthComboItem() override;

    void SetCode(short code);
    short GetCode() { return CodeOf(GetValue()); }
    virtual short PositionOf(short code) = 0;
    virtual short CodeOf(short position) = 0;

protected:
    // Derived constructors call it: the code's meaning is theirs.
    void SetUp(short code);
};

// Codes -3, -2, -1 (month before, of, after the date), 1 to 12 a month; 0 reads as -2.
class VUVOpAutoMonthComboItem : public VUVMonthComboItem {
public:
    VUVOpAutoMonthComboItem(CPDialog* dialog, short textItem, short popUpItem, short code, Point* chooserPosition);
    short PositionOf(short code) override;
    short CodeOf(short position) override;
};

class VUVSimulationMonthComboItem : public VUVOpAutoMonthComboItem {
public:
    using VUVOpAutoMonthComboItem::VUVOpAutoMonthComboItem;
};

// Codes -2, -1, 0 (month before, of, after the date), 1 to 12 a month.
class VUVCompteTelLibMonthItem : public VUVMonthComboItem {
public:
    VUVCompteTelLibMonthItem(CPDialog* dialog, short textItem, short popUpItem, short code, Point* chooserPosition);
    short PositionOf(short code) override { return short(code + 3); }
    short CodeOf(short position) override { return short(position - 3); }
};

// A date that may stay empty until it is required, never before its earliest date.
class VUVLimitDateItem : public CPDialogDateTextItem {
public:
    VUVLimitDateItem(CPDialog* dialog, short item, CPDate date, bool required);
    void SetRequired(bool required);
    bool IsValid(unsigned char* message) override;

private:
    bool mRequired;
};

// Where the schedule items stand in a dialog.
struct VUVScheduleItemNumbers {
    short next, periode, unit, firstMonth, hasDateLimit, dateLimit, hasNbrLimit, numberLimit, amount;
};

class VUVScheduleItems {
public:
    template <class R> VUVScheduleItems(CPDialog* dialog, const VUVScheduleItemNumbers& numbers, const R& record);

    // The limit cannot come before the next date while it is asked for.
    void UpdateDateLimit();
    // After the date limit's check box was pressed.
    void DateLimitChanged();
    // A calculator's result becomes a monthly schedule of its instalments, income for
    // withdrawals and an expense otherwise.
    void ApplyCalculator(const PlacementEmprunt& placement, CPDialogComboItem& depRec);
    // Runs the calculator on the placement; true when its result was applied.
    bool RunCalculator(PlacementEmprunt& placement, bool showCancel, CPDialogComboItem& depRec);
    template <class R> void Store(R& record);

    CPDialogTextItem& Amount() { return *mAmount; }
    CPDialogDateTextItem& Next() { return *mNext; }

private:
    std::unique_ptr<CPDialogDateTextItem> mNext;
    std::unique_ptr<CPDialogMinMaxLongTextItem> mPeriode, mNumberLimit;
    std::unique_ptr<CPDialogPopUpItem> mUnit;
    std::unique_ptr<CPDialogCheckBox> mMonths[12];
    std::unique_ptr<CPDialogCheckBox> mHasDateLimit, mHasNbrLimit;
    std::unique_ptr<VUVLimitDateItem> mDateLimit;
    std::unique_ptr<CPDialogTextItem> mAmount;
};

// The pop-up entry of a period unit (1 day to 5 year), a damaged unit read as months.
short VUVUnitEntry(TimeUnit unit);

template <class R>
VUVScheduleItems::VUVScheduleItems(CPDialog* dialog, const VUVScheduleItemNumbers& n, const R& r) {
    mNext = std::make_unique<CPDialogDateTextItem>(dialog, n.next, CPDate(r.next), true, false);
    mNext->SetNotEmpty(true);
    mPeriode = std::make_unique<CPDialogMinMaxLongTextItem>(dialog, n.periode, long(r.periode), 1, 32000, false);
    mUnit = std::make_unique<CPDialogPopUpItem>(dialog, n.unit, 19, VUVUnitEntry(r.periodeUnit));
    for (short m = 1; m <= 12; ++m)
        mMonths[m - 1] = std::make_unique<CPDialogCheckBox>(dialog, short(n.firstMonth + m - 1),
                                                            VUVSchedule::IsValidMonth(r, uint16_t(m)));
    mHasDateLimit = std::make_unique<CPDialogCheckBox>(dialog, n.hasDateLimit, bool(r.hasDateLimit));
    mDateLimit = std::make_unique<VUVLimitDateItem>(dialog, n.dateLimit, CPDate(r.dateLimit), bool(r.hasDateLimit));
    mHasNbrLimit = std::make_unique<CPDialogCheckBox>(dialog, n.hasNbrLimit, bool(r.hasNbrLimit));
    mNumberLimit =
        std::make_unique<CPDialogMinMaxLongTextItem>(dialog, n.numberLimit, long(r.numberLimit), 0, 32000, false);
    mAmount = std::make_unique<CPDialogTextItem>(dialog, n.amount, r.montant, false, short(255));
}

template <class R> void VUVScheduleItems::Store(R& r) {
    r.next = CPDate(mNext->GetDate());
    r.nextDay = uint16_t(CPGetDayOfMonth(r.next));
    r.periode = int16_t(mPeriode->GetLong());
    r.periodeUnit = TimeUnit(mUnit->GetValue() + 2);
    for (short m = 1; m <= 12; ++m) VUVSchedule::SetMonthFilter(r, uint16_t(m), mMonths[m - 1]->GetValue());
    r.hasDateLimit = mHasDateLimit->GetValue();
    r.dateLimit = CPDate(mDateLimit->GetDate());
    r.hasNbrLimit = mHasNbrLimit->GetValue();
    r.numberLimit = int16_t(mNumberLimit->GetLong());
    mAmount->GetText(r.montant);
}

// Edits an automatic operation: its schedule, the operation it makes and its attached
// predefined splits (16-bit ids); the calculator's run on the linked loan sets
// hasPlacement and the loan itself, on OK only.
bool VUVCompteOpAutomatiqueDialog(VUVCompteServices* compte, unsigned char* name, OperationAuto& record,
                                  CPArray& splitLines, bool& hasPlacement, PlacementEmprunt& placement);
