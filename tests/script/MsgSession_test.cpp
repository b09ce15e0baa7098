// A message handed to the desktop's mail program: xdg-email (a stub on PATH here)
// gets every value as an argument of its own; what cannot go as such is refused.
#include "script/mail/CPMsgSession.h"
#include "platform/Desktop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

Handle Text(const std::string& s) {
    Handle h = PlatformNewHandle(s.size());
    std::memcpy(*h, s.data(), s.size());
    return h;
}

std::string Read(Handle h) { return std::string(*h, PlatformGetHandleSize(h)); }

struct ScopedPath {
    explicit ScopedPath(const std::string& first) : old(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (first + ":" + old).c_str(), 1);
    }
    ~ScopedPath() { setenv("PATH", old.c_str(), 1); }
    std::string old;
};

void SetText(CPMessage& m, uint32_t property, const std::string& s) {
    Handle h = Text(s);
    EXPECT_TRUE(m.SetProperty(property, h, 0));
    PlatformDisposeHandle(h);
}

void AddRecipient(CPMessage& m, int type, const std::string& name, const std::string& address) {
    int32_t index = 0;
    ASSERT_TRUE(m.AddRecipient(index));
    ASSERT_TRUE(m.SetRecipProperty(index, kCPRecipientType, nullptr, type));
    Handle h = Text(name);
    ASSERT_TRUE(m.SetRecipProperty(index, kCPRecipientName, h, 0));
    PlatformDisposeHandle(h);
    h = Text(address);
    ASSERT_TRUE(m.SetRecipProperty(index, kCPRecipientAddress, h, 0));
    PlatformDisposeHandle(h);
}

} // namespace

TEST(MsgSession, TheMessageGoesToXdgEmailAsAnArgumentVector) {
    TempFolder dir;
    dir.Write("xdg-email", "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"$0.tmp\"\nmv \"$0.tmp\" \"$0.args\"\n");
    chmod(dir.Path("xdg-email").c_str(), 0755);
    dir.Write("Facture 12.pdf", "%PDF");
    ScopedPath path(dir.path);

    CPMsgSession session;
    CPMessage message(&session);
    SetText(message, kCPMessageSubject, "Facture n\xA1 12; $(rm -rf ~)");
    SetText(message, kCPMessageBody, "Bonjour,\rVoici la facture.");
    AddRecipient(message, kCPRecipientTo, "Jean", "jean@example.org");
    AddRecipient(message, kCPRecipientCC, "", "compta@example.org");
    AddRecipient(message, kCPRecipientBCC, "", "archive@example.org");
    int32_t index = 0;
    ASSERT_TRUE(message.AddEnclosure(index));
    Handle file = Text(dir.Path("Facture 12.pdf"));
    ASSERT_TRUE(message.SetEnclProperty(index, kCPEnclosureText, file, 0));
    PlatformDisposeHandle(file);

    ASSERT_EQ(message.SendToMailer(), 0);
    for (int i = 0; i < 500 && !dir.Has("xdg-email.args"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(dir.Read("xdg-email.args"), "--utf8|--subject|Facture n\xC2\xB0 12; $(rm -rf ~)|--body|Bonjour,\nVoici la facture.|"
                                          "--cc|compta@example.org|--bcc|archive@example.org|--attach|" +
                                              dir.Path("Facture 12.pdf") + "|jean@example.org|");

    // An address that could be read as an option, or a missing file: nothing goes.
    std::vector<std::string> argv;
    int16_t error = 0;
    AddRecipient(message, kCPRecipientTo, "", "--attach=/etc/passwd@example.org");
    EXPECT_FALSE(message.MailerArguments(argv, error));
    EXPECT_EQ(error, kParamErr);
    int32_t count = 0;
    ASSERT_TRUE(message.GetProperty(kCPMessageRecipientCount, nullptr, count));
    ASSERT_TRUE(message.RemoveRecipient(count));
    ASSERT_TRUE(message.AddEnclosure(index));
    file = Text(dir.Path("absent.pdf"));
    ASSERT_TRUE(message.SetEnclProperty(index, kCPEnclosureText, file, 0));
    PlatformDisposeHandle(file);
    EXPECT_EQ(message.SendToMailer(), kFnfErr);

    // A program known by name that does not exist here takes nothing.
    Handle name = Text("Emailer");
    ASSERT_TRUE(session.SetProperty(kCPMsgMailerName, name, 0));
    PlatformDisposeHandle(name);
    ASSERT_TRUE(message.RemoveEnclosure(index));
    EXPECT_EQ(message.SendToMailer(), kProcNotFound);
}

TEST(MsgSession, PropertiesPassThroughHandlesAndIndexesAreChecked) {
    CPMsgSession session;
    Handle h = Text("outlook");
    ASSERT_TRUE(session.SetProperty(kCPMsgMailerName, h, 0));
    EXPECT_TRUE(session.UsesDefaultMailer()) << "names are exact";
    PlatformDisposeHandle(h);
    h = Text("Outlook");
    ASSERT_TRUE(session.SetProperty(kCPMsgMailerName, h, 0));
    int32_t number = 0;
    ASSERT_TRUE(session.GetProperty(kCPMsgMailerName, h, number));
    EXPECT_EQ(Read(h), "Outlook");

    CPMessage message(&session);
    int32_t index = 0;
    message.AddRecipient(index);
    message.AddRecipient(index);
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(message.GetProperty(kCPMessageRecipientCount, h, number));
    EXPECT_EQ(number, 2);
    EXPECT_FALSE(message.RemoveRecipient(0));
    EXPECT_FALSE(message.RemoveRecipient(3));
    EXPECT_FALSE(message.SetRecipProperty(1, kCPRecipientType, nullptr, 4));
    ASSERT_TRUE(message.GetRecipProperty(1, kCPRecipientType, h, number));
    EXPECT_EQ(number, kCPRecipientTo);
    EXPECT_FALSE(message.GetRecipProperty(3, kCPRecipientAddress, h, number));
    EXPECT_FALSE(message.GetProperty(7, h, number));
    // A text longer than 255 characters is cut, not wrapped around.
    PlatformDisposeHandle(h);
    h = Text(std::string(300, 'a'));
    ASSERT_TRUE(message.SetProperty(kCPMessageText1, h, 0));
    ASSERT_TRUE(message.GetProperty(kCPMessageText1, h, number));
    EXPECT_EQ(Read(h), std::string(255, 'a'));
    PlatformDisposeHandle(h);
}
