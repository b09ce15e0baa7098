#include "platform/web/webkit/PlatformWebKitEngine.h"

#include "platform/wm/PlatformWindow.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>
#include <stdlib.h>

namespace {

// The engine whose page is opening a window, while WebKit asks for the new view.
PlatformWebKitEngine* sOpener = nullptr;

std::string Str(const char* s) { return s ? s : ""; }

// A JavaScript string literal holding the text, safe whatever the text holds.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";  // line separators
            i += 2;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

const char* EditingCommand(PlatformWebEditingCommand command) {
    switch (command) {
        case PlatformWebEditingCommand::Undo: return WEBKIT_EDITING_COMMAND_UNDO;
        case PlatformWebEditingCommand::Cut: return WEBKIT_EDITING_COMMAND_CUT;
        case PlatformWebEditingCommand::Copy: return WEBKIT_EDITING_COMMAND_COPY;
        case PlatformWebEditingCommand::Paste: return WEBKIT_EDITING_COMMAND_PASTE;
        case PlatformWebEditingCommand::Delete: return "Delete";
        case PlatformWebEditingCommand::SelectAll: return WEBKIT_EDITING_COMMAND_SELECT_ALL;
    }
    return "";
}

void Apply(WebKitPolicyDecision* decision, PlatformWebPolicy policy) {
    switch (policy) {
        case PlatformWebPolicy::Use: webkit_policy_decision_use(decision); break;
        case PlatformWebPolicy::Download: webkit_policy_decision_download(decision); break;
        case PlatformWebPolicy::Ignore: webkit_policy_decision_ignore(decision); break;
    }
}

}  // namespace

struct PlatformWebKitEngine::Impl {
    PlatformWebKitEngine* engine = nullptr;
    PlatformView* host = nullptr;
    OverlayFinder overlayFor;
    GtkOverlay* overlay = nullptr;
    WebKitWebView* view = nullptr;  // one reference of ours
    gulong downloadHandler = 0;
    bool failed = false;
    std::string startedURL;  // the address the client was told the main frame loads
    // Our own page shown for a load that failed: its loading is not the client's business.
    // Asked: the failed load's own end is still to come; Loading: the page's load began.
    enum class FailurePage { None, Asked, Loading } failurePage = FailurePage::None;
    uint32_t nextDownload = 1;
    // Objects that outlive the engine (resources, downloads) check this before calling back.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    PlatformWebEngineClient* Client() const { return engine->Client(); }
};

namespace {

using Impl = PlatformWebKitEngine::Impl;

// What a resource or a download remembers of its engine.
struct Tracked {
    std::weak_ptr<bool> alive;
    Impl* impl;
    int32_t id;
    std::string url;
    bool failed = false;
    PlatformWebEngineClient* Client() const { return alive.expired() ? nullptr : impl->Client(); }
};

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    if (impl->failurePage != Impl::FailurePage::None) {
        if (event == WEBKIT_LOAD_STARTED) impl->failurePage = Impl::FailurePage::Loading;
        else if (event == WEBKIT_LOAD_FINISHED && impl->failurePage == Impl::FailurePage::Loading)
            impl->failurePage = Impl::FailurePage::None;
        return;
    }
    PlatformWebEngineClient* client = impl->Client();
    if (event == WEBKIT_LOAD_STARTED) impl->failed = false;
    if (!client) return;
    const std::string uri = Str(webkit_web_view_get_uri(view));
    if (event == WEBKIT_LOAD_STARTED) {
        impl->startedURL = uri;
        client->MainFrameStarted(*impl->engine, uri);
    } else if ((event == WEBKIT_LOAD_REDIRECTED || event == WEBKIT_LOAD_COMMITTED) && uri != impl->startedURL) {
        // The page's own navigations (a form sent, a link followed) start under the
        // address of the page they leave; a redirect moves it too: the client hears
        // the address the page comes from once it is known.
        impl->startedURL = uri;
        client->MainFrameStarted(*impl->engine, uri);
    } else if (event == WEBKIT_LOAD_FINISHED && !impl->failed) {
        client->MainFrameFinished(*impl->engine);
    }
}

gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    impl->failed = true;
    const std::weak_ptr<bool> alive = impl->alive;
    if (PlatformWebEngineClient* client = impl->Client())
        client->MainFrameFailed(*impl->engine, error ? Str(error->message) : std::string());
    // The client may have let the engine go; a load stopped on purpose (stop, another
    // load, a download) shows nothing, as WebKit itself does.
    if (alive.expired() ||
        (error && (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
                   g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
                   g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD))))
        return FALSE;
    // WebKit's own error page speaks English: ours says it in French.
    impl->failurePage = Impl::FailurePage::Asked;
    webkit_web_view_load_alternate_html(view, PlatformWebFailurePage(Str(uri)).c_str(), uri, nullptr);
    return TRUE;
}

void OnTitle(GObject* object, GParamSpec*, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    if (PlatformWebEngineClient* client = impl->Client())
        client->MainFrameTitle(*impl->engine, Str(webkit_web_view_get_title(WEBKIT_WEB_VIEW(object))));
}

void OnResourceFinished(WebKitWebResource*, gpointer data) {
    auto* tracked = static_cast<Tracked*>(data);
    if (PlatformWebEngineClient* client = tracked->Client())
        client->ResourceFinished(*tracked->impl->engine, tracked->id, tracked->url);
}

void OnResourceFailed(WebKitWebResource*, GError* error, gpointer data) {
    auto* tracked = static_cast<Tracked*>(data);
    if (PlatformWebEngineClient* client = tracked->Client())
        client->ResourceFailed(*tracked->impl->engine, tracked->id, error ? Str(error->message) : std::string());
}

void OnResourceStarted(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest* request, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    PlatformWebEngineClient* client = impl->Client();
    if (!client) return;
    const std::string url = Str(webkit_uri_request_get_uri(request));
    auto* tracked = new Tracked{impl->alive, impl, client->ResourceIdentifier(*impl->engine, url), url};
    g_object_set_data_full(G_OBJECT(resource), "kambrio-resource", tracked,
                           [](gpointer p) { delete static_cast<Tracked*>(p); });
    g_signal_connect(resource, "finished", G_CALLBACK(OnResourceFinished), tracked);
    g_signal_connect(resource, "failed", G_CALLBACK(OnResourceFailed), tracked);
    client->ResourceStarted(*impl->engine, tracked->id, url);
}

void OnMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    if (PlatformWebEngineClient* client = impl->Client()) {
        const bool link = webkit_hit_test_result_context_is_link(hit);
        client->MouseOverLink(*impl->engine, link ? Str(webkit_hit_test_result_get_link_uri(hit)) : std::string());
    }
}

GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    PlatformWebEngineClient* client = impl->Client();
    if (!client) return nullptr;
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    PlatformWebKitEngine* previous = sOpener;
    sOpener = impl->engine;
    PlatformWebEngine* other = client->CreateWebView(*impl->engine, request ? Str(webkit_uri_request_get_uri(request)) : "");
    sOpener = previous;
    auto* webkit = dynamic_cast<PlatformWebKitEngine*>(other);
    return webkit ? webkit->Widget() : nullptr;  // WebKit loads the request in it
}

void OnReadyToShow(WebKitWebView*, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    if (PlatformWebEngineClient* client = impl->Client()) client->ShowWebView(*impl->engine);
}

gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    PlatformWebEngineClient* client = impl->Client();
    if (!client) return FALSE;
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        WebKitURIResponse* response =
            webkit_response_policy_decision_get_response(WEBKIT_RESPONSE_POLICY_DECISION(decision));
        Apply(decision, client->DecideMIMEType(*impl->engine, Str(webkit_uri_response_get_mime_type(response)),
                                               Str(webkit_uri_response_get_uri(response))));
        return TRUE;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    PlatformWebNavigation navigation;
    navigation.type = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED
                          ? PlatformWebNavigationType::LinkClicked
                          : PlatformWebNavigationType::Other;
    navigation.url = Str(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    navigation.sourceURL = Str(webkit_web_view_get_uri(view));
    Apply(decision, type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                        ? client->DecideNewWindow(*impl->engine, navigation)
                        : client->DecideNavigation(*impl->engine, navigation));
    return TRUE;
}

gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    PlatformWebEngineClient* client = impl->Client();
    if (!client) return FALSE;
    const std::string message = Str(webkit_script_dialog_get_message(dialog));
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_ALERT: client->RunJavaScriptAlert(*impl->engine, message); break;
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(dialog, client->RunJavaScriptConfirm(*impl->engine, message));
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT: {
            // Not setting a text answers null, as a cancelled prompt does.
            const std::optional<std::string> answer = client->RunJavaScriptPrompt(
                *impl->engine, message, Str(webkit_script_dialog_prompt_get_default_text(dialog)));
            if (answer) webkit_script_dialog_prompt_set_text(dialog, answer->c_str());
            break;
        }
    }
    return TRUE;
}

gboolean OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data) {
    auto* tracked = static_cast<Tracked*>(data);
    PlatformWebEngineClient* client = tracked->Client();
    const std::optional<PlatformDownloadDestination> destination =
        client ? client->DecideDownloadDestination(*tracked->impl->engine, uint32_t(tracked->id), tracked->url,
                                                   Str(suggested))
               : std::nullopt;
    if (!destination || destination->path.empty()) {
        webkit_download_cancel(download);
        return TRUE;
    }
    webkit_download_set_allow_overwrite(download, destination->overwrite);
    webkit_download_set_destination(download, destination->path.c_str());
    return TRUE;
}

void OnDownloadFailed(WebKitDownload*, GError* error, gpointer data) {
    auto* tracked = static_cast<Tracked*>(data);
    tracked->failed = true;
    if (PlatformWebEngineClient* client = tracked->Client())
        client->DownloadFailed(*tracked->impl->engine, uint32_t(tracked->id), error ? Str(error->message) : std::string());
}

void OnDownloadFinished(WebKitDownload*, gpointer data) {
    auto* tracked = static_cast<Tracked*>(data);
    if (tracked->failed) return;  // "finished" follows "failed" too
    if (PlatformWebEngineClient* client = tracked->Client())
        client->DownloadFinished(*tracked->impl->engine, uint32_t(tracked->id), tracked->url);
}

void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    if (webkit_download_get_web_view(download) != impl->view) return;  // another view's
    WebKitURIRequest* request = webkit_download_get_request(download);
    auto* tracked = new Tracked{impl->alive, impl, int32_t(impl->nextDownload++),
                                request ? Str(webkit_uri_request_get_uri(request)) : std::string()};
    g_object_set_data_full(G_OBJECT(download), "kambrio-download", tracked,
                           [](gpointer p) { delete static_cast<Tracked*>(p); });
    g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), tracked);
    g_signal_connect(download, "failed", G_CALLBACK(OnDownloadFailed), tracked);
    g_signal_connect(download, "finished", G_CALLBACK(OnDownloadFinished), tracked);
    if (PlatformWebEngineClient* client = impl->Client())
        client->DownloadBegan(*impl->engine, uint32_t(tracked->id), tracked->url);
}

struct Evaluation {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    PlatformJSValue value;
    bool done = false;
    ~Evaluation() { g_main_loop_unref(loop); }
};

// Turns the main loop until the evaluation is done or the time is up.
void Wait(const std::shared_ptr<Evaluation>& evaluation, unsigned timeoutMs) {
    struct Timeout {
        std::shared_ptr<Evaluation> evaluation;
        bool fired = false;
    } timeout{evaluation};
    const guint timer = g_timeout_add(
        timeoutMs,
        [](gpointer p) -> gboolean {
            auto* t = static_cast<Timeout*>(p);
            t->fired = true;
            g_main_loop_quit(t->evaluation->loop);
            return G_SOURCE_REMOVE;
        },
        &timeout);
    if (!evaluation->done) g_main_loop_run(evaluation->loop);
    if (!timeout.fired) g_source_remove(timer);
}

void OnCanExecute(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Evaluation>> holder(static_cast<std::shared_ptr<Evaluation>*>(data));
    Evaluation& e = **holder;
    GError* error = nullptr;
    const bool can = webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (error) g_error_free(error);
    e.value = {PlatformJSValue::Kind::Boolean, can ? "true" : "false"};
    e.done = true;
    g_main_loop_quit(e.loop);
}

void OnEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
    // The waiting side may have given up: the evaluation is shared.
    std::unique_ptr<std::shared_ptr<Evaluation>> holder(static_cast<std::shared_ptr<Evaluation>*>(data));
    Evaluation& e = **holder;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (error) g_error_free(error);
    if (value) {
        using Kind = PlatformJSValue::Kind;
        if (jsc_value_is_undefined(value)) e.value = {};
        else if (jsc_value_is_null(value)) e.value = PlatformJSValue::Null();
        else {
            gchar* text = jsc_value_to_string(value);
            const Kind kind = jsc_value_is_boolean(value) ? Kind::Boolean
                              : jsc_value_is_number(value) ? Kind::Number
                                                           : Kind::String;
            e.value = {kind, Str(text)};
            g_free(text);
        }
        g_object_unref(value);
    }
    e.done = true;
    g_main_loop_quit(e.loop);
}

}  // namespace

PlatformWebKitEngine::PlatformWebKitEngine(PlatformView& host, OverlayFinder overlayFor, PlatformWebKitEngine* related)
    : fImpl(std::make_unique<Impl>()) {
    Impl& d = *fImpl;
    d.engine = this;
    d.host = &host;
    d.overlayFor = std::move(overlayFor);
    GtkWidget* widget = related ? webkit_web_view_new_with_related_view(related->fImpl->view) : webkit_web_view_new();
    d.view = WEBKIT_WEB_VIEW(g_object_ref_sink(widget));
    webkit_settings_set_zoom_text_only(webkit_web_view_get_settings(d.view), TRUE);
    g_signal_connect(d.view, "load-changed", G_CALLBACK(OnLoadChanged), &d);
    g_signal_connect(d.view, "load-failed", G_CALLBACK(OnLoadFailed), &d);
    g_signal_connect(d.view, "notify::title", G_CALLBACK(OnTitle), &d);
    g_signal_connect(d.view, "resource-load-started", G_CALLBACK(OnResourceStarted), &d);
    g_signal_connect(d.view, "mouse-target-changed", G_CALLBACK(OnMouseTarget), &d);
    g_signal_connect(d.view, "create", G_CALLBACK(OnCreate), &d);
    g_signal_connect(d.view, "ready-to-show", G_CALLBACK(OnReadyToShow), &d);
    g_signal_connect(d.view, "decide-policy", G_CALLBACK(OnDecidePolicy), &d);
    g_signal_connect(d.view, "script-dialog", G_CALLBACK(OnScriptDialog), &d);
    d.downloadHandler = g_signal_connect(webkit_web_view_get_context(d.view), "download-started",
                                         G_CALLBACK(OnDownloadStarted), &d);
    HostFrameChanged();
}

PlatformWebKitEngine::~PlatformWebKitEngine() {
    Impl& d = *fImpl;
    *d.alive = false;
    g_signal_handler_disconnect(webkit_web_view_get_context(d.view), d.downloadHandler);
    g_signal_handlers_disconnect_by_data(d.view, &d);
    webkit_web_view_stop_loading(d.view);
    GtkWidget* widget = GTK_WIDGET(d.view);
    if (GtkWidget* parent = gtk_widget_get_parent(widget)) gtk_container_remove(GTK_CONTAINER(parent), widget);
    g_object_unref(d.view);
}

GtkWidget* PlatformWebKitEngine::Widget() const { return GTK_WIDGET(fImpl->view); }

void PlatformWebKitEngine::HostFrameChanged() {
    Impl& d = *fImpl;
    if (!d.overlay && d.overlayFor) {
        d.overlay = d.overlayFor(*d.host);
        if (d.overlay) {
            gtk_overlay_add_overlay(d.overlay, Widget());
            gtk_widget_set_halign(Widget(), GTK_ALIGN_START);
            gtk_widget_set_valign(Widget(), GTK_ALIGN_START);
            gtk_widget_show(Widget());
        }
    }
    const PlatformFRect frame = d.host->Window() ? d.host->FrameInWindow() : d.host->Frame();
    gtk_widget_set_margin_start(Widget(), int(frame.origin.x));
    gtk_widget_set_margin_top(Widget(), int(frame.origin.y));
    gtk_widget_set_size_request(Widget(), int(frame.size.width), int(frame.size.height));
}

// A load asked for ends a failure page still loading: the client hears of it again.
void PlatformWebKitEngine::LoadURL(const std::string& url) {
    fImpl->failurePage = Impl::FailurePage::None;
    webkit_web_view_load_uri(fImpl->view, url.c_str());
}
void PlatformWebKitEngine::StopLoading() { webkit_web_view_stop_loading(fImpl->view); }
void PlatformWebKitEngine::Reload() {
    fImpl->failurePage = Impl::FailurePage::None;
    webkit_web_view_reload(fImpl->view);
}
bool PlatformWebKitEngine::CanGoBack() const { return webkit_web_view_can_go_back(fImpl->view); }
bool PlatformWebKitEngine::CanGoForward() const { return webkit_web_view_can_go_forward(fImpl->view); }
void PlatformWebKitEngine::GoBack() {
    fImpl->failurePage = Impl::FailurePage::None;
    webkit_web_view_go_back(fImpl->view);
}
void PlatformWebKitEngine::GoForward() {
    fImpl->failurePage = Impl::FailurePage::None;
    webkit_web_view_go_forward(fImpl->view);
}
std::string PlatformWebKitEngine::URL() const { return Str(webkit_web_view_get_uri(fImpl->view)); }
std::string PlatformWebKitEngine::Title() const { return Str(webkit_web_view_get_title(fImpl->view)); }
bool PlatformWebKitEngine::IsLoading() const { return webkit_web_view_is_loading(fImpl->view); }
double PlatformWebKitEngine::TextSizeMultiplier() const { return webkit_web_view_get_zoom_level(fImpl->view); }
void PlatformWebKitEngine::SetTextSizeMultiplier(double m) { webkit_web_view_set_zoom_level(fImpl->view, m); }

void PlatformWebKitEngine::SetUserAgent(const std::string& agent) {
    webkit_settings_set_user_agent(webkit_web_view_get_settings(fImpl->view), agent.empty() ? nullptr : agent.c_str());
}

std::string PlatformWebKitEngine::UserAgent() const {
    return Str(webkit_settings_get_user_agent(webkit_web_view_get_settings(fImpl->view)));
}

std::string PlatformWebKitEngine::SelectedText() const {
    const PlatformJSValue v = Evaluate("window.getSelection().toString()");
    return v.kind == PlatformJSValue::Kind::String ? v.text : std::string();
}

bool PlatformWebKitEngine::CopySelection() { return CopyTextToPasteboard(SelectedText()); }

void PlatformWebKitEngine::InsertText(const std::string& text) {
    webkit_web_view_execute_editing_command_with_argument(fImpl->view, "InsertText", text.c_str());
}

PlatformJSValue PlatformWebKitEngine::Evaluate(const std::string& script, unsigned timeoutMs) const {
    auto evaluation = std::make_shared<Evaluation>();
    webkit_web_view_evaluate_javascript(fImpl->view, script.c_str(), gssize(script.size()), nullptr, nullptr, nullptr,
                                        OnEvaluated, new std::shared_ptr<Evaluation>(evaluation));
    Wait(evaluation, timeoutMs);
    return evaluation->done ? evaluation->value : PlatformJSValue{};
}

bool PlatformWebKitEngine::CanExecute(PlatformWebEditingCommand command) const {
    auto evaluation = std::make_shared<Evaluation>();
    webkit_web_view_can_execute_editing_command(fImpl->view, EditingCommand(command), nullptr, OnCanExecute,
                                                new std::shared_ptr<Evaluation>(evaluation));
    Wait(evaluation, 2000);
    return evaluation->done && evaluation->value.text == "true";
}

bool PlatformWebKitEngine::Execute(PlatformWebEditingCommand command) {
    // Copy goes through the program's pasteboard, as the rest of the program's copies do.
    if (command == PlatformWebEditingCommand::Copy) return CopySelection();
    if (!CanExecute(command)) return false;
    webkit_web_view_execute_editing_command(fImpl->view, EditingCommand(command));
    return true;
}

PlatformJSValue PlatformWebKitEngine::GetGlobal(const std::string& name) { return Evaluate("window[" + Quote(name) + "]"); }

bool PlatformWebKitEngine::SetGlobal(const std::string& name, const std::string& value) {
    return Evaluate("window[" + Quote(name) + "] = " + Quote(value) + "; true").text == "true";
}

PlatformJSValue PlatformWebKitEngine::CallFunction(const std::string& name, const std::vector<std::string>& arguments) {
    std::string list;
    for (const std::string& a : arguments) list += (list.empty() ? "" : ", ") + Quote(a);
    return Evaluate("(function () { var f = window[" + Quote(name) + "]; return typeof f === \"function\" ? f(" + list +
                    ") : undefined; })()");
}

namespace {

GtkPageOrientation Orientation(uint16_t orientation) {
    switch (orientation) {
        case kPlatformLandscape: return GTK_PAGE_ORIENTATION_LANDSCAPE;
        case kPlatformReversePortrait: return GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT;
        case kPlatformReverseLandscape: return GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE;
        default: return GTK_PAGE_ORIENTATION_PORTRAIT;
    }
}

// The page setup of our format: the paper in points, its orientation and margins.
GtkPageSetup* PageSetupOf(const PlatformPageFormat& format) {
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* paper = gtk_paper_size_new_custom(format.paper.c_str(), format.paper.c_str(), format.paperWidth,
                                                    format.paperHeight, GTK_UNIT_POINTS);
    gtk_page_setup_set_paper_size(setup, paper);
    gtk_paper_size_free(paper);
    gtk_page_setup_set_orientation(setup, Orientation(format.orientation));
    gtk_page_setup_set_top_margin(setup, format.marginTop, GTK_UNIT_POINTS);
    gtk_page_setup_set_left_margin(setup, format.marginLeft, GTK_UNIT_POINTS);
    gtk_page_setup_set_bottom_margin(setup, format.marginBottom, GTK_UNIT_POINTS);
    gtk_page_setup_set_right_margin(setup, format.marginRight, GTK_UNIT_POINTS);
    return setup;
}

// Print settings that send the pages to a PDF file, at the format's scale, the
// settings' pages only.
GtkPrintSettings* PrintSettingsOf(const PlatformPrintInfo& info, const std::string& uri) {
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri.c_str());
    gtk_print_settings_set_scale(settings, info.format.scale);
    gtk_print_settings_set_n_copies(settings, 1);
    if (info.settings.firstPage > 1 || info.settings.lastPage != kPlatformPrintAllPages) {
        GtkPageRange range{int(std::max<uint32_t>(info.settings.firstPage, 1)) - 1,
                           info.settings.lastPage == kPlatformPrintAllPages ? G_MAXINT - 1
                                                                            : int(info.settings.lastPage) - 1};
        gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_RANGES);
        gtk_print_settings_set_page_ranges(settings, &range, 1);
    }
    return settings;
}

struct PrintRun {
    GMainLoop* loop = nullptr;
    bool finished = false;
    bool failed = false;
};

} // namespace

bool PlatformWebKitEngine::Print(const PlatformPrintInfo& info, const std::string& title) {
    // GTK writes the pages to a file of our own; from there they go where every job's
    // PDF goes (the PDF file whole, or a CUPS printer), so no GTK dialog is needed.
    char folder[] = "/tmp/kambrio-webprint-XXXXXX";
    if (!mkdtemp(folder)) return false;
    const std::string path = std::string(folder) + "/page.pdf";
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    GtkPageSetup* setup = PageSetupOf(info.format);
    GtkPrintSettings* settings = PrintSettingsOf(info, uri ? uri : "");
    g_free(uri);

    WebKitPrintOperation* operation = webkit_print_operation_new(fImpl->view);
    webkit_print_operation_set_page_setup(operation, setup);
    webkit_print_operation_set_print_settings(operation, settings);
    PrintRun run;
    run.loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(operation, "finished", G_CALLBACK(+[](WebKitPrintOperation*, gpointer p) {
                         auto* r = static_cast<PrintRun*>(p);
                         r->finished = true;
                         g_main_loop_quit(r->loop);
                     }),
                     &run);
    g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError*, gpointer p) {
                         static_cast<PrintRun*>(p)->failed = true;
                     }),
                     &run);
    webkit_print_operation_print(operation);
    // A page that never finishes printing is given up after a minute.
    const guint timer = g_timeout_add(
        60000,
        [](gpointer p) -> gboolean {
            g_main_loop_quit(static_cast<PrintRun*>(p)->loop);
            return G_SOURCE_REMOVE;
        },
        &run);
    if (!run.finished) g_main_loop_run(run.loop);
    if (run.finished) g_source_remove(timer);
    g_signal_handlers_disconnect_by_data(operation, &run);
    g_main_loop_unref(run.loop);
    g_object_unref(operation);
    g_object_unref(settings);
    g_object_unref(setup);

    std::vector<uint8_t> data;
    if (run.finished && !run.failed) {
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return !data.empty() && PlatformDeliverPdf(info.settings, data, title) == kNoErr;
}

PlatformWebEngineFactory PlatformWebKitEngineFactory(PlatformWebKitEngine::OverlayFinder overlayFor) {
    return [overlayFor](PlatformView& host) -> std::unique_ptr<PlatformWebEngine> {
        return std::make_unique<PlatformWebKitEngine>(host, overlayFor, sOpener);
    };
}

bool PlatformWebKitAllowCertificate(const std::string& pemFile, const std::string& host) {
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_file(pemFile.c_str(), &error);
    if (!certificate) {
        if (error) g_error_free(error);
        return false;
    }
    webkit_web_context_allow_tls_certificate_for_host(webkit_web_context_get_default(), certificate, host.c_str());
    g_object_unref(certificate);
    return true;
}
