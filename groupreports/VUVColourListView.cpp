#include "groupreports/VUVColourListView.h"

#include "core/CPResourceSet.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "ui/CPDataViewer.h"

namespace {

constexpr short kSwatchWidth = 25, kSwatchCorner = 4, kSwatchTextOffset = 27;

} // namespace

VUVColourListView::VUVColourListView(CPDataViewer& viewer, VUVUserPreferences& group, CPWindow* window, short height,
                                     short column, ColourOfLine colourOf, std::string name, CPPane* parent,
                                     long resizing)
    : VUVUserListView(viewer, group, window, height, std::move(name), parent, resizing), mViewer(viewer),
      mColumn(column), mColourOf(std::move(colourOf)) {}

void VUVColourListView::DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style,
                                     bool selected) {
    VUVUserPreferences& group = GetUserPrefs();
    CPResourceSet* colours = group.GetColors();
    if (columnId != mColumn || !env || !colours || !mColourOf) {
        CPDataViewerListView::DrawLineItem(env, line, columnId, r, style, selected);
        return;
    }
    const short colour = mColourOf(mViewer.ListToDataIndex((unsigned long)line));
    if (colour != 0 && colours->ResourceExists(colour)) {
        PlatformRGBColor rgb{};
        group.GetColor(colour, &rgb, nullptr);
        env->SetForeColor(rgb);
        // Inset by 2, one point up.
        env->PaintRoundRect(Rect{short(r.top + 1), short(r.left + 2), short(r.bottom - 3),
                                 short(r.left + 2 + kSwatchWidth)},
                            kSwatchCorner);
        r.left = short(r.left + kSwatchTextOffset);
    }
    CPDataViewerListView::DrawLineItem(env, line, columnId, r, style, selected);
}
