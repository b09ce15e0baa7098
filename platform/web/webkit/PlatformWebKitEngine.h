// The desktop's web engine: a WebKitGTK view placed over the host view's frame in
// the window's overlay, telling the client what WebKit tells it. Built only where
// WebKitGTK 4.1 is present; the GTK presenter registers it with
// PlatformSetWebEngineFactory(PlatformWebKitEngineFactory(…)).
#pragma once

#include "platform/web/PlatformWebEngine.h"

#include <functional>
#include <memory>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkOverlay GtkOverlay;

class PlatformWebKitEngine : public PlatformWebEngine {
public:
    // Where the host's window keeps its web views; null while the host has no window
    // (it is asked again at each change of the host's frame).
    using OverlayFinder = std::function<GtkOverlay*(PlatformView& host)>;

    // The view goes into the overlay of the host's window, over the host's frame, as
    // soon as the finder gives one (hosts get their window after their engine).
    // related: the engine whose page opens this one.
    PlatformWebKitEngine(PlatformView& host, OverlayFinder overlayFor, PlatformWebKitEngine* related = nullptr);
    ~PlatformWebKitEngine() override;
    PlatformWebKitEngine(const PlatformWebKitEngine&) = delete;
    PlatformWebKitEngine& operator=(const PlatformWebKitEngine&) = delete;

    void LoadURL(const std::string& url) override;
    void StopLoading() override;
    void Reload() override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void GoBack() override;
    void GoForward() override;
    std::string URL() const override;
    std::string Title() const override;
    bool IsLoading() const override;
    double TextSizeMultiplier() const override;
    void SetTextSizeMultiplier(double multiplier) override;
    void SetUserAgent(const std::string& agent) override;
    std::string UserAgent() const override;
    std::string SelectedText() const override;
    bool CopySelection() override;
    void InsertText(const std::string& text) override;
    bool CanExecute(PlatformWebEditingCommand command) const override;
    bool Execute(PlatformWebEditingCommand command) override;
    PlatformJSValue GetGlobal(const std::string& name) override;
    bool SetGlobal(const std::string& name, const std::string& value) override;
    PlatformJSValue CallFunction(const std::string& name, const std::vector<std::string>& arguments) override;
    bool Print(const PlatformPrintInfo& info, const std::string& title) override;
    void HostFrameChanged() override;

    GtkWidget* Widget() const;
    // Runs a script in the page and waits for its value, at most timeoutMs (the main
    // loop turns meanwhile); undefined when it fails or takes longer.
    PlatformJSValue Evaluate(const std::string& script, unsigned timeoutMs = 5000) const;

    struct Impl;

private:
    std::unique_ptr<Impl> fImpl;
};

// A factory for PlatformSetWebEngineFactory; engines made while a page opens a new
// window are related to that page's engine, as WebKit requires.
PlatformWebEngineFactory PlatformWebKitEngineFactory(PlatformWebKitEngine::OverlayFinder overlayFor);

// Trusts one certificate (a PEM file) for one host, in every engine of the program, for
// a local test server whose certificate no authority signed: any other certificate,
// and this one for any other host, are refused as before. false when the file holds no
// certificate. Only tests call it; the program trusts the system's authorities alone.
bool PlatformWebKitAllowCertificate(const std::string& pemFile, const std::string& host);
