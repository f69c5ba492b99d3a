#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The generator and the strength estimate for QML: the lock screen's and the
// login form's meter, the login form's generate button, the coloured value.
class PasswordTools : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PasswordTools(QObject* parent = nullptr);

    // { score, bits } of estimateStrength.
    Q_INVOKABLE QVariantMap estimate(const QString& text) const;
    // A password with the default options.
    Q_INVOKABLE QString generate() const;
    // The text as rich text with digits and other non-letters coloured.
    Q_INVOKABLE QString colouredHtml(
        const QString& text, const QColor& digitColor, const QColor& symbolColor) const;
};

} // namespace lonta
