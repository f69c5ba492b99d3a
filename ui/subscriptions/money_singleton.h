#pragma once

#include "money.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// Money as the interface's locale writes it, for QML: Money.format(11.71, "USD").
// Screens of other modules take it as a function property, so they need not
// import this one.
class MoneySingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Money)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString format(double amount, const QString& code) const { return formatMoney(amount, code); }
};

} // namespace lonta
