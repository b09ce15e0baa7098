// The main window over a copy of the sample group whose online shop is on and points at
// a site on this computer that answers every order list with "success": the group's
// settings reach the shop's tab, whose key test then asks that site.
#include "Scenes.h"
#include "SampleGroupCopy.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformResponder.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVUserSynchroPrefs.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

// One answer for every request, each connection served and closed in turn.
class ShopSite {
public:
    ShopSite() {
        fSocket = socket(AF_INET, SOCK_STREAM, 0);
        // The last run's closed connections may still hold the port in TIME_WAIT.
        const int reuse = 1;
        setsockopt(fSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A steady port keeps the address shown in the pictures the same; any free one
        // when it is taken.
        bool bound = false;
        for (uint16_t port = 48163; port < 48173 && !bound; ++port) {
            address.sin_port = htons(port);
            bound = bind(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
        if (!bound) {
            address.sin_port = 0;
            bind(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        listen(fSocket, 4);
        socklen_t length = sizeof address;
        getsockname(fSocket, reinterpret_cast<sockaddr*>(&address), &length);
        fPort = ntohs(address.sin_port);
        fThread = std::thread([this] { Serve(); });
    }
    ~ShopSite() {
        shutdown(fSocket, SHUT_RDWR);
        close(fSocket);
        fThread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(fPort); }

private:
    void Serve() {
        const std::string body = "<result><status>success</status></result>";
        const std::string answer = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\n\r\n" + body;
        for (;;) {
            const int client = accept(fSocket, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[2048];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
            }
            if (write(client, answer.data(), answer.size()) < 0) {
                // The client went: nothing more to say to it.
            }
            close(client);
        }
    }

    int fSocket = -1;
    int fPort = 0;
    std::thread fThread;
};

struct ShopPrefsScene : ScriptScene {
    ShopPrefsScene() {
        if (VUVUserPreferences* group = VUVGetUserPreferences()) {
            VUVUserSiteMarchandPrefs prefs;
            group->GetPrefs(&prefs);
            prefs.pimbrel = 1;
            prefs.pimbrelFactures = 0;
            const std::string base = site.Base();
            prefs.pimbrelWebSite[0] = uint8_t(base.size());
            std::memcpy(prefs.pimbrelWebSite + 1, base.data(), base.size());
            group->SetPrefs(prefs);
        }
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
    }
    ~ShopPrefsScene() override {
        shown.reset();
        sample.Close();
    }
    ShopSite site;
    SampleGroupCopy sample{"shopprefs"};
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sShopPrefs("shopprefs-exemple", [] { return std::make_unique<ShopPrefsScene>(); });

} // namespace
#endif
