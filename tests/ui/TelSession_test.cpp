// The telephone line has no service behind it: nothing dials, and the properties
// answer as a line that was never used.
#include "ui/CPTelSession.h"

#include <gtest/gtest.h>

#include <string>

TEST(TelSession, NothingIsDialledAndANewLineReportsItsFirstState) {
    CPTelSession session;
    CPTelLine line(&session);
    EXPECT_EQ(session.OpenSession(), kUnimpErr);
    EXPECT_EQ(line.OpenLine(3), kUnimpErr);
    EXPECT_EQ(line.GetLineNumber(), 3);
    EXPECT_EQ(line.Dial(reinterpret_cast<const unsigned char*>("\x0A" "0123456789")), kUnimpErr);
    EXPECT_EQ(line.Drop(), kUnimpErr);
    EXPECT_EQ(line.CloseLine(), 0);
    EXPECT_EQ(session.CloseSession(), 0);

    Handle h = PlatformNewHandle(3);
    int32_t number = 42;
    EXPECT_TRUE(line.GetProperty(1, h, number));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(PlatformGetHandleSize(h), 3u) << "the handle is left alone";
    EXPECT_FALSE(line.GetProperty(3, h, number));
    number = -125;
    EXPECT_TRUE(session.GetProperty(2, h, number));
    EXPECT_EQ(std::string(*h, PlatformGetHandleSize(h)), "-125");
    EXPECT_TRUE(session.GetProperty(1, h, number));
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(session.GetProperty(3, h, number));
    PlatformDisposeHandle(h);
}
