#pragma once

#include <QObject>

class QDBusVariant;

namespace lonta {

// Whether the operating system asks applications for a dark appearance, and
// when that changes. Linux reads the desktop portal's colour scheme over
// D-Bus; Windows reads the "apps use light theme" preference and listens for
// the broadcast that announces a change. Elsewhere the answer is light.
class SystemTheme : public QObject {
    Q_OBJECT

public:
    explicit SystemTheme(QObject* parent = nullptr);
    ~SystemTheme() override;

    bool prefersDark() const { return m_dark; }

signals:
    void prefersDarkChanged(bool dark);

private slots:
    void onPortalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void setDark(bool dark);
    void readPortal();
    void readWindowsPreference();

    bool m_dark = false;
    class NativeFilter;
    NativeFilter* m_filter = nullptr;
};

} // namespace lonta
