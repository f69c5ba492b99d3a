#include "password_tools.h"

#include "generator_model.h"
#include "password_generator.h"
#include "strength.h"

namespace lonta {

PasswordTools::PasswordTools(QObject* parent)
    : QObject(parent)
{
}

QVariantMap PasswordTools::estimate(const QString& text) const
{
    const StrengthEstimate e = estimateStrength(text);
    return {{QStringLiteral("score"), e.score}, {QStringLiteral("bits"), e.bits}};
}

QString PasswordTools::generate() const
{
    return generatePassword(GeneratorOptions{});
}

QString PasswordTools::colouredHtml(
    const QString& text, const QColor& digitColor, const QColor& symbolColor) const
{
    return generatorValueHtml(text, digitColor, symbolColor);
}

} // namespace lonta
