#include "system_clipboard.h"

#include "secret_text.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>

namespace lonta::shell {

namespace {

#ifdef Q_OS_WIN
// Registered Windows clipboard formats, reached through Qt's mime mapping.
QString windowsFormat(const char* name)
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(name));
}
#endif

} // namespace

SystemClipboard::SystemClipboard()
    : m_salt(16, Qt::Uninitialized)
{
    QRandomGenerator::system()->generate(m_salt.begin(), m_salt.end());
}

QMimeData* SystemClipboard::sensitiveMimeData(const QString& text)
{
    auto* mime = new QMimeData;
    mime->setText(text);
    // KDE's Klipper and other Linux clipboard managers skip entries with this hint.
    mime->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
#ifdef Q_OS_WIN
    // Keeps the text out of Windows clipboard history and cloud clipboard.
    const QByteArray zeroDword(4, '\0');
    mime->setData(windowsFormat("ExcludeClipboardContentFromMonitorProcessing"), zeroDword);
    mime->setData(windowsFormat("CanIncludeInClipboardHistory"), zeroDword);
    mime->setData(windowsFormat("CanUploadToCloudClipboard"), zeroDword);
#endif
    return mime;
}

std::optional<QString> SystemClipboard::writeText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return QStringLiteral("The clipboard is not available");
    clipboard->setMimeData(sensitiveMimeData(text), QClipboard::Clipboard);
    if (clipboard->text(QClipboard::Clipboard) != text) {
        // What is there is what was there: an earlier secret of ours still
        // has to go when its clear falls due.
        return QStringLiteral("The clipboard did not take the text");
    }
    m_written = fingerprint(text);
    return std::nullopt;
}

void SystemClipboard::clear()
{
    if (m_written.isEmpty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard && fingerprint(clipboard->text(QClipboard::Clipboard)) == m_written)
        clipboard->clear(QClipboard::Clipboard);
    m_written.clear();
}

QByteArray SystemClipboard::fingerprint(const QString& text) const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(m_salt);
    const Utf8Secret utf8(text); // a copied password: wiped when done
    hash.addData(utf8.bytes());
    return hash.result();
}

} // namespace lonta::shell
