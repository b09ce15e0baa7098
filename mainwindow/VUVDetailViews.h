// The detail window's views.
#pragma once

#include "mainwindow/VUVDetail.h"
#include "ui/CPListView.h"

#include <vector>

// The window's list: date, account (group windows), label, amount and, when the
// filter asks for it, the running balance. Its lines are the detail's, in order.
class VUVDetailListView : public CPListHeader, public CPListWithHeaderView {
public:
    enum : short { kDateColumn = 1, kCompteColumn, kLibelleColumn, kMontantColumn, kSoldeColumn };

    VUVDetailListView(VUVDetail& detail, CPWindow* window, CPPane* parent);

    CPListHeader* GetHeader() override { return this; }

    // Follows the detail: the line count, then a redraw.
    void Reload();

    void GetLineString(short line, short columnId, unsigned char* text) override;

private:
    static void Libelle(const DetailItem& item, unsigned char* text);
    // Running sums kept until the lines change, so a screen costs its lines only.
    double Solde(short line);

    VUVDetail& mDetail;
    std::vector<double> mSoldes;
};
