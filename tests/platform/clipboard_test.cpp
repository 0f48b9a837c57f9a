/*
 * Checks how automation text travels over a clipboard, either as plain text or under a registered
 * format of its own, with the in-memory clipboard and the Qt one put through the same typed tests.
 * The last tests look at the Qt clipboard from outside and then join it to the automation
 * transport, which reads a call from it and writes the answer back.
 */
#include "AutomationTransport.h"
#include "Headless.h"
#include "QtPlatform.h"
#include "qtapp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {

using namespace platform;

// Both clipboards must behave alike for the automation transport.
template <typename T>
class AutomationClipboardText : public ::testing::Test {
protected:
    // The clipboard member is built before SetUp runs, so the application is sure to exist for its
    // calls but not for its constructor.
    void SetUp() override { qtApp(); }
    T clipboard;
};

using Clipboards = ::testing::Types<MemoryClipboard, QtClipboard>;
TYPED_TEST_SUITE(AutomationClipboardText, Clipboards);

TYPED_TEST(AutomationClipboardText, PlainTextRoundTrip)
{
    ASSERT_TRUE(WriteAutomationText(this->clipboard, "VELTRANO DATA EXCHANGE\n1\n2\n", true));
    EXPECT_EQ(ReadAutomationText(this->clipboard, true), "VELTRANO DATA EXCHANGE\n1\n2\n");
    EXPECT_EQ(ReadAutomationText(this->clipboard, false), "") << "no registered format on the clipboard";
}

TYPED_TEST(AutomationClipboardText, RegisteredFormatKeepsTheOtherFormats)
{
    ASSERT_TRUE(this->clipboard.SetText("text of another program"));
    ASSERT_TRUE(WriteAutomationText(this->clipboard, "answer\n", false));
    // The explicit length keeps the NUL in the expected value: seven characters of text and the
    // terminator make 8.
    EXPECT_EQ(this->clipboard.Data(ZentravixMimeType), std::string("answer\n\0", 8)) << "ended by a NUL";
    EXPECT_EQ(ReadAutomationText(this->clipboard, false), "answer\n");
    EXPECT_EQ(this->clipboard.Text(), "text of another program");
}

TYPED_TEST(AutomationClipboardText, RegisteredFormatIsReadUpToTheFirstNul)
{
    ASSERT_TRUE(this->clipboard.AddData(ZentravixMimeType, std::string("call\n\0garbage", 13)));
    EXPECT_EQ(ReadAutomationText(this->clipboard, false), "call\n");
    ASSERT_TRUE(this->clipboard.AddData(ZentravixMimeType, "no end"));
    EXPECT_EQ(ReadAutomationText(this->clipboard, false), "no end");
}

TEST(QtClipboard, RegisteredFormatIsACustomMimeType)
{
    qtApp();
    QtClipboard clipboard;
    clipboard.SetText("x");
    WriteAutomationText(clipboard, "call", false);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Spelled out instead of taken from ZentravixMimeType, so that a changed constant fails here.
    EXPECT_TRUE(data->hasFormat("application/x-zentravix"));
    EXPECT_TRUE(data->hasText());
}

TEST(QtClipboard, CarriesAutomationCallsAndAnswers)
{
    qtApp();
    QtClipboard clipboard;
    AutomationTransport transport;
    transport.clipboard.read = [&](bool plain) { return ReadAutomationText(clipboard, plain); };
    transport.clipboard.write = [&](const std::string& text, bool plain) {
        return WriteAutomationText(clipboard, text, plain);
    };
    for (bool plain : {true, false}) {
        // The transport has to read the format the call is written in; a plain text call looked up
        // under the registered format gives no text.
        transport.plainTextClipboard = plain;
        clipboard.SetText("");
        WriteAutomationText(clipboard, "VELTRANO DATA EXCHANGE\r\n1\r\n1\r\n[ ==== 21 ==== ]\r\n502\r\n", plain);
        std::vector<std::string> memo;
        ASSERT_EQ(transport.ReadAutomationCall(memo), 1);
        ASSERT_EQ(memo.size(), 5u);
        EXPECT_EQ(memo[4], "502");
        // The lines arrive without their CR and LF. The answer differs from the call in its third
        // line and ends its lines with LF alone.
        memo[2] = "2";
        ASSERT_EQ(transport.SendAutomationAnswer(memo, 0), 0);
        EXPECT_EQ(ReadAutomationText(clipboard, plain), "VELTRANO DATA EXCHANGE\n1\n2\n[ ==== 21 ==== ]\n502\n");
    }
}

} // namespace
