// A group in memory that keeps invoices, quotes and delivery notes in a list and
// announces each change as the group file does ('USER' 17 to 19).
#pragma once

#include "app/VUV3UserPreferences.h"
#include "tests/support/MemoryUserPreferences.h"

#include <vector>

// Invoices kept in memory and announced as the group file announces them.
class InvoiceGroup : public MemoryUserPreferences {
public:
    using MemoryUserPreferences::MemoryUserPreferences;

    bool GetFirstFacture(FactureHeader* header, int32_t* position) override {
        *position = 0;
        return GetNextFacture(header, position);
    }
    bool GetNextFacture(FactureHeader* header, int32_t* position) override {
        for (size_t i = size_t(*position); i < factures.size(); ++i) {
            if (factures[i].header.header.deleted) continue;
            *header = factures[i].header;
            *position = int32_t(i + 1);
            return true;
        }
        return false;
    }
    void GetFacture(int32_t position, Facture* facture) override { *facture = factures.at(size_t(position - 1)); }
    void GetFacture(int32_t position, FactureHeader* header) override {
        *header = factures.at(size_t(position - 1)).header;
    }
    void ModifyFacture(int32_t position, const Facture&, Facture& facture) override { Modify(position, facture); }

    int32_t Add(Facture facture) {
        facture.header.header.dataID = nextNumber++;
        factures.push_back(facture);
        const int32_t position = int32_t(factures.size());
        VUVFactureMessage message{position, nullptr, &factures.back()};
        BroadcastUser(kVUVUserFactureAdded, &message);
        return position;
    }
    void Modify(int32_t position, Facture facture) {
        Facture& stored = factures.at(size_t(position - 1));
        const Facture old = stored;
        facture.header.header.dataID = old.header.header.dataID;
        stored = facture;
        VUVFactureMessage message{position, &old, &stored};
        BroadcastUser(kVUVUserFactureModified, &message);
    }
    void Delete(int32_t position) {
        Facture& stored = factures.at(size_t(position - 1));
        VUVFactureMessage message{position, nullptr, &stored};
        BroadcastUser(kVUVUserFactureDeleted, &message);
        stored.header.header.deleted = 1;
    }

    std::vector<Facture> factures;
    DataID nextNumber = 1;
};
