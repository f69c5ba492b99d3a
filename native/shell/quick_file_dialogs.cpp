#include "quick_file_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>

namespace lonta::shell {

namespace {

// FileDialog.OpenFile and FileDialog.SaveFile.
constexpr int kOpenFileMode = 0;
constexpr int kSaveFileMode = 2;

QUrl startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(documents.isEmpty() ? QDir::homePath() : documents);
}

} // namespace

QuickFileDialogs::QuickFileDialogs(QQmlEngine* engine, WindowSource parentWindow, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_parentWindow(std::move(parentWindow))
{
}

QuickFileDialogs::~QuickFileDialogs()
{
    delete m_dialog;
}

void QuickFileDialogs::pickOpenFile(const FileFilter& filter, PathCallback done)
{
    start(Mode::Open, {}, filter, std::move(done));
}

void QuickFileDialogs::pickSaveFile(const QString& defaultName, const FileFilter& filter, PathCallback done)
{
    start(Mode::Save, defaultName, filter, std::move(done));
}

QString QuickFileDialogs::withExtension(const QString& path, const QString& extension)
{
    if (extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + extension;
}

void QuickFileDialogs::start(
    Mode mode, const QString& defaultName, const FileFilter& filter, PathCallback done)
{
    if (m_dialog) {
        done(std::nullopt);
        return;
    }
    QQmlComponent component(m_engine);
    component.setData(
        "import QtQuick.Dialogs\nFileDialog {}\n", QUrl(QStringLiteral("qrc:/lonta/shell/FileDialog.qml")));
    QVariantMap properties{
        {QStringLiteral("fileMode"), mode == Mode::Open ? kOpenFileMode : kSaveFileMode},
        {QStringLiteral("nameFilters"), QStringList{filter.nameFilter()}},
        {QStringLiteral("currentFolder"), startFolder()},
    };
    if (QWindow* window = m_parentWindow ? m_parentWindow() : nullptr)
        properties.insert(QStringLiteral("parentWindow"), QVariant::fromValue(window));
    if (mode == Mode::Save) {
        properties.insert(QStringLiteral("defaultSuffix"), filter.extension);
        properties.insert(QStringLiteral("selectedFile"),
            QUrl::fromLocalFile(QDir(startFolder().toLocalFile()).filePath(defaultName)));
    }
    QObject* dialog = component.createWithInitialProperties(properties);
    if (!dialog) {
        qWarning("File dialog unavailable: %s", qPrintable(component.errorString()));
        done(std::nullopt);
        return;
    }
    m_dialog = dialog;
    m_done = std::move(done);
    m_mode = mode;
    m_extension = filter.extension;
    connect(dialog, SIGNAL(accepted()), this, SLOT(onAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(onRejected()));
    QMetaObject::invokeMethod(dialog, "open");
}

void QuickFileDialogs::finish(bool accepted)
{
    QObject* dialog = m_dialog;
    if (!dialog)
        return;
    std::optional<QString> path;
    if (accepted) {
        const QUrl url = dialog->property("selectedFile").toUrl();
        if (url.isLocalFile()) {
            const QString local = url.toLocalFile();
            path = m_mode == Mode::Save ? withExtension(local, m_extension) : local;
        }
    }
    m_dialog = nullptr;
    dialog->deleteLater();
    auto done = std::exchange(m_done, {});
    if (done)
        done(path);
}

} // namespace lonta::shell
