#include "groupreports/VUVUserPostesListe.h"

#include "core/CPNumbers.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "groupreports/VUVColourListView.h"
#include "mainwindow/VUVModule.h"
#include "platform/MacRoman.h"
#include "records/UserCompte.h"
#include "records/VUVSharedDataStructures.h"

VUVUserPostesProvider::VUVUserPostesProvider(VUVUserPreferences& group, CPDataStructure& description)
    : CPDataViewerResourceProvider(*group.GetPostes(), description), mGroup(group) {}

void VUVUserPostesProvider::GetHeaderName(short id, unsigned char* name) {
    if (id == kVUVPosteCategoriesColumn)
        CPString(kVUVPostesTitleStrings, kVUVPostesCategoriesIndex).GetString(name);
    else
        CPDataViewerResourceProvider::GetHeaderName(id, name);
}

bool VUVUserPostesProvider::GetHeader(short id, bool* alwaysVisible, bool* initiallyVisible, short* width,
                                      short* minWidth, short* maxWidth, unsigned char* title, uint16_t* style,
                                      short* insertAfter) {
    if (id == kVUVPosteCategoriesColumn) {
        CPDataViewerDataProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth, maxWidth, title,
                                            style, insertAfter);
        GetHeaderName(id, title);
        *width = 300;
        *maxWidth = 1024;
    } else if (!CPDataViewerResourceProvider::GetHeader(id, alwaysVisible, initiallyVisible, width, minWidth,
                                                         maxWidth, title, style, insertAfter)) {
        return false;
    }
    if (id == kVUVPosteNameColumn) *width = 250;
    if (id == kVUVPosteColorColumn) {
        *width = 80;
        *style = 0; // left
    }
    *initiallyVisible = true;
    return true;
}

namespace {

// The colour id in a post's header, before its budget items; 0 for none.
short PosteColour(VUVUserPreferences& group, short poste) {
    auto* typed = dynamic_cast<CPResourceSetArray_T<Poste, BudgetItem>*>(group.GetPostes());
    if (poste == 0 || !typed || !typed->ResourceExists(poste)) return 0;
    Poste record;
    CPArray_T<BudgetItem> items;
    typed->ReadResource(poste, &record, items);
    return short(record.colorID);
}

} // namespace

void VUVUserPostesProvider::GetNthLine(unsigned long index, short headerID, unsigned char* text) {
    text[0] = 0;
    CPResourceSet& postes = *mGroup.GetPostes();
    const short poste = postes.GetNthResource(short(index), true);
    if (poste == 0) return;
    if (headerID == kVUVPosteColorColumn) {
        const short colour = PosteColour(mGroup, poste);
        auto* colors = mGroup.GetColors();
        if (colour != 0 && colors && colors->ResourceExists(colour)) {
            PlatformRGBColor rgb{};
            mGroup.GetColor(colour, &rgb, text);
        } else {
            MacNumToStr(colour, text, 0, false);
        }
        return;
    }
    if (headerID == kVUVPosteCategoriesColumn) {
        CPResourceSet* categories = mGroup.GetCategories();
        for (short n = 1, count = postes.GetSubResourcesCount(poste); categories && n <= count; ++n) {
            Str255 name = {0};
            const short id = postes.GetNthSubResource(poste, n);
            if (!categories->ResourceExists(id)) continue;
            categories->GetResourceName(id, name);
            if (text[0]) CPStrConcat(text, CPString(", "), 255);
            CPStrConcat(text, name, 255);
        }
        return;
    }
    CPDataViewerResourceProvider::GetNthLine(index, headerID, text);
}

VUVUserPostesListe::VUVUserPostesListe(VUVUserPreferences& group)
    : VUVUserPostesDataViewer(VUVModuleSupervisor(), group),
      mDescription(std::make_unique<VUVPosteDataStructure>(group.GetPostes())) {
    SetDataProvider(new VUVUserPostesProvider(group, *mDescription), true);
    SetDataStructure(mDescription.get(), false);
}

VUVUserPostesListe::~VUVUserPostesListe() {
    // The provider reads the description: it goes first.
    SetDataProvider(nullptr, false);
}

bool VUVUserPostesListe::ClickInLineItem(unsigned long position, short headerId, Point where, bool doubleClick,
                                         short modifiers) {
    if (doubleClick && headerId == kVUVPosteCategoriesColumn) {
        DoSelectCategories();
        return true;
    }
    return VUVUserPostesDataViewer::ClickInLineItem(position, headerId, where, doubleClick, modifiers);
}

std::unique_ptr<CPDataViewerListView> VUVUserPostesListe::MakeListView(CPWindow* window, short height) {
    return MakeListView(window, nullptr, height, 2 | 16);
}

std::unique_ptr<CPDataViewerListView> VUVUserPostesListe::MakeListView(CPWindow* window, CPPane* parent,
                                                                       short height, long resizing) {
    VUVUserPreferences& group = GetUserPrefs();
    auto colourOf = [this, &group](unsigned long index) -> short {
        auto* provider = dynamic_cast<CPDataViewerResourceProvider*>(GetDataProvider());
        return provider ? PosteColour(group, short(provider->DataIndexToDataRef(index))) : short(0);
    };
    Str255 title = {0};
    CPString(kVUVPostesTitleStrings, kVUVPostesTitleIndex).GetString(title);
    return std::make_unique<VUVColourListView>(
        *this, group, window, height, kVUVPosteColorColumn, colourOf,
        PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(title + 1), title[0])), parent,
        resizing);
}

VUVUserPostesListe* VUVOpenUserPostesListe(VUVUserPreferences& group) {
    auto* liste = new VUVUserPostesListe(group);
    liste->MakeWindow(CPString(kVUVPostesTitleStrings, kVUVPostesTitleIndex));
    return liste;
}
