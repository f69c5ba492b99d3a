#include "qt_fixture.h"
#include "quick_file_dialogs.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>
#include <gtest/gtest.h>

using lonta::FileFilter;
using lonta::shell::QuickFileDialogs;

namespace {

const FileFilter kBackupFilter{QStringLiteral("Lonta backup"), QStringLiteral("lonta")};

class QuickFileDialogsTest : public ::testing::Test {
protected:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    QuickFileDialogs m_dialogs{&m_engine, [this]() -> QWindow* { return &m_window; }};
};

TEST_F(QuickFileDialogsTest, OpenDialogOffersTheBackupFilter)
{
    std::optional<std::optional<QString>> answer;
    m_dialogs.pickOpenFile(kBackupFilter, [&](std::optional<QString> path) { answer = path; });
    QObject* dialog = m_dialogs.openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("fileMode").toInt(), 0);
    EXPECT_EQ(dialog->property("nameFilters").toStringList(),
        QStringList{QStringLiteral("Lonta backup (*.lonta)")});
    EXPECT_FALSE(answer.has_value());

    QMetaObject::invokeMethod(dialog, "reject");
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_EQ(m_dialogs.openDialog(), nullptr);
}

TEST_F(QuickFileDialogsTest, OpenDialogOffersEveryExtensionOfItsFilter)
{
    m_dialogs.pickOpenFile(
        {QStringLiteral("Password export"), QStringLiteral("csv"), {QStringLiteral("json")}},
        [](std::optional<QString>) {});
    QObject* dialog = m_dialogs.openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("nameFilters").toStringList(),
        QStringList{QStringLiteral("Password export (*.csv *.json)")});
    QMetaObject::invokeMethod(dialog, "reject");
    ASSERT_TRUE(waitUntil([&] { return m_dialogs.openDialog() == nullptr; }));
}

TEST_F(QuickFileDialogsTest, SaveDialogProposesTheNameAndAnswersThePath)
{
    std::optional<std::optional<QString>> answer;
    m_dialogs.pickSaveFile(QStringLiteral("lonta-backup-2025-03-05.lonta"), kBackupFilter,
        [&](std::optional<QString> path) { answer = path; });
    QObject* dialog = m_dialogs.openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("fileMode").toInt(), 2);
    EXPECT_EQ(
        dialog->property("selectedFile").toUrl().fileName(), QStringLiteral("lonta-backup-2025-03-05.lonta"));

    const QString proposed = dialog->property("selectedFile").toUrl().toLocalFile();
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, proposed);
    EXPECT_TRUE(QDir::isAbsolutePath(**answer));
}

TEST_F(QuickFileDialogsTest, ASecondRequestWhileOneIsOpenIsCancelled)
{
    m_dialogs.pickOpenFile(kBackupFilter, [](std::optional<QString>) {});
    ASSERT_NE(m_dialogs.openDialog(), nullptr);
    std::optional<std::optional<QString>> second;
    m_dialogs.pickSaveFile(
        QStringLiteral("x.lonta"), kBackupFilter, [&](std::optional<QString> path) { second = path; });
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, std::nullopt);
}

TEST(SavePaths, GetTheExtensionWhenTheyHaveNone)
{
    EXPECT_EQ(QuickFileDialogs::withExtension(QStringLiteral("/tmp/backup"), QStringLiteral("lonta")),
        QStringLiteral("/tmp/backup.lonta"));
    EXPECT_EQ(QuickFileDialogs::withExtension(QStringLiteral("/tmp/backup.lonta"), QStringLiteral("lonta")),
        QStringLiteral("/tmp/backup.lonta"));
    EXPECT_EQ(QuickFileDialogs::withExtension(QStringLiteral("/tmp/backup.bak"), QStringLiteral("lonta")),
        QStringLiteral("/tmp/backup.bak"));
    EXPECT_EQ(QuickFileDialogs::withExtension(QStringLiteral("/tmp/v1.2/backup"), QStringLiteral("lonta")),
        QStringLiteral("/tmp/v1.2/backup.lonta"));
}

} // namespace
