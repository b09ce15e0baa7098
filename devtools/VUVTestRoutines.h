// Developer test routines: the date builder's self-test, the read speed of an account,
// a run of the currency-rate script, two scrapers that make a currency file from the
// conversion tables of two quote sites, and a probe that posts an OFX request. They
// report by a beep, an alert or a file. Nothing in the program calls them (kmb-devtests).
#pragma once

#include <string>

class VUVCompte;

// The hosts the routines talk to ("scheme://host[:port]", no path). They are settings:
// kmb-devtests takes them from its options, the tests point them at local servers.
struct VUVDevTestHosts {
    std::string scripts = "https://www.kambrio.fr"; // the program's script folders
    std::string quotesFirst = "https://www.oanda.com";
    std::string quotesSecond = "https://www.xe.com";
    std::string ofx = "https://ofx.kambrio.fr";
};

// Beeps once when 1904 and 1970 give one date, once when two days of 2005 do.
void CheckDates();
// Reads every operation and split line twice and shows the elapsed ticks in an alert.
void SpeedTest(VUVCompte& compte);
// Downloads "devises.txt" from the script folder of version 3.1.0 and runs it. The
// folder must be an https address: a script decides what the program fetches, so it is
// never taken over plain http (kBdNamErr).
void TestDevisesScript(const VUVDevTestHosts& hosts = {});
// The scrapers: each asks for the currency file ("Devises") and writes its title line
// ("Nom", "Taux", "Base") and one line per currency of the site's table.
void TestDevisesOuanda(const VUVDevTestHosts& hosts = {});
void TestDevisesXE(const VUVDevTestHosts& hosts = {});
// Posts the OFX request text to the OFX address's "/bics/"; returns 0.
int TestOFXAccess(const VUVDevTestHosts& hosts = {});

// The OFX request the probe sends.
std::string VUVOFXProbeRequest();
