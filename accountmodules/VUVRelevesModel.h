// The bank statements of an account, derived from its reconciled operations: a
// statement is a run of consecutive operations carrying one statement number when
// they are read in reconciliation-date order. The model keeps the operations sorted
// and the statements derived; once derived, one added or removed operation re-derives
// only the statements around it and shifts the balances of the later ones.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <algorithm>
#include <utility>
#include <vector>

// Plain bytes, so that keeping 100,000 of them sorted moves memory and nothing else.
struct VUVReleveOpItem {
    uint32_t datePointe = 0;
    std::array<char, 6> releve{}; // at most 5 characters, zero-filled
    double montant = 0;
    short mode = 0;

    VUVReleveOpItem() = default;
    VUVReleveOpItem(uint32_t date, const std::string& number, double amount, short modeId)
        : datePointe(date), montant(amount), mode(modeId) {
        std::memcpy(releve.data(), number.data(), std::min<size_t>(number.size(), 5));
    }
    std::string Number() const { return std::string(releve.data()); }
};

struct VUVReleveItem {
    std::string releve;
    uint32_t dateDebut = 0, dateFin = 0;
    double soldeDebut = 0, soldeFin = 0;
    double debits = 0, credits = 0;
    uint32_t nbOperations = 0;
    // The first of its operations in the sorted order.
    uint32_t first = 0;
    // The totals of the separate modes it has operations of, by mode id.
    std::vector<std::pair<short, double>> separes;
};

class VUVRelevesModel {
public:
    // The ids of the modes shown in columns of their own; the statements are derived again.
    void SetSeparateModes(std::vector<short> modes);
    const std::vector<short>& GetSeparateModes() const { return mModes; }
    // The reconciled carried-forward balance: the first statement's opening balance.
    void SetReport(double pointe);
    // Room for that many operations, before a load.
    void Reserve(size_t count) { mOps.reserve(count); }
    void Add(const VUVReleveOpItem& item);
    // False when no operation equals it.
    bool Remove(const VUVReleveOpItem& item);
    void Clear();

    // Derives what is pending. Without any operation there is one empty statement.
    void Update();
    size_t GetCount() {
        Update();
        return mStatements.size();
    }
    // n from 1; false outside.
    bool GetReleve(size_t n, VUVReleveItem& out);
    // The total of the k-th separate mode on statement n; false when it has none.
    bool GetSepare(size_t n, size_t k, double& out);
    bool HasOperations() const { return !mOps.empty(); }
    const std::vector<VUVReleveOpItem>& GetOperations() {
        Update();
        return mOps;
    }

private:
    void Rebuild();
    void Patch(size_t index, int delta);
    void Derive(size_t begin, size_t end, double opening, std::vector<VUVReleveItem>& out) const;
    bool IsSepare(short mode) const;

    std::vector<short> mModes;
    std::vector<VUVReleveOpItem> mOps;
    std::vector<VUVReleveItem> mStatements;
    double mReport = 0;
    bool mDirty = true;  // everything is derived again on the next read
    bool mSorted = true; // the operations were appended while dirty
};
