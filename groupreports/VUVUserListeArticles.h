// The list window of the group's articles: one line per article, one column per
// property. Opening a line lists every document that names the article; renaming an
// article to the name of another merges the two across every document.
#pragma once

#include "records/VUVArticleDataStructure.h"
#include "group/VUVFacturesRequest.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "ui/CPDataViewerProviders.h"

#include <memory>

constexpr uint32_t kVUVListeArticlesCommand = 2152;

enum : short {
    kVUVListeArticlesPrintID = 1045,
    kVUVListeArticlesSettingsID = 1058,
    kVUVListeArticlesColumnsID = 10018,
    kVUVListeArticlesTitleStrings = 360,
    kVUVListeArticlesTitleIndex = 24,
    kVUVListeArticlesDialogStrings = 610,
    kVUVListeArticlesRenameIndex = 1,
    kVUVListeArticlesMergeIndex = 2,
};

// The articles' lines; renaming asks the new name and merges into an article that
// already bears it once the user confirms.
class VUVUserArticlesProvider : public CPDataViewerResourceProvider {
public:
    VUVUserArticlesProvider(VUVUserPreferences& group, CPDataStructure& description);
    bool GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width, short* minWidth,
                   short* maxWidth, unsigned char* title, uint16_t* style, short* insertAfter) override;
    bool RenameData(unsigned long index, const unsigned char* newName) override;
    // The article of a line; 0 past the last.
    short ArticleAt(unsigned long index);

private:
    VUVUserPreferences& mGroup;
};

class VUVUserListeArticles : public VUVUserDataViewer {
public:
    explicit VUVUserListeArticles(VUVUserPreferences& group);
    ~VUVUserListeArticles() override;

    // Every document naming the line's article, whatever its state or date.
    void DoOpenDetail(unsigned long index) override;
    using VUVUserDataViewer::DoOpenDetail;
    virtual void ShowFactures(const VUVFacturesRequest& request);
    // Articles live in the group only.
    void CopyToCompte(short, const unsigned char*, VUVCompte&, bool, bool) override {}
    void RenameInCompte(short, const unsigned char*, const unsigned char*, VUVCompte&) override {}
    void DeleteFromCompte(const unsigned char*, VUVCompte&) override {}
    void GetDataRefAsString(short, unsigned char* name) override { name[0] = 0; }

    VUVUserArticlesProvider& GetArticlesProvider() { return *mProvider; }

private:
    std::unique_ptr<VUVArticleDataStructure> mDescription;
    VUVUserArticlesProvider* mProvider;
};

// Opens the articles list in a window of its own.
VUVUserListeArticles* VUVOpenUserListeArticles(VUVUserPreferences& group);
