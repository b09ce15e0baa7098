#include "accountmodules/VUVRelevesModel.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// By reconciliation date, number, amount, then mode: items equal under it are alike.
bool Less(const VUVReleveOpItem& a, const VUVReleveOpItem& b) {
    if (a.datePointe != b.datePointe) return a.datePointe < b.datePointe;
    if (const int c = std::memcmp(a.releve.data(), b.releve.data(), a.releve.size())) return c < 0;
    if (a.montant != b.montant) return a.montant < b.montant;
    return a.mode < b.mode;
}

} // namespace

void VUVRelevesModel::SetSeparateModes(std::vector<short> modes) {
    mModes = std::move(modes);
    mDirty = true;
}

void VUVRelevesModel::SetReport(double pointe) {
    if (pointe == mReport) return;
    mReport = pointe;
    mDirty = true;
}

void VUVRelevesModel::Clear() {
    mOps.clear();
    mStatements.clear();
    mSorted = true;
    mDirty = true;
}

bool VUVRelevesModel::IsSepare(short mode) const {
    return std::find(mModes.begin(), mModes.end(), mode) != mModes.end();
}

void VUVRelevesModel::Add(const VUVReleveOpItem& item) {
    if (mDirty) {
        // Loading: sorted once, on the next read.
        if (mSorted && !mOps.empty() && Less(item, mOps.back())) mSorted = false;
        mOps.push_back(item);
        return;
    }
    const auto at = std::upper_bound(mOps.begin(), mOps.end(), item, Less);
    const size_t index = size_t(at - mOps.begin());
    mOps.insert(at, item);
    Patch(index, +1);
}

bool VUVRelevesModel::Remove(const VUVReleveOpItem& item) {
    if (!mSorted) {
        std::sort(mOps.begin(), mOps.end(), Less);
        mSorted = true;
    }
    const auto at = std::lower_bound(mOps.begin(), mOps.end(), item, Less);
    if (at == mOps.end() || Less(item, *at)) return false;
    const size_t index = size_t(at - mOps.begin());
    mOps.erase(at);
    if (!mDirty) Patch(index, -1);
    return true;
}

void VUVRelevesModel::Update() {
    if (mDirty) Rebuild();
}

bool VUVRelevesModel::GetReleve(size_t n, VUVReleveItem& out) {
    Update();
    if (n == 0 || n > mStatements.size()) return false;
    out = mStatements[n - 1];
    return true;
}

bool VUVRelevesModel::GetSepare(size_t n, size_t k, double& out) {
    Update();
    if (n == 0 || n > mStatements.size() || k == 0 || k > mModes.size()) return false;
    for (const auto& [mode, total] : mStatements[n - 1].separes)
        if (mode == mModes[k - 1]) {
            out = total;
            return true;
        }
    return false;
}

void VUVRelevesModel::Derive(size_t begin, size_t end, double opening, std::vector<VUVReleveItem>& out) const {
    VUVReleveItem* current = nullptr;
    std::array<char, 6> number{};
    double balance = opening;
    for (size_t i = begin; i < end; ++i) {
        const VUVReleveOpItem& op = mOps[i];
        // The same number only continues the statement just before: met again later,
        // it starts a row of its own.
        if (!current || number != op.releve) {
            out.emplace_back();
            current = &out.back();
            current->releve = op.Number();
            number = op.releve;
            current->dateDebut = op.datePointe;
            current->soldeDebut = balance;
            current->soldeFin = balance;
            current->first = uint32_t(i);
        }
        if (op.montant > 0) current->credits += op.montant;
        else if (op.montant < 0) current->debits -= op.montant;
        ++current->nbOperations;
        current->soldeFin += op.montant;
        current->dateFin = op.datePointe;
        balance = current->soldeFin;
        if (IsSepare(op.mode)) {
            auto& separes = current->separes;
            auto found = std::find_if(separes.begin(), separes.end(), [&](auto& p) { return p.first == op.mode; });
            if (found == separes.end()) separes.emplace_back(op.mode, op.montant);
            else found->second += op.montant;
        }
    }
}

void VUVRelevesModel::Rebuild() {
    if (!mSorted) std::sort(mOps.begin(), mOps.end(), Less);
    mSorted = true;
    mStatements.clear();
    if (mOps.empty()) {
        VUVReleveItem none;
        none.soldeDebut = none.soldeFin = mReport;
        mStatements.push_back(none);
    } else {
        Derive(0, mOps.size(), mReport, mStatements);
    }
    mDirty = false;
}

void VUVRelevesModel::Patch(size_t index, int delta) {
    // The empty account's row, or the last operation gone: a whole derivation costs nothing.
    if (mOps.empty() || mStatements.empty() || mStatements.front().nbOperations == 0) {
        mDirty = true;
        return;
    }
    // The statement the change falls in (in the former order), and its neighbours:
    // the only ones that can split or merge.
    const auto after = std::upper_bound(mStatements.begin(), mStatements.end(), index,
                                        [](size_t i, const VUVReleveItem& s) { return i < s.first; });
    const size_t k = after == mStatements.begin() ? 0 : size_t(after - mStatements.begin()) - 1;
    const size_t lo = k == 0 ? 0 : k - 1;
    const size_t hi = std::min(k + 1, mStatements.size() - 1);
    const size_t begin = mStatements[lo].first;
    const size_t end = size_t(int64_t(mStatements[hi].first) + mStatements[hi].nbOperations + delta);
    const double oldClosing = mStatements[hi].soldeFin;
    std::vector<VUVReleveItem> region;
    Derive(begin, end, mStatements[lo].soldeDebut, region);
    const double shift = (region.empty() ? mStatements[lo].soldeDebut : region.back().soldeFin) - oldClosing;
    for (size_t i = hi + 1; i < mStatements.size(); ++i) {
        VUVReleveItem& s = mStatements[i];
        s.first = uint32_t(int64_t(s.first) + delta);
        s.soldeDebut += shift;
        s.soldeFin += shift;
    }
    mStatements.erase(mStatements.begin() + std::ptrdiff_t(lo), mStatements.begin() + std::ptrdiff_t(hi + 1));
    mStatements.insert(mStatements.begin() + std::ptrdiff_t(lo), std::make_move_iterator(region.begin()),
                       std::make_move_iterator(region.end()));
}
