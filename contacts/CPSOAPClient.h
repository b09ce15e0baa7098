// A small SOAP 1.1 client over the program's HTTP client: a method call with named
// text parameters is written as an envelope with the XML writer, posted to the
// endpoint with an empty "SOAPAction" header, and the reply's envelope is read with
// the XML reader for its named values and its fault. It knows nothing of what the
// calls mean. Calls are synchronous and bound by the program's transfer limits
// (connection, stall and whole-time limits, a largest answer); certificates of https
// endpoints are checked, and no redirect is followed, so a body goes only where the
// caller sent it.
#pragma once

#include "core/CPString.h"
#include "platform/MemoryHandle.h"
#include "script/CPWebAccess.h"

#include <memory>
#include <string>
#include <vector>

class CPXMLDocument;

// The text, or an empty one for null.
inline const unsigned char* CPSOAPOrEmpty(const unsigned char* text) {
    static const unsigned char empty[1] = {0};
    return text ? text : empty;
}

// The namespace of SOAP 1.1 envelopes.
extern const char* const kCPSOAPEnvelopeNamespace;

class CPSOAPMethod {
public:
    CPSOAPMethod(const unsigned char* methodName, const unsigned char* namespaceURI);
    virtual ~CPSOAPMethod();
    CPSOAPMethod(const CPSOAPMethod&) = delete;
    CPSOAPMethod& operator=(const CPSOAPMethod&) = delete;

    // The bytes of the handle, each taken as one Mac Roman character, become the
    // parameter's text (they are not transcoded). Parameters are sent in the order
    // they were set; setting a name again replaces its value in place. false when
    // the name is empty or there is no handle.
    virtual bool SetValue(const unsigned char* name, Handle text);
    virtual bool SetValue(const unsigned char* name, const unsigned char* text);

    const unsigned char* GetName() const { return fName; }
    const unsigned char* GetNamespace() const { return fNamespace; }

    struct Parameter {
        std::string name;  // Mac Roman
        std::string value; // Mac Roman characters
    };
    const std::vector<Parameter>& GetParameters() const { return fParameters; }

    // The envelope of the call, UTF-8.
    std::string Envelope() const;
    // Forgets every value, their bytes overwritten first (they may hold secrets).
    void ClearValues();

private:
    Str255 fName;
    Str255 fNamespace;
    std::vector<Parameter> fParameters;
};

// What a call brought back: the HTTP status and the reply's envelope, when it parsed.
struct CPSOAPResult {
    long status = 0;
    std::shared_ptr<CPXMLDocument> envelope;
};

class CPSOAPAnswer {
public:
    CPSOAPAnswer();
    virtual ~CPSOAPAnswer();
    CPSOAPAnswer(const CPSOAPAnswer&) = delete;
    CPSOAPAnswer& operator=(const CPSOAPAnswer&) = delete;

    // Whether the reply is a SOAP fault, whatever its code.
    bool HasFault();
    // The fault code read as a signed decimal number (a namespace prefix before it is
    // left out), cut to 16 bits; false without a fault or when the code is no number.
    virtual bool GetError(short& code);
    // The fault string, at most 255 Mac Roman characters ("?" for what Mac Roman lacks).
    virtual bool GetErrorString(unsigned char* text);
    // The reply's value of that name: its text as Mac Roman bytes ("?" for what Mac
    // Roman lacks) with every "<<Unknown Escape>>" marker taken out, or the bytes of a
    // base64Binary value. *text is made when null, else resized; the caller owns it.
    // false, *text untouched, when there is no such value.
    virtual bool GetValue(const unsigned char* name, Handle* text);
    virtual void SetResult(std::shared_ptr<CPSOAPResult> result);

    const CPSOAPResult* GetResult() const { return fResult.get(); }

private:
    std::shared_ptr<CPSOAPResult> fResult;
};

class CPSOAPServer {
public:
    // With no port name, it is the service name followed by "Port".
    CPSOAPServer(const unsigned char* endpoint, const unsigned char* description, const unsigned char* service,
                 const unsigned char* port = nullptr);
    virtual ~CPSOAPServer();
    CPSOAPServer(const CPSOAPServer&) = delete;
    CPSOAPServer& operator=(const CPSOAPServer&) = delete;

    // Posts the call and keeps the reply in the answer. true when the server answered
    // the call: HTTP status 200, or 500 (a fault). A reply that is not a SOAP envelope
    // leaves the answer without result.
    virtual bool Call(CPSOAPMethod& method, CPSOAPAnswer& answer);

    const unsigned char* GetEndpoint() const { return fEndpoint; }
    const unsigned char* GetDescription() const { return fDescription; }
    const unsigned char* GetServiceName() const { return fService; }
    const unsigned char* GetPortName() const { return fPort; }
    // The endpoint as the transfer reads it (UTF-8).
    std::string EndpointURL() const;

    // The limits of each call (the whole time and the largest answer); the connection
    // and stall limits are the program's (CPGetNetworkTimeouts).
    void SetTransferLimits(const CPTransferLimits& limits) { fLimits = limits; }
    // Why the last call was not answered (the transport's words), for the log.
    const std::string& GetLastError() const { return fLastError; }

private:
    Str255 fEndpoint;
    Str255 fDescription;
    Str255 fService;
    Str255 fPort;
    CPTransferLimits fLimits;
    std::string fLastError;
};

// The reply envelope's bytes read into a result (the fuzz target's way in too):
// null when they are no XML document or its root is no SOAP envelope.
std::shared_ptr<CPXMLDocument> CPSOAPReadEnvelope(const std::string& bytes);
