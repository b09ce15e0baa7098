// The group's invoice list as a module: the documents it lists are those that pass the
// request it was last given (every document at first). The sales tables and the
// dashboard hand it the request behind a cell; the rows are the documents' keys in the
// group's order, kept in the group's totals engine between sessions.
#pragma once

#include "mainwindow/VUVUserModule.h"
#include "group/VUVFacturesRequest.h"
#include "records/VUVCompteListGroupPref.h"

#include <vector>

// Kinds of rows of the list.
enum : uint8_t { kFacturesRowFacture = 1 };

class VUVUserFactures : public VUVUserModule {
public:
    // registered: the group's own invoice list, kept in the group's slot.
    VUVUserFactures(VUVUserPreferences& group, bool registered);
    ~VUVUserFactures() override;
    // Follows the group's documents from then on.
    void IUserFactures() { IUserModule(); }

    // Keeps the request and lists again the documents that pass it.
    virtual void ShowDetail(const VUVFacturesRequest& request);
    const VUVFacturesRequest& GetRequest() const { return mRequest; }

    // The documents listed: the group's keys, in the group's order.
    const std::vector<int32_t>& GetKeys() const { return mKeys; }
    void Reload();

    // Documents added, changed or removed follow the request.
    void AddFacture(void* data) override;
    void ModifyFacture(void* data) override;
    void DeleteFacture(void* data) override;

    uint32_t GetModuleType() override;

private:
    void SaveRows();

    VUVFacturesRequest mRequest;
    std::vector<int32_t> mKeys;
    bool mRegistered;
};

// Hands the request to the group's invoice list when it has one; false when it has
// none, and nothing was shown.
bool VUVShowUserFactures(VUVUserPreferences& group, const VUVFacturesRequest& request);
