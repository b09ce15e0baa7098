// A temporary folder for tests that work on real files, removed with everything in
// it at the end; and a way to run a step without root's rights (a read-only folder
// stops nobody when the tests run as root).
#pragma once

#include "platform/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kambrio-test-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        path = made ? made : "";
        chmod(path.c_str(), 0755); // so that an unprivileged step can come in
        PlatformPathToSpec(path, &spec);
    }
    ~TempFolder() {
        std::error_code ec;
        MakeWritable(path);
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The reference of a name (UTF-8 on disk, Mac Roman given) in the folder or a sub-path.
    FSSpec Spec(const std::string& relative) const {
        FSSpec s;
        PlatformPathToSpec(path + "/" + relative, &s);
        return s;
    }
    std::string Path(const std::string& relative) const { return path + "/" + relative; }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(Path(relative), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Has(const std::string& relative) const {
        struct stat st;
        return lstat(Path(relative).c_str(), &st) == 0;
    }

    std::string path;
    FSSpec spec;

private:
    static void MakeWritable(const std::string& p) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(p, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0755);
        }
    }
};

// Runs step as user nobody when the tests run as root, in a child process, and gives
// back the platform code it returned (codes below -254 come back as -254).
template <class Step> int16_t RunUnprivileged(Step step) {
    if (geteuid() != 0) return step();
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
        const int code = -int(step());
        _exit(code < 0 || code > 254 ? 254 : code);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -255;
    return int16_t(-WEXITSTATUS(status));
}
