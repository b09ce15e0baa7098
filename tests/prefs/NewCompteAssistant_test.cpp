// The new-account assistant's final work: a new account taking chosen tables of
// another holds the source's records of those tables and not of the others; a failed
// copy leaves neither the file nor a line in the group's list.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "prefs/VUVModelFiles.h"
#include "prefs/VUVNewCompteAssistant.h"
#include "records/VUVSharedDataStructures.h"
#include "tests/support/TestStrings.h"

#include <map>
#include <set>

namespace {

std::set<std::string> Names(CPResourceSet& set) {
    std::set<std::string> names;
    for (short n = 1; n <= set.GetResourcesCount(); ++n) {
        Str255 name = {};
        set.GetNthResource(n, name);
        names.insert(Text(name));
    }
    return names;
}

// Each record's bytes by its name.
std::map<std::string, std::string> Records(CPResourceSet& set) {
    std::map<std::string, std::string> records;
    for (short n = 1; n <= set.GetResourcesCount(); ++n) {
        const short id = set.GetNthResource(n, true);
        Str255 name = {};
        set.GetResourceName(id, name);
        std::string bytes(set.GetResourceSize(id), '\0');
        if (!bytes.empty()) set.GetResource(id, bytes.data(), uint32_t(bytes.size()));
        records[Text(name)] = bytes;
    }
    return records;
}

class NewCompte : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Source"), &made));
        source = dynamic_cast<VUVCompte*>(made);
        VUVGetUserPreferences()->AddCompte(dir.Spec("Source"));
        VUVCategorieDataStructure categories(source->GetCategories());
        VUVReadModelTable("Nom\tType\nLoyer\t1\nSalaire\t2\nCantine\t1\n", *source->GetCategories(), categories);
        VUVModeDataStructure modes(source->GetModes(), source->GetChequiers());
        VUVReadModelTable("Nom\nMonnaie locale\n", *source->GetModes(), modes);
    }
    VUVCompte* source = nullptr;
};

TEST_F(NewCompte, TheChosenTablesOfTheSourceAreTaken) {
    VUVCopyCompteOptions copy;
    copy.source = dir.Spec("Source");
    copy.copyModes = false;
    copy.copySelections = copy.copyFilters = false;
    VUVCompte* account = nullptr;
    ASSERT_TRUE(VUVCallNewCompteAssistant(4, dir.Spec("Copie"), FSSpec(), copy, true, &account));
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(Names(*account->GetCategories()), Names(*source->GetCategories()));
    EXPECT_EQ(Records(*account->GetCategories()), Records(*source->GetCategories()));
    EXPECT_EQ(Names(*account->GetModes()).count("Monnaie locale"), 0u);
    EXPECT_EQ(VUVGetUserPreferences()->GetNbOfComptes(), 2);
}

TEST_F(NewCompte, AFailedCopyLeavesNoFileAndNoLine) {
    VUVCopyCompteOptions copy;
    copy.source = dir.Spec("Absent");
    VUVCompte* account = nullptr;
    EXPECT_FALSE(VUVCallNewCompteAssistant(4, dir.Spec("Copie"), FSSpec(), copy, true, &account));
    EXPECT_EQ(account, nullptr);
    EXPECT_FALSE(dir.Has("Copie"));
    EXPECT_EQ(VUVGetUserPreferences()->GetNbOfComptes(), 1);
    ASSERT_FALSE(ui.requests.empty());
    EXPECT_EQ(ui.requests.back().message.listId, 351);
}

} // namespace
