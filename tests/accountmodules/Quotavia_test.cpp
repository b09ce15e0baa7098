// The link to the outside quotes application: texts cut to 31 characters, the reply's
// error number, events prepared and sent only to a running application, the choice
// of a market or a value from the keyboard (and as drawn), and, with the application
// absent, the choices' alerts with nothing ever sent.
#include "accountmodules/VUVQuotaviaChoice.h"

#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"
#include "platform/testkit/PlatformDump.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Quotavia : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        scopedUI = std::make_unique<PlatformScopedUI>(ui);
        scopedDesktop = std::make_unique<PlatformScopedDesktop>(desktop);
    }
    void TearDown() override {
        scopedDesktop.reset();
        scopedUI.reset();
        HeadlessFixture::TearDown();
    }
    std::vector<std::pair<int16_t, int16_t>> Alerts() const {
        std::vector<std::pair<int16_t, int16_t>> out;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert) out.emplace_back(r.message.listId, r.message.index);
        return out;
    }
    void Type(const std::u32string& keys) {
        for (char32_t ch : keys) input.push_back(Key(0, ch, 0));
    }
    static CPArray_T<VUVQuotaviaMarche> Marches() {
        CPArray_T<VUVQuotaviaMarche> marches;
        for (const char* name : {"Paris", "Bruxelles", "Amsterdam", "Lisbonne"})
            marches.AddItem(VUVQuotaviaMarche(Pascal(std::string(name, 3)), Pascal(name)));
        return marches;
    }

    PlatformScriptedInteraction ui;
    PlatformRecordingDesktop desktop;
    std::unique_ptr<PlatformScopedUI> scopedUI;
    std::unique_ptr<PlatformScopedDesktop> scopedDesktop;
};

TEST_F(Quotavia, CodesAndNamesAreCutTo31Characters) {
    const std::string longer(40, 'x'), exact(31, 'y');
    for (const std::string& text : {std::string("CAC"), exact, longer}) {
        const VUVQuotaviaMarche marche{Pascal(text), Pascal(text)};
        const VUVQuotaviaValeur valeur{Pascal(text), nullptr};
        const std::string kept = text.substr(0, 31);
        EXPECT_EQ(Text(marche.code), kept);
        EXPECT_EQ(Text(marche.name), kept);
        EXPECT_EQ(Text(valeur.code), kept);
        EXPECT_EQ(Text(valeur.name), "");
    }
}

TEST_F(Quotavia, TheReplysErrorNumberDecides) {
    const auto reply = [](const AEDesc* error) {
        AEDesc r;
        const AEDesc target;
        PlatformAECreateAppleEvent(CPFourCC("aevt"), CPFourCC("ansr"), target, 0, 0, &r);
        if (error) PlatformAEPutParamDesc(&r, CPFourCC("errn"), *error);
        return r;
    };
    const auto number = [](int32_t n) {
        AEDesc d;
        PlatformAECreateDesc(CPFourCC("long"), &n, sizeof n, &d);
        return d;
    };
    AEDesc text;
    PlatformAECreateDesc(CPFourCC("TEXT"), "0", 1, &text);
    const AEDesc zero = number(0), failure = number(-50);
    EXPECT_TRUE(VUVQuotaviaReplySucceeded(reply(nullptr))) << "no error number";
    EXPECT_TRUE(VUVQuotaviaReplySucceeded(reply(&zero)));
    EXPECT_FALSE(VUVQuotaviaReplySucceeded(reply(&failure)));
    EXPECT_FALSE(VUVQuotaviaReplySucceeded(reply(&text))) << "an error number that is no number";
}

TEST_F(Quotavia, EventsGoOnlyToARunningApplication) {
    // Nothing runs and nothing can be launched: no event is made, nothing is sent.
    AEDesc event, reply;
    EXPECT_FALSE(VUVQuotaviaPrepareEvent(CPFourCC("cour"), &event));
    EXPECT_FALSE(VUVQuotaviaSendSimpleEvent(CPFourCC("cour")));
    EXPECT_FALSE(VUVQuotaviaSendSimpleEvent(CPFourCC("cour"), &reply));
    EXPECT_FALSE(VUVQuotaviaBringToFront());
    EXPECT_TRUE(desktop.sent.empty());

    // Installed: launched in the background, then addressed by its process.
    FSSpec application;
    PlatformPathToSpec("/opt/cotations", &application);
    desktop.applications.push_back({kVUVQuotaviaCreator, application});
    ASSERT_TRUE(VUVQuotaviaPrepareEvent(CPFourCC("cour"), &event));
    ASSERT_EQ(desktop.launches.size(), 1u);
    EXPECT_TRUE(desktop.activations.empty()) << "launched without coming to the front";
    EXPECT_EQ(event.eventClass, kVUVQuotaviaEventClass);
    EXPECT_EQ(event.eventID, CPFourCC("cour"));
    EXPECT_EQ(event.targetType, kTypeProcessSerialNumber);
    EXPECT_EQ(event.targetData.size(), 8u);

    EXPECT_TRUE(VUVQuotaviaSendSimpleEvent(CPFourCC("cour")));
    EXPECT_TRUE(VUVQuotaviaSendSimpleEvent(CPFourCC("vals"), &reply));
    ASSERT_EQ(desktop.sent.size(), 2u);
    EXPECT_EQ(desktop.sent[0].sendMode, kAENoReply);
    EXPECT_EQ(desktop.sent[1].sendMode, 3) << "waits for the reply";
    EXPECT_EQ(desktop.sent[1].timeout, 120);
    desktop.sendAnswer = kErrAEEventNotHandled;
    EXPECT_FALSE(VUVQuotaviaSendSimpleEvent(CPFourCC("cour"), &reply));
    EXPECT_EQ(desktop.launches.size(), 1u) << "a running application is not launched again";
}

TEST_F(Quotavia, WithTheApplicationAbsentTheChoicesAlertAndSendNothing) {
    VUVQuotaviaMarche marche;
    VUVQuotaviaValeur valeur;
    // Windows an earlier test of the program left open are not this test's.
    const auto before = PlatformWindowServer::Shared().Windows();
    EXPECT_FALSE(VUVQuotaviaChooseMarche(&marche));
    EXPECT_FALSE(VUVQuotaviaChooseValeur(marche, &valeur));
    EXPECT_EQ(Alerts(), (std::vector<std::pair<int16_t, int16_t>>{{413, 9}, {413, 11}}));
    EXPECT_TRUE(desktop.sent.empty());
    EXPECT_EQ(PlatformWindowServer::Shared().Windows(), before) << "no list was opened";
}

TEST_F(Quotavia, AMarketIsChosenFromTheKeyboard) {
    const CPArray_T<VUVQuotaviaMarche> marches = Marches();
    // Typing finds "Lisbonne", the up arrow goes to "Amsterdam", Return chooses it.
    Type(U"l");
    input.push_back(Key(0, 0xF700, 0));
    Type(U"\r");
    std::string dump;
    backend->SetInputSource([&](uint32_t) {
        if (input.empty()) return false;
        if (dump.empty()) {
            dump = PlatformDumpJson();
            PlatformWindow* w = PlatformWindowServer::Shared().Windows().front();
            w->Display();
            std::string message;
            EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                            std::string(KAMBRIO_SOURCE_DIR) +
                                                "/tests/goldens/accountmodules/cotations-marches.png",
                                            std::string(KAMBRIO_BINARY_DIR) +
                                                "/golden-output/accountmodules/cotations-marches-",
                                            {}, message))
                << message;
        }
        PlatformEventPump::Shared().Post(input.front());
        input.pop_front();
        return true;
    });
    VUVQuotaviaMarche chosen;
    ASSERT_TRUE(VUVQuotaviaChooseMarcheIn(marches, &chosen));
    EXPECT_EQ(Text(chosen.name), "Amsterdam");
    EXPECT_EQ(Text(chosen.code), "Ams");
    EXPECT_NE(dump.find("Choisissez un march"), std::string::npos) << "the list's window is named";

    // Escape chooses nothing and leaves the answer as it was.
    CPArray_T<VUVQuotaviaValeur> valeurs;
    valeurs.AddItem(VUVQuotaviaValeur(Pascal("FR0000120271"), Pascal("Totale")));
    input.push_back(Key(0, 27, 0));
    VUVQuotaviaValeur valeur(Pascal("X"), Pascal("Avant"));
    EXPECT_FALSE(VUVQuotaviaChooseValeurIn(valeurs, &valeur));
    EXPECT_EQ(Text(valeur.name), "Avant");
    Type(U"t\r");
    ASSERT_TRUE(VUVQuotaviaChooseValeurIn(valeurs, &valeur));
    EXPECT_EQ(Text(valeur.code), "FR0000120271");
}

} // namespace
