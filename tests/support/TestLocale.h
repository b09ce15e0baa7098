// The tests run once in the "C" locale and once more in the locale a desktop gives the
// program: with KAMBRIO_TEST_LOCALE set, it becomes LC_ALL and the process takes its
// whole locale from the environment, as GTK's start-up does with setlocale(LC_ALL, ""),
// so that any number written or read through the C library's locale shows against the
// same expectations.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// false, with the reason on standard error, when the asked locale could not be taken or
// is not the one the environment gives: such a run would prove nothing.
inline bool KambrioTakeTestLocale() {
    const char* wanted = std::getenv("KAMBRIO_TEST_LOCALE");
    if (!wanted || !*wanted) return true;
    setenv("LC_ALL", wanted, 1); // for the programs the tests start as well
    const char* taken = std::setlocale(LC_ALL, "");
    const char* numeric = taken ? std::setlocale(LC_NUMERIC, nullptr) : nullptr;
    if (!numeric || std::strcmp(numeric, wanted) != 0) {
        std::fprintf(stderr,
                     "the locale %s is not available (the environment gives %s): as root, bash scripts/deps.sh "
                     "or localedef -i fr_FR -f UTF-8 fr_FR.UTF-8 makes it\n",
                     wanted, numeric ? numeric : "none the C library knows");
        return false;
    }
    // A locale whose decimal point is '.' would not test anything more than "C" does.
    if (std::string(std::localeconv()->decimal_point) == ".") {
        std::fprintf(stderr, "the locale %s writes numbers as \"C\" does: choose one that does not\n", wanted);
        return false;
    }
    std::fprintf(stderr, "tests run in the locale %s\n", wanted);
    return true;
}

// The C library's whole locale set to name for a scope, as GTK's start-up would leave
// it for a French user; Taken() is false when the C library does not know the locale.
class ScopedCLocale {
public:
    explicit ScopedCLocale(const char* name) : fPrevious(std::setlocale(LC_ALL, nullptr)) {
        fTaken = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedCLocale() { std::setlocale(LC_ALL, fPrevious.c_str()); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;
    bool Taken() const { return fTaken; }

private:
    std::string fPrevious;
    bool fTaken = false;
};

// The French locale the desktop gives the program (scripts/deps.sh makes it).
inline constexpr const char* kFrenchCLocale = "fr_FR.UTF-8";
