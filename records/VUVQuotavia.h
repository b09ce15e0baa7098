// The outside quotes application, through which prices of securities could come by
// inter-application messages: its markets, the values listed on a market, the quote
// of a value on a date, and the commands that make it download, show or quit. No such
// application runs on this system: it is never present, and every query or command
// answers false without sending anything. The event plumbing below (finding the
// process, preparing and sending an event, reading a reply's error) is complete so
// that a real link only has to fill the operations in.
#pragma once

#include "core/CPArray.h"
#include "core/CPString.h"
#include "platform/Desktop.h"

#include <cstdint>

// Codes and names are kept to 31 characters, as the application gives them.
constexpr unsigned char kVUVQuotaviaTextMax = 31;

// A market of the application.
struct VUVQuotaviaMarche {
    VUVQuotaviaMarche() = default;
    VUVQuotaviaMarche(const unsigned char* code, const unsigned char* name);
    unsigned char code[kVUVQuotaviaTextMax + 1] = {};
    unsigned char name[kVUVQuotaviaTextMax + 1] = {};
};

// A value listed on a market: a security as the application knows it.
struct VUVQuotaviaValeur {
    VUVQuotaviaValeur() = default;
    VUVQuotaviaValeur(const unsigned char* code, const unsigned char* name);
    unsigned char code[kVUVQuotaviaTextMax + 1] = {};
    unsigned char name[kVUVQuotaviaTextMax + 1] = {};
};

// A quote of one date: five values (the fourth is the closing price), all 0 when made.
struct VUVQuotaviaCotation {
    uint32_t date = 0;
    double values[5] = {};
};

// The application's signature (to find and launch its process) and the class of the
// events it answers.
constexpr uint32_t kVUVQuotaviaCreator = CPFourCC("QtVa");
constexpr uint32_t kVUVQuotaviaEventClass = CPFourCC("QtVa");
// The parameters of the update notice the application sends: the quotes file and the
// code of the value updated.
constexpr AEKeyword kVUVQuotaviaFileParam = CPFourCC("QFIL");
constexpr AEKeyword kVUVQuotaviaCodeParam = CPFourCC("SICO");

bool VUVQuotaviaIsPresent();
bool VUVQuotaviaGetMarches(CPArray_T<VUVQuotaviaMarche>& marches);
bool VUVQuotaviaGetValeurs(const VUVQuotaviaMarche& marche, CPArray_T<VUVQuotaviaValeur>& valeurs);
// lastKnown asks for the last quote known when the date has none.
bool VUVQuotaviaGetCotation(const VUVQuotaviaValeur& valeur, unsigned long date, bool lastKnown,
                            VUVQuotaviaCotation* cotation);
bool VUVQuotaviaUpdateCours();
bool VUVQuotaviaUpdateMarche(const VUVQuotaviaMarche& marche);
bool VUVQuotaviaDisplayValues();
bool VUVQuotaviaDisplayGraph(const VUVQuotaviaValeur& valeur);
bool VUVQuotaviaQuit();

// The application's process, launched (in the background) when it does not run yet.
bool VUVQuotaviaGetPSN(ProcessSerialNumber* process);
// A new event of the application's class and the given id, addressed to its process.
bool VUVQuotaviaPrepareEvent(unsigned long eventID, AEDesc* event);
// Sends the event and waits for the reply: true when it was sent and the reply tells
// no error.
bool VUVQuotaviaSendSimpleEvent(unsigned long eventID, AEDesc* reply);
// Sends the event without waiting: true when it was sent.
bool VUVQuotaviaSendSimpleEvent(unsigned long eventID);
bool VUVQuotaviaBringToFront();
// A reply without an error number, or with 0, is a success; any other number, or an
// error number that cannot be read, a failure.
bool VUVQuotaviaReplySucceeded(const AEDesc& reply);
