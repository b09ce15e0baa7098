// The group-level handlers of third parties and deals: an account's third party (or
// deal) of an operation line is the group's record of the same name. The third-party
// handler can work on a view of the group's third parties (its clients or its
// suppliers): a third party outside the view is then no record of the handler's.
#pragma once

#include "group/VUVUserResourceHandler.h"

// Message lists of the two handlers, laid out as the categories' (rename 1, in use 3,
// delete 4, merge target 5).
enum : short { kVUVUserTiersStrings = 5831, kVUVUserAffairesStrings = 5832 };
// The group's lists of third parties and of deals.
enum : uint32_t { kVUVUserTiersListCommand = 2123, kVUVUserAffairesListCommand = 2124 };

class VUVUserTiersHandler : public VUVUserResourceHandler {
public:
    explicit VUVUserTiersHandler(VUVUserPreferences& group);
    VUVUserTiersHandler(VUVUserPreferences& group, CPResourceSet& set) : VUVUserResourceHandler(group), mUserSet(set) {}

    CPResourceSet* GetUserResourceSet() override { return &mUserSet; }
    CPResourceSet* GetCompteResourceSet(VUVCompte& compte) override;
    short GetCompteID(VUVCompte& compte, Operation& op) override;
    short GetCompteID(VUVCompte& compte, Operation& op, SousOperation& line) override;
    // The group's list of third parties.
    void EditResources() override;
    bool RenameResource(short id, unsigned char* name) override;
    bool GroupResources(CPArray_T<short>& ids) override;
    bool DeleteResource(short id) override;

private:
    CPResourceSet& mUserSet;
};

class VUVUserAffairesHandler : public VUVUserResourceHandler {
public:
    explicit VUVUserAffairesHandler(VUVUserPreferences& group);

    CPResourceSet* GetUserResourceSet() override { return &mUserSet; }
    CPResourceSet* GetCompteResourceSet(VUVCompte& compte) override;
    short GetCompteID(VUVCompte& compte, Operation& op) override;
    short GetCompteID(VUVCompte& compte, Operation& op, SousOperation& line) override;
    // The group's list of deals.
    void EditResources() override;
    bool RenameResource(short id, unsigned char* name) override;
    bool GroupResources(CPArray_T<short>& ids) override;
    bool DeleteResource(short id) override;

private:
    CPResourceSet& mUserSet;
};
