// A private MariaDB server for tests that check SQL scripts against a real database:
// its own data folder and socket in a temporary folder, no network, shut down and
// removed at the end of the test program.
#pragma once

#include <memory>
#include <string>
#include <vector>

class MariaDBServer {
public:
    // The server of this test program, started on first use; null when it could not
    // start (the reason in *error).
    static MariaDBServer* Shared(std::string* error);

    ~MariaDBServer();
    MariaDBServer(const MariaDBServer&) = delete;
    MariaDBServer& operator=(const MariaDBServer&) = delete;

    // Runs a script file in the database (created when missing). Answers the client's
    // exit status; its output and errors go to *output.
    int RunScript(const std::string& database, const std::string& scriptPath, std::string* output);
    // Runs one query; rows come back as tab-separated lines without a title line.
    int Query(const std::string& database, const std::string& sql, std::string* output);

    // Each column of a database as "table<TAB>column<TAB>type", in table then column order.
    std::vector<std::string> Columns(const std::string& database);

private:
    MariaDBServer() = default;
    bool Start(std::string* error);
    int Client(const std::string& database, const std::string& arguments, std::string* output);

    std::string fFolder;
    std::string fSocket;
    long fPid = 0;
};
