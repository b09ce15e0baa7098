#include "tests/support/MariaDBServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// Every path and name passed to the shell here is ours (a temporary folder, fixed
// database names); quoting still keeps a blank or a quote in the temporary path harmless.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int Run(const std::string& command, std::string* output) {
    std::string text;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        text.append(buffer, n);
    const int status = pclose(p);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

MariaDBServer* MariaDBServer::Shared(std::string* error) {
    static std::unique_ptr<MariaDBServer> server;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::unique_ptr<MariaDBServer> made(new MariaDBServer);
        if (made->Start(&failure)) server = std::move(made);
    }
    if (!server && error) *error = failure;
    return server.get();
}

bool MariaDBServer::Start(std::string* error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-mariadb-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        *error = "no temporary folder";
        return false;
    }
    fFolder = pattern;
    fSocket = fFolder + "/socket";
    std::string user;
    Run("id -un", &user);
    while (!user.empty() && (user.back() == '\n' || user.back() == '\r'))
        user.pop_back();
    const std::string data = fFolder + "/data";
    std::string out;
    if (Run("mariadb-install-db --no-defaults --auth-root-authentication-method=normal --skip-test-db"
            " --datadir=" +
                Quote(data) + " --user=" + Quote(user),
            &out) != 0) {
        *error =
            "mariadb-install-db failed (is mariadb-server installed? scripts/deps.sh installs it):\n" + out;
        return false;
    }
    // Small buffers: the server only ever holds a few empty tables.
    const std::string start = "mariadbd --no-defaults --skip-networking --innodb-buffer-pool-size=16M"
                              " --datadir=" +
                              Quote(data) + " --socket=" + Quote(fSocket) +
                              " --pid-file=" + Quote(fFolder + "/pid") +
                              " --log-error=" + Quote(fFolder + "/error.log") + " --user=" + Quote(user) +
                              " </dev/null >/dev/null 2>&1 &";
    if (std::system(start.c_str()) != 0) {
        *error = "mariadbd could not be started";
        return false;
    }
    const std::string ping = "mariadb-admin --no-defaults -u root --socket=" + Quote(fSocket) + " ping";
    for (int i = 0; i < 300; ++i) {
        if (Run(ping, nullptr) == 0) {
            fPid = std::strtol(ReadFile(fFolder + "/pid").c_str(), nullptr, 10);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    *error = "mariadbd did not answer within 30 s:\n" + ReadFile(fFolder + "/error.log");
    return false;
}

MariaDBServer::~MariaDBServer() {
    if (!fSocket.empty())
        Run("mariadb-admin --no-defaults -u root --socket=" + Quote(fSocket) + " shutdown", nullptr);
    if (fPid > 0) {
        for (int i = 0; i < 100 && kill(pid_t(fPid), 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (kill(pid_t(fPid), 0) == 0) kill(pid_t(fPid), SIGKILL);
    }
    if (!fFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(fFolder, ec);
    }
}

int MariaDBServer::Client(const std::string& database, const std::string& arguments, std::string* output) {
    const std::string base = "mariadb --no-defaults -u root --socket=" + Quote(fSocket);
    std::string out;
    if (const int rc = Run(base + " -e " + Quote("CREATE DATABASE IF NOT EXISTS `" + database + "`"), &out)) {
        if (output) *output = out;
        return rc;
    }
    return Run(base + " " + Quote(database) + " " + arguments, output);
}

int MariaDBServer::RunScript(const std::string& database, const std::string& scriptPath,
                             std::string* output) {
    return Client(database, "< " + Quote(scriptPath), output);
}

int MariaDBServer::Query(const std::string& database, const std::string& sql, std::string* output) {
    return Client(database, "-N -B -e " + Quote(sql), output);
}

std::vector<std::string> MariaDBServer::Columns(const std::string& database) {
    std::string out;
    Query(
        database,
        "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '" +
            database + "' ORDER BY TABLE_NAME, ORDINAL_POSITION",
        &out);
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}
