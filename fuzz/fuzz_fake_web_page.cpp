// The headless web engine's readers of outside text: an address (split, and taken as a
// file path), a page's HTML (title, links made absolute, resources, inline scripts)
// and a script run in the page. Input: the address, a new line, the page, a NUL byte,
// the script. No client: nothing is fetched beside the page, nothing is asked.
#include "platform/web/PlatformFakeWebEngine.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kPage = "http://fuzz.test/dossier/page.html";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t line = input.find('\n');
    const std::string address = input.substr(0, line);
    const std::string rest = line == std::string::npos ? std::string() : input.substr(line + 1);
    const size_t nul = rest.find('\0');
    const std::string html = rest.substr(0, nul);
    const std::string script = nul == std::string::npos ? std::string() : rest.substr(nul + 1);

    const PlatformURLParts parts = PlatformSplitURL(address);
    (void)PlatformFilePathOfURL(address);
    // A path taken from an address that is not a file address is a reader's mistake.
    if (parts.scheme != "file" && !PlatformFilePathOfURL(address).empty()) std::abort();

    PlatformFakeWebSite site;
    site.Serve(kPage, html);
    PlatformFakeWebSite::Install(&site);
    {
        PlatformFakeWebEngine engine;
        engine.LoadURL(kPage);
        if (engine.URL() != kPage) std::abort();
        // Every link of the page is absolute: it keeps a scheme of its own.
        for (const PlatformFakeWebEngine::Link& link : engine.Links())
            if (!link.url.empty() && link.url.find(':') == std::string::npos) std::abort();
        engine.RunScript(script);
        engine.CallFunction("f", {address});
    }
    PlatformFakeWebSite::Install(nullptr);
    return 0;
}
