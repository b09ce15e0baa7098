// The SOAP directory's answer of 5,000 entries (some 2 MB): the reply envelope read,
// its answer parsed into a selection, and every entry's name, phones and e-mails read
// (goal 150 ms).
//
// Release, loaded at 37 on 8 processors, median of 5: 165 ms of processor (707 ms
// when each entry's document was a copy). Most of what is left is the XML parser
// reading the 4.4 MB reply and the 2 MB answer inside it, and freeing their nodes.
#include "contacts/CPSOAPAddressBook.h"
#include "contacts/CPSOAPAddressBookEntry.h"
#include "contacts/CPSOAPAddressBookProtocol.h"
#include "contacts/CPSOAPClient.h"
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "core/CPXMLDocument.h"
#include "platform/MacRoman.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kEntries = 5000;

std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// The reply envelope as the service sends it: the answer's UTF-8 bytes, each one a
// Mac Roman character.
const std::string& Reply() {
    static const std::string reply = [] {
        std::string answer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AB_Answer>\n  <entries>\n";
        for (int i = 1; i <= kEntries; ++i) {
            const std::string n = std::to_string(i);
            answer += "    <entry id=\"" + n + "\" kind=\"person\">\n      <name>Nom" + n +
                      "</name>\n      <firstname>Pr\xC3\xA9nom</firstname>\n      <company>Soci\xC3\xA9t\xC3\xA9 " +
                      std::to_string(i % 500) + "</company>\n      <company_id>" + std::to_string(i % 500 + 1) +
                      "</company_id>\n      <web>https://example.fr/" + n +
                      "</web>\n      <phone kind=\"work\" name=\"Bureau\">\n        <number>01 23 45 " + n +
                      "</number>\n      </phone>\n      <phone kind=\"mobile\" name=\"Portable\">\n        "
                      "<number>06 12 34 " + n +
                      "</number>\n      </phone>\n      <email kind=\"work\" name=\"Bureau\">\n        <address>nom" +
                      n + "@example.fr</address>\n      </email>\n      <address name=\"Si\xC3\xA8ge\" type=\"work\">\n"
                      "        <street1>" + n + " rue des Lilas</street1>\n        <city>Lyon</city>\n"
                      "        <zipcode>69001</zipcode>\n      </address>\n    </entry>\n";
        }
        answer += "  </entries>\n</AB_Answer>\n";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><S:Envelope "
               "xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><n:soap_ABResponse "
               "xmlns:n=\"urn:kambrio:directory\"><answer>" +
               Escape(PlatformMacRomanToUTF8(answer)) + "</answer></n:soap_ABResponse></S:Body></S:Envelope>";
    }();
    return reply;
}

void BM_ReadAnswerIntoSelection(benchmark::State& state) {
    CPSOAPAddressBook book(CPString("https://127.0.0.1:1/4DSOAP/"), CPString(""), CPString("S"), CPString("u"),
                           CPString("p"));
    const std::string& reply = Reply();
    for (auto _ : state) {
        CPSOAPAnswer answer;
        auto result = std::make_shared<CPSOAPResult>();
        result->status = 200;
        result->envelope = CPSOAPReadEnvelope(reply);
        answer.SetResult(result);
        Handle value = nullptr;
        if (!answer.GetValue(CPString("answer"), &value)) {
            state.SkipWithError("no answer");
            break;
        }
        const std::string text(*value, CPGetHandleSize(value));
        CPDisposeHandle(value);
        std::unique_ptr<CPXMLNode> root;
        std::unique_ptr<CPXMLDocument> document = CPSOAPReadAnswer(text, &root);
        std::unique_ptr<CPXMLNode> entries = root ? CPSOAPChild(*root, "entries") : nullptr;
        CPXMLDocument* copy = nullptr;
        if (!entries || !entries->GetNodeDocument(copy)) {
            state.SkipWithError("no entries");
            break;
        }
        CPSOAPAddressBookSelection selection(book, copy);
        const int32_t count = selection.GetNbOfEntries();
        size_t characters = 0;
        for (int32_t n = 1; n <= count; ++n) {
            int32_t ref = 0;
            CPAddressBookEntry* raw = nullptr;
            if (!selection.GetNthEntry(n, ref, &raw)) break;
            std::unique_ptr<CPAddressBookEntry> entry(raw);
            Str255 name, label, number;
            entry->GetProperty(kCPABLastNameProperty, name);
            characters += name[0];
            uint32_t type = 0;
            for (int32_t p = 1; p <= entry->GetNbOfPhoneNumbers(); ++p)
                if (entry->GetNthPhoneNumber(p, type, label, number)) characters += number[0];
            for (int32_t m = 1; m <= entry->GetNbOfMailAddresses(); ++m)
                if (entry->GetNthMailAddress(m, type, label, number)) characters += number[0];
        }
        if (count != kEntries) state.SkipWithError("entries missing");
        benchmark::DoNotOptimize(characters);
    }
    state.counters["answer_bytes"] = double(reply.size());
}
BENCHMARK(BM_ReadAnswerIntoSelection)->Unit(benchmark::kMillisecond);

} // namespace
