#include "groupreports/VUVUserListeArticles.h"

#include "business/VUVUserFactures.h"
#include "core/CPElision.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"

#include <iterator>

namespace {

// Shown flag and justification of each property's column (1 right, 256 the name's).
struct Column {
    bool shown;
    uint16_t flags;
};
constexpr Column kColumns[] = {
    {true, 256}, {true, 0}, {true, 0}, {true, 1}, {false, 1}, {true, 1},
    {true, 1},   {true, 0}, {true, 0}, {true, 0}, {false, 0},
};

} // namespace

VUVUserArticlesProvider::VUVUserArticlesProvider(VUVUserPreferences& group, CPDataStructure& description)
    : CPDataViewerResourceProvider(*group.GetArticles(), description), mGroup(group) {}

bool VUVUserArticlesProvider::GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width,
                                        short* minWidth, short* maxWidth, unsigned char* title, uint16_t* style,
                                        short* insertAfter) {
    if (!CPDataViewerResourceProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth,
                                                 title, style, insertAfter))
        return false;
    if (id < 1 || id > short(std::size(kColumns))) {
        *initiallyVisible = false;
        return true;
    }
    *initiallyVisible = kColumns[id - 1].shown;
    *style = kColumns[id - 1].flags;
    return true;
}

short VUVUserArticlesProvider::ArticleAt(unsigned long index) {
    CPResourceSet* articles = mGroup.GetArticles();
    if (!articles || index < 1 || index > static_cast<unsigned long>(articles->GetResourcesCount())) return 0;
    return articles->GetNthResource(short(index), true);
}

bool VUVUserArticlesProvider::RenameData(unsigned long index, const unsigned char*) {
    const short id = ArticleAt(index);
    CPResourceSet* articles = mGroup.GetArticles();
    if (id == 0 || !articles) return false;
    Str255 current = {0}, name = {0};
    articles->GetResourceName(id, current);
    if (!CPAskDialog(kVUVListeArticlesDialogStrings, kVUVListeArticlesRenameIndex, current, name) || name[0] == 0)
        return false;
    // Another article of that name takes this one's place on every document.
    if (articles->ResourceExists(name) &&
        !CPConfirmDialog(kVUVListeArticlesDialogStrings, kVUVListeArticlesMergeIndex))
        return false;
    mGroup.RenameArticle(id, name);
    return true;
}

VUVUserListeArticles::VUVUserListeArticles(VUVUserPreferences& group)
    : VUVUserDataViewer(VUVModuleSupervisor(), group, false, kVUVListeArticlesPrintID, kVUVListeArticlesSettingsID,
                        kVUVListeArticlesColumnsID),
      mDescription(std::make_unique<VUVArticleDataStructure>(group.GetArticles(), group.GetCategories(),
                                                             group.GetTVAs())) {
    mProvider = new VUVUserArticlesProvider(group, *mDescription);
    SetDataProvider(mProvider, true);
    SetDataStructure(mDescription.get(), false);
}

VUVUserListeArticles::~VUVUserListeArticles() {
    // The provider reads the description: it goes first.
    SetDataProvider(nullptr, false);
}

void VUVUserListeArticles::DoOpenDetail(unsigned long index) {
    VUVFacturesRequest request;
    request.article = mProvider->ArticleAt(index);
    if (request.article == 0) return;
    ShowFactures(request);
}

void VUVUserListeArticles::ShowFactures(const VUVFacturesRequest& request) {
    VUVShowUserFactures(GetUserPrefs(), request);
}

VUVUserListeArticles* VUVOpenUserListeArticles(VUVUserPreferences& group) {
    auto* liste = new VUVUserListeArticles(group);
    unsigned char title[256] = {0}, name[256] = {0};
    CPString(kVUVListeArticlesTitleStrings, kVUVListeArticlesTitleIndex).GetString(title);
    group.GetName(name);
    CPStrInsertName(title, 1, name);
    liste->MakeWindow(title);
    return liste;
}
