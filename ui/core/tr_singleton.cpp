#include "tr_singleton.h"

#include "clock.h"
#include "day_string.h"
#include "translator.h"

namespace lonta {

TrSingleton::TrSingleton(QObject* parent)
    : QObject(parent)
{
    connect(
        Translator::notifier(), &TranslatorNotifier::languageChanged, this, &TrSingleton::languageChanged);
    connect(Translator::notifier(), &TranslatorNotifier::dateFormatChanged, this,
        &TrSingleton::dateFormatChanged);
}

QString TrSingleton::language() const
{
    return Translator::currentLanguage();
}

void TrSingleton::setLanguage(const QString& language)
{
    Translator::setLanguage(language);
}

QString TrSingleton::locale() const
{
    return Translator::currentLocale();
}

QString TrSingleton::dateFormat() const
{
    return Translator::dateFormat();
}

void TrSingleton::setDateFormat(const QString& format)
{
    Translator::setDateFormat(format);
}

QString TrSingleton::detectedLanguage() const
{
    return Translator::detectLanguage();
}

QVariantList TrSingleton::languages() const
{
    QVariantList list;
    for (const LanguageOption& option : Translator::languages())
        list.append(
            QVariantMap{{QStringLiteral("code"), option.code}, {QStringLiteral("label"), option.label}});
    return list;
}

QString TrSingleton::t(const QString& key, const QVariantMap& params) const
{
    return Translator::translate(key, params);
}

QString TrSingleton::lookupText(const QString& key, const QVariant& fallback) const
{
    if (!fallback.isValid() || fallback.isNull())
        return Translator::lookupText(key);
    return Translator::lookupText(key, fallback.toString());
}

QString TrSingleton::resolveLanguage(const QString& setting) const
{
    return Translator::resolveLanguage(setting);
}

QString TrSingleton::languageLabel(const QString& language) const
{
    return Translator::languageLabel(language);
}

QString TrSingleton::formatDate(const QString& day, const QString& format) const
{
    return Translator::formatDate(day, format);
}

QVariantList TrSingleton::dayParts(const QString& day) const
{
    const QDate date = dayFromString(day);
    if (!date.isValid())
        return {};
    return {date.year(), date.month(), date.day()};
}

QString TrSingleton::today() const
{
    return dayToString(Clock::today());
}

QString TrSingleton::formatShortDate(const QString& day) const
{
    return Translator::formatShortDate(day);
}

QString TrSingleton::formatMonth(const QString& yearMonth, const QString& width) const
{
    return Translator::formatMonth(yearMonth, width);
}

QString TrSingleton::formatRelativeDay(int days) const
{
    return Translator::formatRelativeDay(days);
}

QString TrSingleton::formatAge(const QString& isoTimestamp) const
{
    return Translator::formatAge(isoTimestamp);
}

QString TrSingleton::formatPercent(double fraction) const
{
    return Translator::formatPercent(fraction);
}

QString TrSingleton::capitalise(const QString& text) const
{
    return Translator::capitalise(text);
}

QString TrSingleton::toUpper(const QString& text) const
{
    return Translator::toUpper(text);
}

QString TrSingleton::toLower(const QString& text) const
{
    return Translator::toLower(text);
}

QString TrSingleton::foldForSearch(const QString& text) const
{
    return Translator::foldForSearch(text);
}

int TrSingleton::compareNames(const QString& a, const QString& b) const
{
    return Translator::compareNames(a, b);
}

} // namespace lonta
