#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lonta {

// What the desktop offers the interface. The shell provides the real
// implementations; tests provide fakes. Only NativeBridge holds these.

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    // Writes text and marks it as sensitive where the platform has a hint for
    // that. Returns an error text on failure, nothing on success.
    virtual std::optional<QString> writeText(const QString& text) = 0;
    // Clears the clipboard if it still holds text this program put there.
    virtual void clear() = 0;
};

// A file filter for the dialogs: a display name and its extensions without
// dot. A saved file takes `extension`; an open dialog also offers the others.
struct FileFilter {
    QString name;
    QString extension;
    QStringList otherExtensions = {};

    // "Password export (*.csv *.json)"
    QString nameFilter() const
    {
        QString patterns = QStringLiteral("*.") + extension;
        for (const QString& other : otherExtensions)
            patterns += QStringLiteral(" *.") + other;
        return QStringLiteral("%1 (%2)").arg(name, patterns);
    }
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    using PathCallback = std::function<void(std::optional<QString> path)>; // nothing when cancelled
    virtual void pickOpenFile(const FileFilter& filter, PathCallback done) = 0;
    virtual void pickSaveFile(const QString& defaultName, const FileFilter& filter, PathCallback done) = 0;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void isPermissionGranted(std::function<void(bool)> done) = 0;
    // Answers "granted", "denied" or "default".
    virtual void requestPermission(std::function<void(QString)> done) = 0;
    virtual void show(const QString& title, const QString& body) = 0;
};

class UrlOpenerService {
public:
    virtual ~UrlOpenerService() = default;
    virtual bool openUrl(const QString& address) = 0;
};

// The set handed to NativeBridge at start. Any member may be null (tests).
struct PlatformServices {
    ClipboardService* clipboard = nullptr;
    FileDialogService* fileDialogs = nullptr;
    NotificationService* notifications = nullptr;
    UrlOpenerService* urlOpener = nullptr;
};

} // namespace lonta
