#include "script/mail/CPMailSender.h"

#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/PathQueries.h"
#include "platform/System.h"

#include "platform/Process.h"
#include "script/CPCurl.h"
#include "script/CPWebAccess.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace {

bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

std::string Base64(const std::string& s) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < s.size(); i += 3) {
        const uint32_t v = uint32_t(uint8_t(s[i])) << 16 | uint32_t(uint8_t(s[i + 1])) << 8 | uint8_t(s[i + 2]);
        for (int shift : {18, 12, 6, 0})
            out += alphabet[(v >> shift) & 63];
    }
    if (i < s.size()) {
        uint32_t v = uint32_t(uint8_t(s[i])) << 16;
        if (i + 1 < s.size()) v |= uint32_t(uint8_t(s[i + 1])) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < s.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

constexpr size_t kHeaderLine = 78; // what a header line should keep to (RFC 5322)

// Non-ASCII text as encoded words of whole characters, one per line after the first.
std::string EncodedWords(const std::string& s, size_t firstLine) {
    std::string out, chunk;
    // An encoded word of n bytes takes 12 + 4 * ceil(n / 3) characters.
    auto fits = [](size_t room, size_t bytes) { return 12 + 4 * ((bytes + 2) / 3) <= room; };
    size_t room = kHeaderLine - firstLine;
    auto flush = [&] {
        if (chunk.empty()) return;
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(chunk) + "?=";
        chunk.clear();
        room = kHeaderLine - 1;
    };
    for (size_t i = 0; i < s.size();) {
        size_t n = 1; // the bytes of one UTF-8 character
        while (i + n < s.size() && (uint8_t(s[i + n]) & 0xC0) == 0x80)
            ++n;
        if (!chunk.empty() && !fits(room, chunk.size() + n)) flush();
        chunk.append(s, i, n);
        i += n;
    }
    flush();
    return out;
}

// ASCII text folded before blanks so that its lines keep to the limit; false when a
// word alone would not fit on a line.
bool FoldAtBlanks(const std::string& s, size_t firstLine, std::string& out) {
    out.clear();
    size_t line = firstLine;
    for (size_t i = 0; i < s.size();) {
        // One piece: the blanks before a word, then the word.
        size_t end = i;
        while (end < s.size() && s[end] == ' ')
            ++end;
        while (end < s.size() && s[end] != ' ')
            ++end;
        const size_t n = end - i;
        if (line + n > kHeaderLine && s[i] == ' ' && line > 1) {
            out += "\r\n";
            line = 0;
        }
        if (line + n > kHeaderLine) return false;
        out.append(s, i, n);
        line += n;
        i = end;
    }
    return true;
}

// A header value after its name (firstLine characters): line ends become blanks, ASCII
// text is folded at its blanks, and other text (or a word too long to fold) goes as
// encoded words.
std::string HeaderText(std::string s, size_t firstLine) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    std::string folded;
    if (IsAscii(s) && FoldAtBlanks(s, firstLine, folded)) return folded;
    return EncodedWords(s, firstLine);
}

// Quoted-printable lines of at most 76 characters, each ended by CR LF.
std::string QuotedPrintable(const std::string& body) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out, line;
    auto endLine = [&](bool hard) {
        if (hard && !line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            const unsigned char c = uint8_t(line.back());
            line.pop_back();
            line += '=';
            line += hex[c >> 4];
            line += hex[c & 15];
        }
        out += line;
        out += hard ? "\r\n" : "=\r\n";
        line.clear();
    };
    for (size_t i = 0; i < body.size(); ++i) {
        const unsigned char c = uint8_t(body[i]);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
            endLine(true);
            continue;
        }
        std::string token;
        // A leading dot is encoded too, so that no line can end the message early.
        if ((c >= 33 && c <= 126 && c != '=' && !(c == '.' && line.empty())) || c == ' ' || c == '\t') {
            token = char(c);
        } else {
            token = {'=', hex[c >> 4], hex[c & 15]};
        }
        if (line.size() + token.size() > 75) endLine(false);
        line += token;
    }
    if (!line.empty()) endLine(true);
    return out;
}

// "Sun, 13 Dec 2026 16:41:49 +0100" from a local date of the platform's clock.
std::string MailDate(uint32_t date) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    PlatformDateTime f;
    PlatformSecondsToDate(date, f);
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    const long offset = local.tm_gmtoff / 60;
    char text[64];
    snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[(f.dayOfWeek + 6) % 7], f.day,
             months[(f.month + 11) % 12], f.year, f.hour, f.minute, f.second, offset < 0 ? '-' : '+',
             labs(offset) / 60, labs(offset) % 60);
    return text;
}

// A host name or an IP address, nothing that could change the address curl is given.
bool IsValidHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    if (host.front() == '[') { // an IPv6 address
        if (host.back() != ']') return false;
        for (size_t i = 1; i + 1 < host.size(); ++i)
            if (!std::isxdigit(uint8_t(host[i])) && host[i] != ':' && host[i] != '.') return false;
        return host.size() > 2;
    }
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-') return false;
    return host.front() != '-' && host.front() != '.';
}

struct Reader {
    const std::string& text;
    size_t at = 0;
};

size_t Read(char* buffer, size_t size, size_t count, void* user) {
    Reader& r = *static_cast<Reader*>(user);
    const size_t n = std::min(size * count, r.text.size() - r.at);
    std::memcpy(buffer, r.text.data() + r.at, n);
    r.at += n;
    return n;
}

std::string FromPascal(const unsigned char* p) {
    return p ? PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]))
             : std::string();
}

// The type of an attached file by its extension; any other is plain bytes.
std::string MimeType(const std::string& name) {
    static const struct {
        const char* extension;
        const char* type;
    } kTypes[] = {{".pdf", "application/pdf"}, {".txt", "text/plain"},  {".csv", "text/csv"},
                  {".png", "image/png"},       {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}};
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(uint8_t(c)));
    for (const auto& t : kTypes) {
        const std::string ext = t.extension;
        if (lower.size() >= ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
            return t.type;
    }
    return "application/octet-stream";
}

// name="x.pdf" for plain ASCII names, else name*=UTF-8''percent-encoded (RFC 2231),
// so that no file name can break the header.
std::string FileNameParameter(const char* key, const std::string& name) {
    bool plain = !name.empty();
    for (unsigned char c : name)
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') plain = false;
    if (plain) return std::string(key) + "=\"" + name + "\"";
    return std::string(key) + "*=UTF-8''" + CPURLEncodeValue(name);
}

// The local mail program's path when tests set one.
std::optional<std::string> sSendmailProgram;

} // namespace

void CPSetSendmailProgram(std::optional<std::string> path) {
    sSendmailProgram = std::move(path);
}

void CPMailMessage::AddTo(std::string address) {
    if (to.empty()) to = std::move(address);
    else moreTo.push_back(std::move(address));
}

std::vector<std::string> CPMailMessage::Recipients() const {
    std::vector<std::string> all{to};
    all.insert(all.end(), moreTo.begin(), moreTo.end());
    all.insert(all.end(), cc.begin(), cc.end());
    all.insert(all.end(), bcc.begin(), bcc.end());
    return all;
}

bool CPSendMailLocally(const CPMailMessage& message, std::string& error) {
    error.clear();
    if (const char* problem = CPMailMessageProblem(message)) {
        error = problem;
        return false;
    }
    const std::string program = sSendmailProgram.value_or("/usr/sbin/sendmail");
    if (!PlatformMayExecute(program)) {
        error = "no local mail program (" + program + ")";
        return false;
    }
    std::string text;
    CPComposeMail(message, PlatformNow(), text);
    // The local program takes the system's line ends.
    std::string local;
    local.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) local += text[i];
    // The addresses are checked and go as arguments of their own, after "--": no
    // address can become an option or reach a shell.
    std::vector<std::string> argv{program, "-i", "-f", message.from, "--"};
    for (const std::string& address : message.Recipients()) argv.push_back(address);
    const PlatformProcessResult run = PlatformRunAndWait(argv, local);
    if (run.started && run.status == 0) return true;
    error = run.started ? "the local mail program refused the message: " + run.errors
                        : "the local mail program could not be started";
    return false;
}

bool CPGetDefaultSMTPServer(unsigned char*, uint16_t*, bool*, unsigned char*, unsigned char*) {
    return false;
}

bool CPIsValidMailAddress(const std::string& address) {
    if (address.empty() || address.size() > 254) return false;
    const size_t at = address.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == address.size()) return false;
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7F || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' || c == '(' ||
            c == ')')
            return false;
    return true;
}

const char* CPMailMessageProblem(const CPMailMessage& message) {
    if (!CPIsValidMailAddress(message.from)) return "invalid mail address";
    for (const std::string& address : message.Recipients())
        if (!CPIsValidMailAddress(address)) return "invalid mail address";
    // A NUL would end the subject early for some readers and hide what follows; a line
    // end taken from a record could have added headers: such a message is refused.
    if (message.subject.find('\0') != std::string::npos) return "invalid subject (it holds a NUL character)";
    if (message.subject.find_first_of("\r\n") != std::string::npos) return "invalid subject (it holds a line end)";
    return nullptr;
}

bool CPComposeMail(const CPMailMessage& message, uint32_t date, std::string& text) {
    if (CPMailMessageProblem(message)) return false;
    text = "Date: " + MailDate(date) + "\r\n";
    text += "From: <" + message.from + ">\r\n";
    // Each further address on a line of its own, so that no line grows with their number.
    auto addresses = [&](const char* header, const std::string* first, const std::vector<std::string>& more) {
        std::string line = std::string(header) + ": ";
        bool any = false;
        if (first) {
            line += "<" + *first + ">";
            any = true;
        }
        for (const std::string& address : more) {
            line += std::string(any ? ",\r\n " : "") + "<" + address + ">";
            any = true;
        }
        if (any) text += line + "\r\n";
    };
    addresses("To", &message.to, message.moreTo);
    addresses("Cc", nullptr, message.cc);
    text += "Subject: " + HeaderText(message.subject, 9) + "\r\n";
    text += "MIME-Version: 1.0\r\n";
    const std::string plain = "Content-Type: text/plain; charset=UTF-8\r\n"
                              "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
                              QuotedPrintable(message.body);
    if (message.attachments.empty()) {
        text += plain;
        return true;
    }
    // Neither quoted-printable nor base64 can hold "=_", so the boundary never occurs
    // inside a part.
    const std::string boundary = "=_KambrioPart_0";
    text += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    text += "--" + boundary + "\r\n" + plain;
    for (const CPMailAttachment& file : message.attachments) {
        text += "--" + boundary + "\r\n";
        text += "Content-Type: " + MimeType(file.name) + "; " + FileNameParameter("name", file.name) + "\r\n";
        text += "Content-Transfer-Encoding: base64\r\n";
        text += "Content-Disposition: attachment; " + FileNameParameter("filename", file.name) + "\r\n\r\n";
        const std::string encoded = Base64(file.data);
        for (size_t at = 0; at < encoded.size(); at += 76) text += encoded.substr(at, 76) + "\r\n";
    }
    text += "--" + boundary + "--\r\n";
    return true;
}

bool CPSendMailMessage(const CPMailServer& server, const CPMailMessage& message, std::string& error,
                       long timeoutSeconds) {
    error.clear();
    if (!IsValidHost(server.host) || server.port <= 0 || server.port > 65535) {
        error = "invalid mail server";
        return false;
    }
    if (const char* problem = CPMailMessageProblem(message)) {
        error = problem;
        return false;
    }
    std::string text;
    CPComposeMail(message, PlatformNow(), text);
    const CPCurlApi* api = CPCurl();
    if (!api) {
        error = "web access is not available";
        return false;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> curl(api->easy_init(), api->easy_cleanup);
    if (!curl) {
        error = "no transfer could be made";
        return false;
    }
    CURL* c = curl.get();
    const bool implicitTls = server.port == 465;
    const std::string url =
        std::string(implicitTls ? "smtps://" : "smtp://") + server.host + ":" + std::to_string(server.port);
    const std::string from = "<" + message.from + ">";
    curl_slist* list = nullptr;
    bool listed = true;
    for (const std::string& address : message.Recipients()) {
        curl_slist* longer = api->slist_append(list, ("<" + address + ">").c_str());
        if (!longer) {
            listed = false;
            break;
        }
        list = longer;
    }
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> recipients(list, api->slist_free_all);
    if (!listed || !recipients) {
        error = "no transfer could be made";
        return false;
    }
    Reader reader{text};
    char errorText[CURL_ERROR_SIZE] = {};
    api->easy_setopt(c, CURLOPT_URL, url.c_str());
    api->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    api->easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    api->easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    api->easy_setopt(c, CURLOPT_UPLOAD, 1L);
    api->easy_setopt(c, CURLOPT_READFUNCTION, Read);
    api->easy_setopt(c, CURLOPT_READDATA, &reader);
    api->easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(text.size()));
    // TLS always: the balances never go in the clear, and neither does a login. A
    // server that refuses STARTTLS gets nothing.
    api->easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    CPCurlCommonOptions(*api, c, timeoutSeconds, nullptr);
    if (server.authentication) {
        api->easy_setopt(c, CURLOPT_USERNAME, server.login.c_str());
        api->easy_setopt(c, CURLOPT_PASSWORD, server.password.c_str());
    }
    api->easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = api->easy_perform(c);
    if (code == CURLE_OK) return true;
    const std::string why = errorText[0] ? errorText : api->easy_strerror(code);
    const char* tls = implicitTls ? "TLS" : "STARTTLS";
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        error = std::string("the server refused ") + tls + ": nothing was sent";
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        error = std::string(tls) + " failed, nothing was sent: " + why;
        break;
    default:
        error = why;
    }
    return false;
}

bool CPSendMail(const unsigned char* to, const unsigned char* from, const unsigned char* subject, Handle body,
                const unsigned char* server, bool authentication, const unsigned char* login,
                const unsigned char* password, uint16_t port, const std::vector<FSSpec>* attachments, long) {
    CPMailMessage message;
    message.AddTo(FromPascal(to));
    message.SetFrom(FromPascal(from));
    message.SetSubject(FromPascal(subject));
    if (body && *body) message.SetBody(PlatformMacRomanToUTF8(std::string_view(*body, PlatformGetHandleSize(body))));
    if (attachments) {
        for (const FSSpec& file : *attachments) {
            const std::string path = PlatformSpecPath(file);
            std::ifstream in(path, std::ios::binary);
            // A file that is not there is left out; the message goes without it.
            if (!in) continue;
            std::ostringstream bytes;
            bytes << in.rdbuf();
            message.attachments.push_back({path.substr(path.rfind('/') + 1), bytes.str()});
        }
    }
    CPMailServer where;
    if (server && server[0] > 0) {
        where.host = FromPascal(server);
        where.port = port;
        where.authentication = authentication;
        if (authentication) {
            where.login = FromPascal(login);
            where.password = FromPascal(password);
        }
    }
    CPMailSender sender(where);
    // The password leaves no copy behind.
    std::fill(where.password.begin(), where.password.end(), '\0');
    const bool sent = sender.SendMail(message);
    if (!sent) {
        PlatformLog("mail to " + message.to +
                    (where.host.empty() ? " by the local mail program: " : " through " + where.host + ": ") +
                    sender.GetError());
    }
    return sent;
}

CPMailSender::CPMailSender(CPMailServer server, long timeoutSeconds)
    : fServer(std::move(server)), fTimeout(timeoutSeconds) {}

CPMailSender::~CPMailSender() { std::fill(fServer.password.begin(), fServer.password.end(), '\0'); }

bool CPMailSender::SendMail(const CPMailMessage& message) {
    const bool sent = fServer.host.empty() ? CPSendMailLocally(message, fError)
                                           : CPSendMailMessage(fServer, message, fError, fTimeout);
    if (sent) SendSucceeded(message);
    else SendFailed(message, fError);
    return sent;
}
