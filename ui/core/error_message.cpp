#include "error_message.h"

namespace lonta {

QString errorMessage(const QString& failure, const TextLookup& lookup)
{
    if (failure.isEmpty())
        return lookup(QStringLiteral("errors.unknown"), QString());

    const qsizetype colon = failure.indexOf(QLatin1Char(':'));
    const QString code = colon < 0 ? failure : failure.left(colon);
    const QString detail = colon < 0 ? QString() : failure.mid(colon + 1).trimmed();

    const QString message = lookup(QStringLiteral("errors.") + code, QString());
    if (message.isEmpty())
        return failure;
    return detail.isEmpty() ? message : message + QStringLiteral(": ") + detail;
}

QString failureText(const QJSValue& failure)
{
    if (failure.isString())
        return failure.toString();
    if (failure.isError())
        return failure.property(QStringLiteral("message")).toString();
    return {};
}

} // namespace lonta
