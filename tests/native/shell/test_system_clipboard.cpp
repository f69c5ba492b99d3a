#include "system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>
#include <utility>

using lonta::shell::SystemClipboard;

namespace {

class SystemClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(SystemClipboardTest, WritesTheTextMarkedAsSecret)
{
    SystemClipboard clipboard;
    EXPECT_EQ(clipboard.writeText(QStringLiteral("hunter2")), std::nullopt);
    EXPECT_EQ(clipboardText(), QStringLiteral("hunter2"));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArrayLiteral("secret"));
}

TEST_F(SystemClipboardTest, ClearRemovesOurText)
{
    SystemClipboard clipboard;
    ASSERT_EQ(clipboard.writeText(QStringLiteral("hunter2")), std::nullopt);
    clipboard.clear();
    EXPECT_TRUE(clipboardText().isEmpty());
}

TEST_F(SystemClipboardTest, ClearLeavesWhatSomeoneElseCopiedSince)
{
    SystemClipboard clipboard;
    ASSERT_EQ(clipboard.writeText(QStringLiteral("hunter2")), std::nullopt);
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own text"));
    clipboard.clear();
    EXPECT_EQ(clipboardText(), QStringLiteral("the user's own text"));
}

TEST_F(SystemClipboardTest, ClearWithoutAnEarlierWriteTouchesNothing)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("hunter2"));
    SystemClipboard clipboard;
    clipboard.clear();
    EXPECT_EQ(clipboardText(), QStringLiteral("hunter2"));
}

TEST_F(SystemClipboardTest, ClearsOnlyOnceForOneWrite)
{
    SystemClipboard clipboard;
    ASSERT_EQ(clipboard.writeText(QStringLiteral("first")), std::nullopt);
    clipboard.clear();
    // The same text copied again by the user is theirs now.
    QGuiApplication::clipboard()->setText(QStringLiteral("first"));
    clipboard.clear();
    EXPECT_EQ(clipboardText(), QStringLiteral("first"));
}

TEST_F(SystemClipboardTest, ALaterWriteIsTheOneThatCounts)
{
    SystemClipboard clipboard;
    ASSERT_EQ(clipboard.writeText(QStringLiteral("first")), std::nullopt);
    ASSERT_EQ(clipboard.writeText(QStringLiteral("second")), std::nullopt);
    clipboard.clear();
    EXPECT_TRUE(clipboardText().isEmpty());
}

// A write that the clipboard does not take (another program holds it)
// leaves the earlier secret there, and the clear already due for that one
// still removes it.
TEST_F(SystemClipboardTest, AFailedWriteKeepsTheEarlierTextsClear)
{
    SystemClipboard clipboard;
    ASSERT_EQ(clipboard.writeText(QStringLiteral("first secret")), std::nullopt);
    QClipboard* system = QGuiApplication::clipboard();
    bool refusing = true;
    const QMetaObject::Connection refuse = QObject::connect(system, &QClipboard::dataChanged, [&] {
        if (!std::exchange(refusing, false))
            return;
        system->setMimeData(SystemClipboard::sensitiveMimeData(QStringLiteral("first secret")));
    });
    EXPECT_TRUE(clipboard.writeText(QStringLiteral("second")).has_value());
    QObject::disconnect(refuse);
    ASSERT_EQ(clipboardText(), QStringLiteral("first secret"));
    clipboard.clear();
    EXPECT_TRUE(clipboardText().isEmpty());
}

} // namespace
