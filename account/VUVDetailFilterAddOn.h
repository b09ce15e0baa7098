// What a detail filter's lines must further be about: one category, one type of
// category, one budget post, one family, one saved filter or selection, a date range.
// An add-on tests operations and split lines (and their VAT lines) and appends its
// text to the window's title.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPDataEncoding.h"
#include "platform/MemoryHandle.h"
#include "records/Categorie.h"

#include <cstdint>
#include <unordered_map>

class CPResourceSet;
class VUVCompte;
class VUVUserPreferences;
class VUVUserResourceHandler;
struct Operation;
struct SousOperation;

class VUVDetailFilterAddOn {
public:
    virtual ~VUVDetailFilterAddOn() = default;

    // Appends the add-on's text (after ", " when the title is not empty); returns it.
    virtual unsigned char* AddToFilterName(unsigned char* title) = 0;
    virtual bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) = 0;
    virtual bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                          SousOperation& sousOp) = 0;
    virtual bool OperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op) {
        return OperationIsConcerned(compte, id, op);
    }
    virtual bool SousOperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                             SousOperation& sousOp) {
        return SousOperationIsConcerned(compte, id, op, sousOpId, sousOp);
    }
    // One account's lines are loaded between the two: nothing of that account changes
    // meanwhile, so an add-on may keep what it works out of it until the end.
    virtual void AccountLoadBegins(VUVCompte&) {}
    virtual void AccountLoadEnds() {}
};

// An add-on that answers by the line's category in its account alone: while an
// account's lines load, each of its categories is worked out once.
class VUVCategorieAnswerAddOn : public VUVDetailFilterAddOn {
public:
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    void AccountLoadBegins(VUVCompte& compte) override;
    void AccountLoadEnds() override;

protected:
    virtual bool Concerned(VUVCompte& compte, short categorie) = 0;

private:
    bool Answer(VUVCompte& compte, short categorie);
    VUVCompte* mLoading = nullptr;
    std::unordered_map<short, bool> mAnswers; // the loading account's categories
};

// Appends ", " (when the title has text) and the text, within 255 characters.
unsigned char* VUVAppendFilterText(unsigned char* title, const unsigned char* text);

// The operation's reconciliation date (else its date) in [first, last]; split lines by
// their operation.
class VUVDatesFilterAddOn : public VUVDetailFilterAddOn {
public:
    VUVDatesFilterAddOn(uint32_t first, uint32_t last) : mFirst(first), mLast(last) {}
    unsigned char* AddToFilterName(unsigned char* title) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;

protected:
    uint32_t mFirst, mLast;
};

// A record of the handler's kind known to the group; the title is the subclass's.
class VUVNotUndefinedResourceFilterAddOn : public VUVDetailFilterAddOn {
public:
    explicit VUVNotUndefinedResourceFilterAddOn(VUVUserResourceHandler& handler) : mHandler(&handler) {}
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;

protected:
    VUVUserResourceHandler* mHandler;
};

// That record's group id is in the handler's group set.
class VUVInResourceSetFilterAddOn : public VUVDetailFilterAddOn {
public:
    explicit VUVInResourceSetFilterAddOn(VUVUserResourceHandler& handler);
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;

protected:
    VUVUserResourceHandler* mHandler;
    CPResourceSet* mUserSet;
};

// The line's category is exactly this one (sub-categories are not included).
class VUVCompteCategorieFilterAddOn : public VUVDetailFilterAddOn {
public:
    VUVCompteCategorieFilterAddOn(VUVCompte& compte, short categorie);
    unsigned char* AddToFilterName(unsigned char* title) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;

protected:
    VUVCompte* mCompte;
    CPResourceSet* mCategories;
    short mCategorie;
};

// The line has a category of that type (0: any category).
class VUVCompteTypeOfCategorieFilterAddOn : public VUVDetailFilterAddOn {
public:
    VUVCompteTypeOfCategorieFilterAddOn(VUVCompte& compte, TypeOfCategorie type);
    unsigned char* AddToFilterName(unsigned char* title) override { return title; }
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;

protected:
    VUVCompte* mCompte;
    TypeOfCategorie mType;
};

// The group's category, matched by name in each line's account; follows renames.
class VUVUserCategorieFilterAddOn : public VUVCategorieAnswerAddOn, public CPListener {
public:
    VUVUserCategorieFilterAddOn(VUVUserPreferences& group, short categorie);
    unsigned char* AddToFilterName(unsigned char* title) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

protected:
    bool Concerned(VUVCompte& compte, short categorie) override;
    VUVUserPreferences* mGroup;
    CPResourceSet* mCategories;
    short mCategorie;
    unsigned char mName[256] = {0};
};

// The line's category names a group category of that type (0: any).
class VUVUserTypeOfCategorieFilterAddOn : public VUVCategorieAnswerAddOn {
public:
    VUVUserTypeOfCategorieFilterAddOn(VUVUserPreferences& group, TypeOfCategorie type);
    // The type's text goes in front of the title.
    unsigned char* AddToFilterName(unsigned char* title) override;

protected:
    bool Concerned(VUVCompte& compte, short categorie) override;
    VUVUserPreferences* mGroup;
    TypeOfCategorie mType;
};

// The line's category (by name in the group) sits under a parent of the hierarchy:
// any parent for id 0, else that one. Budget posts and families of categories.
class VUVUserHierarchyAddOn : public VUVCategorieAnswerAddOn {
public:
    VUVUserHierarchyAddOn(VUVUserPreferences& group, CPResourceSet* parents, short parent);
    unsigned char* AddToFilterName(unsigned char* title) override;

protected:
    bool Concerned(VUVCompte& compte, short categorie) override;
    VUVUserPreferences* mGroup;
    CPResourceSet* mParents;
    CPResourceSet* mCategories;
    short mParent;
};

class VUVUserPosteAddOn : public VUVUserHierarchyAddOn {
public:
    VUVUserPosteAddOn(VUVUserPreferences& group, short poste);
};

class VUVUserFamilleAddOn : public VUVUserHierarchyAddOn {
public:
    VUVUserFamilleAddOn(VUVUserPreferences& group, short famille);
};

// A stored selection, its split-line criterion taken out (and remembered): lines pass
// when they match it; with no selection nothing passes.
class VUVSelectionFilterAddOn : public VUVDetailFilterAddOn {
public:
    // Takes the selection over.
    VUVSelectionFilterAddOn(const unsigned char* name, Handle selection, const CPDataEncoding& encoding);
    ~VUVSelectionFilterAddOn() override;
    VUVSelectionFilterAddOn(const VUVSelectionFilterAddOn&) = delete;
    VUVSelectionFilterAddOn& operator=(const VUVSelectionFilterAddOn&) = delete;

    unsigned char* AddToFilterName(unsigned char* title) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    // Whether the selection asked for split lines (the filter's split-line mode).
    bool HasSousOperations() const { return mSousOperations; }
    Handle GetSelection() const { return mSelection; }

protected:
    VUVSelectionFilterAddOn() = default;
    void Adopt(Handle selection, const CPDataEncoding& encoding);
    unsigned char mName[256] = {0};
    Handle mSelection = nullptr;
    CPDataEncoding mEncoding = CPMacIntelEncoding();
    bool mSousOperations = false;
};

// A saved filter of the group (converted against the group's tables) or of an account.
class VUVUserFiltresFilterAddOn : public VUVSelectionFilterAddOn {
public:
    VUVUserFiltresFilterAddOn(VUVUserPreferences& group, short filtre);
};

class VUVCompteFiltreFilterAddOn : public VUVSelectionFilterAddOn {
public:
    VUVCompteFiltreFilterAddOn(VUVCompte& compte, short filtre);
};
