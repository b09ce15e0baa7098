#include "platform/web/PlatformWebEngine.h"

#include "platform/kit/PlatformAlert.h"
#include "platform/kit/PlatformPromptPanel.h"
#include "platform/web/PlatformFakeWebEngine.h"
#include "platform/wm/PlatformPasteboard.h"

#include <cctype>

namespace {

// The registered engine maker; set by a desktop presenter at start.
PlatformWebEngineFactory sFactory;
bool sAfterShown = false;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            const int high = HexValue(s[i + 1]), low = HexValue(s[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

}  // namespace

PlatformURLParts PlatformSplitURL(const std::string& url) {
    PlatformURLParts parts;
    std::string rest = url;
    if (const size_t hash = rest.find('#'); hash != std::string::npos) {
        parts.fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    if (const size_t question = rest.find('?'); question != std::string::npos) {
        parts.query = rest.substr(question + 1);
        rest.resize(question);
    }
    // A scheme is letters, digits, '+', '-' and '.' after a first letter, then ':'.
    size_t colon = rest.find(':');
    bool scheme = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(rest[0]));
    for (size_t i = 0; scheme && i < colon; ++i) {
        const char c = rest[i];
        scheme = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    }
    if (scheme) {
        for (size_t i = 0; i < colon; ++i) parts.scheme += char(std::tolower(static_cast<unsigned char>(rest[i])));
        rest = rest.substr(colon + 1);
    }
    if (rest.rfind("//", 0) == 0) {
        const size_t slash = rest.find('/', 2);
        parts.host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    parts.path = PercentDecode(rest);
    return parts;
}

std::string PlatformFilePathOfURL(const std::string& url) {
    const PlatformURLParts parts = PlatformSplitURL(url);
    if (parts.scheme != "file" || (!parts.host.empty() && parts.host != "localhost")) return {};
    return parts.path;
}

namespace {

// Text and attribute values of a page: nothing in them opens a tag or ends a quote.
std::string EscapeHTML(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string PlatformWebFailurePage(const std::string& url) {
    const PlatformURLParts parts = PlatformSplitURL(url);
    const bool local = parts.scheme == "file";
    const std::string where = EscapeHTML(local ? parts.path : (parts.host.empty() ? url : parts.host));
    const std::string advice = local ? "Le fichier « " + where + " » est introuvable ou ne peut pas être lu."
                                     : "Le site « " + where +
                                           " » ne répond pas. Vérifiez que l’ordinateur est connecté à Internet, "
                                           "puis réessayez.";
    // Only web and file addresses are offered again: a link never runs anything else.
    const bool retry = parts.scheme == "http" || parts.scheme == "https" || local;
    return "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>Page inaccessible</title>\n"
           "<style>body { font-family: sans-serif; color: #2E3436; margin: 48px; } "
           "h1 { font-size: 22px; } p { font-size: 14px; } a { color: #1A5FB4; }</style>\n"
           "</head>\n<body>\n<h1>Cette page ne peut pas être affichée</h1>\n<p>" +
           advice + "</p>\n" +
           (retry ? "<p><a href=\"" + EscapeHTML(url) + "\">Réessayer</a></p>\n" : std::string()) +
           "</body>\n</html>\n";
}

void PlatformWebEngineClient::RunJavaScriptAlert(PlatformWebEngine&, const std::string& message) {
    PlatformAlert alert;
    alert.SetMessageText(message);
    alert.SetAlertStyle(PlatformAlertStyle::Informational);
    alert.RunModal();
}

bool PlatformWebEngineClient::RunJavaScriptConfirm(PlatformWebEngine&, const std::string& message) {
    PlatformAlert alert;
    alert.SetMessageText(message);
    alert.AddButton("OK");
    const int cancel = alert.AddButton("Annuler");
    alert.SetButtonKeyEquivalent(cancel, "\x1b");
    return alert.RunModal() == kPlatformAlertFirstButtonReturn;
}

std::optional<std::string> PlatformWebEngineClient::RunJavaScriptPrompt(PlatformWebEngine&, const std::string& message,
                                                                        const std::string& defaultText) {
    PlatformPromptPanel panel(PlatformPromptKind::Text);
    panel.SetPrompt(message);
    panel.SetButtonTitles("OK", "Annuler");
    panel.SetValue(defaultText);
    if (!panel.RunModal()) return std::nullopt;
    return panel.Value();
}

std::unique_ptr<PlatformWebEngine> PlatformNewWebEngine(PlatformView& host) {
    if (sFactory) {
        if (auto engine = sFactory(host)) return engine;
    }
    return std::make_unique<PlatformFakeWebEngine>(&host);
}

void PlatformSetWebEngineFactory(PlatformWebEngineFactory factory, bool afterShown) {
    sAfterShown = factory && afterShown;
    sFactory = std::move(factory);
}

bool PlatformWebEngineAfterShown() { return sAfterShown; }

bool PlatformWebEngine::CopyTextToPasteboard(const std::string& text) {
    if (text.empty()) return false;
    PlatformPasteboard& board = PlatformPasteboard::General();
    board.ClearContents();
    return board.SetString(text);
}
