#pragma once

#include "platform_services.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QQmlEngine;
class QWindow;

namespace lonta::shell {

// Open and save dialogs from QtQuick.Dialogs, made in C++ so the interface
// only sees the FileDialogService. The platform's native dialog is used where
// Qt has one; elsewhere Qt's own dialog opens over the main window.
// One dialog at a time: a request while one is open is answered as cancelled.
class QuickFileDialogs : public QObject, public FileDialogService {
    Q_OBJECT
public:
    using WindowSource = std::function<QWindow*()>;
    QuickFileDialogs(QQmlEngine* engine, WindowSource parentWindow, QObject* parent = nullptr);
    ~QuickFileDialogs() override;

    void pickOpenFile(const FileFilter& filter, PathCallback done) override;
    void pickSaveFile(const QString& defaultName, const FileFilter& filter, PathCallback done) override;

    // The dialog now open, or null (tests accept or reject it).
    QObject* openDialog() const { return m_dialog; }

    // A chosen save path gets the filter's extension when it has none.
    static QString withExtension(const QString& path, const QString& extension);

private slots:
    void onAccepted() { finish(true); }
    void onRejected() { finish(false); }

private:
    enum class Mode { Open, Save };
    void start(Mode mode, const QString& defaultName, const FileFilter& filter, PathCallback done);
    void finish(bool accepted);

    QQmlEngine* m_engine;
    WindowSource m_parentWindow;
    QPointer<QObject> m_dialog;
    PathCallback m_done;
    Mode m_mode = Mode::Open;
    QString m_extension;
};

} // namespace lonta::shell
