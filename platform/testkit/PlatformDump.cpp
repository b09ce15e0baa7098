#include "platform/testkit/PlatformDump.h"
#include "platform/FalseRestrict.h"

#include "platform/MacRoman.h"
#include "platform/NumberText.h"
#include "platform/System.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformWindow.h"

#include <cstdio>
#include <sstream>

namespace {

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

std::string Num(float v) {
    return PlatformGeneralText(double(v));
}

std::string Rect(const PlatformFRect& r) {
    KAMBRIO_FALSE_RESTRICT_BEGIN
    return "[" + Num(r.origin.x) + ", " + Num(r.origin.y) + ", " + Num(r.size.width) + ", " + Num(r.size.height) + "]";
    KAMBRIO_FALSE_RESTRICT_END
}

const char* KindName(PlatformWindowKind k) {
    switch (k) {
        case PlatformWindowKind::Document: return "document";
        case PlatformWindowKind::Panel: return "panel";
        case PlatformWindowKind::ModalPanel: return "modal-panel";
        case PlatformWindowKind::UtilityPanel: return "utility";
        case PlatformWindowKind::Dialog: return "dialog";
        case PlatformWindowKind::Sheet: return "sheet";
        case PlatformWindowKind::Popup: return "popup";
    }
    return "?";
}

void DumpView(std::ostringstream& out, const PlatformView* v, const PlatformView* responder, int indent) {
    const std::string pad(size_t(indent), ' ');
    out << pad << "{\"class\": " << Quote(v->ClassName());
    if (!v->Identifier().empty()) out << ", \"id\": " << Quote(v->Identifier());
    out << ", \"frame\": " << Rect(v->Frame()) << ", \"hidden\": " << (v->IsHidden() ? "true" : "false")
        << ", \"flipped\": " << (v->IsFlipped() ? "true" : "false");
    if (v->Bounds().origin != PlatformFPoint{}) out << ", \"scroll\": [" << Num(v->Bounds().origin.x) << ", " << Num(v->Bounds().origin.y) << "]";
    const std::string value = v->DumpValue();
    if (!value.empty()) out << ", \"value\": " << Quote(value);
    if (v == responder) out << ", \"firstResponder\": true";
    if (!v->Subviews().empty()) {
        out << ", \"views\": [\n";
        for (size_t i = 0; i < v->Subviews().size(); ++i) {
            DumpView(out, v->Subviews()[i], responder, indent + 2);
            out << (i + 1 < v->Subviews().size() ? ",\n" : "\n");
        }
        out << pad << "]";
    }
    out << "}";
}

}  // namespace

// Menus with the states of their items as last validated.
static void DumpMenu(std::ostringstream& out, const PlatformMenu& menu, int indent) {
    const std::string pad(size_t(indent), ' ');
    out << "[";
    for (int i = 0; i < menu.Count(); ++i) {
        const PlatformMenuItem* item = menu.ItemAt(i);
        out << (i ? "," : "") << "\n" << pad << "{";
        if (item->IsSeparator()) {
            out << "\"separator\": true}";
            continue;
        }
        out << "\"title\": " << Quote(item->Title()) << ", \"tag\": " << item->Tag()
            << ", \"enabled\": " << (item->IsEnabled() ? "true" : "false") << ", \"state\": " << item->State();
        if (!item->KeyEquivalent().empty())
            out << ", \"key\": " << Quote(item->KeyEquivalent()) << ", \"modifiers\": " << item->KeyModifiers();
        if (item->Submenu()) {
            out << ", \"items\": ";
            DumpMenu(out, *item->Submenu(), indent + 2);
        }
        out << "}";
    }
    out << "]";
}

std::string PlatformDumpJson(const PlatformScriptedInteraction* requests) {
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    std::ostringstream out;
    out << "{\n  \"windows\": [\n";
    bool first = true;
    for (PlatformWindow* w : server.Windows()) {
        if (!w->IsVisible()) continue;
        w->LayoutIfNeeded();
        if (!first) out << ",\n";
        first = false;
        out << "    {\"id\": " << w->Id() << ", \"kind\": \"" << KindName(w->Kind()) << "\", \"title\": " << Quote(w->Title())
            << ", \"frame\": " << Rect(w->Frame()) << ", \"key\": " << (server.KeyWindow() == w ? "true" : "false")
            << ", \"modalLevel\": " << w->ModalLevel();
        if (w->ContentView()) {
            out << ",\n     \"content\":\n";
            DumpView(out, w->ContentView(), w->FirstResponder(), 6);
        }
        if (w->ToolbarView()) {
            out << ",\n     \"toolbar\":\n";
            DumpView(out, w->ToolbarView(), w->FirstResponder(), 6);
        }
        out << "}";
    }
    out << "\n  ],\n  \"menuBar\": ";
    DumpMenu(out, PlatformMenuBar::Shared().MainMenu(), 4);
    out << ",\n  \"cursor\": " << server.Cursor() << ",\n  \"toolTip\": " << Quote(server.VisibleToolTip())
        << ",\n  \"beeps\": " << PlatformBeepCount() << ",\n  \"requests\": [";
    if (requests) {
        for (size_t i = 0; i < requests->requests.size(); ++i) {
            const auto& r = requests->requests[i];
            out << (i ? ", " : "") << "\n    {\"kind\": " << int(r.kind) << ", \"request\": \""
                << PlatformRequestKindName(r.kind) << "\", \"list\": " << r.message.listId
                << ", \"index\": " << r.message.index << ", \"text\": " << Quote(PlatformMacRomanToUTF8(r.message.text));
            if (r.kind == PlatformRequestKind::Print) out << ", \"pages\": " << r.value;
            if (!r.answer.empty()) out << ", \"answer\": " << Quote(r.answer);
            out << "}";
        }
    }
    out << "]\n}\n";
    return out.str();
}

PlatformView* PlatformFindView(PlatformView* root, const std::string& path) {
    if (!root) return nullptr;
    PlatformView* current = root;
    size_t start = 0;
    bool firstSegment = true;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!(firstSegment && current->Identifier() == segment)) {
            // Breadth-first search below current for the segment.
            std::vector<PlatformView*> queue(current->Subviews().begin(), current->Subviews().end());
            PlatformView* found = nullptr;
            for (size_t i = 0; i < queue.size() && !found; ++i) {
                if (queue[i]->Identifier() == segment)
                    found = queue[i];
                else
                    queue.insert(queue.end(), queue[i]->Subviews().begin(), queue[i]->Subviews().end());
            }
            if (!found) return nullptr;
            current = found;
        }
        firstSegment = false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}
