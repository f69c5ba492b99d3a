#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace lonta {

class Catalogue;

// A language the interface speaks, as offered in pickers.
struct LanguageOption {
    QString code; // "tr" or "en"
    QString label; // "Türkçe" or "English", the same in both languages
};

// Announces changes of the process-wide language and date format. Screens
// built from catalogue texts re-create themselves on languageChanged.
class TranslatorNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void languageChanged(const QString& language);
    void dateFormatChanged(const QString& format);
};

// The interface language, the catalogue look-ups and the locale formats.
// The language and the date format are single values for the whole process.
namespace Translator {

// "tr" from the operating system's preferred languages, else "en".
QString detectLanguage();
// The same rule over a given list, most preferred first ("de-DE", "tr-TR").
QString detectLanguage(const QStringList& preferred);
// "system", an empty or an unknown setting gives the detected language.
QString resolveLanguage(const QString& setting);

// Makes "tr" or "en" current and the default locale of the application;
// other codes are ignored. Emits languageChanged only on a change.
void setLanguage(const QString& language);
QString currentLanguage();
QString currentLocale(); // "tr-TR" or "en-US"
QString localeFor(const QString& language);
QList<LanguageOption> languages();
QString languageLabel(const QString& language);

// The text of key in the current language with plural and placeholders:
// a numeric "count" picks key_one (exactly 1) or key_other; then the plain
// key, then Turkish, then the key itself. Placeholders {name} whose name is
// in params are filled; others stay as written.
QString translate(const QString& key, const QVariantMap& params = {});
QString translateIn(const QString& language, const QString& key, const QVariantMap& params = {});
// The same rules over given catalogues (the second is the fallback).
QString translateFrom(const Catalogue& catalogue, const Catalogue& fallback, const QString& key,
    const QVariantMap& params = {});
// Fills the {name} placeholders of text from params (numbers in plain decimal).
QString fillPlaceholders(const QString& text, const QVariantMap& params);

// The text of key without plural or placeholders: current language, then
// Turkish, then the fallback if given (even an empty one), then the key.
QString lookupText(const QString& key);
QString lookupText(const QString& key, const QString& fallback);
QString lookupTextIn(const QString& language, const QString& key);

// "long" (the default), "dmy", "mdy" or "ymd"; anything else counts as "long".
void setDateFormat(const QString& format);
QString dateFormat();

// Days are DayStrings (YYYY-MM-DD). An empty day is "—"; one that cannot be
// read is shown as stored.
QString formatDate(const QString& day);
QString formatDate(const QString& day, const QString& format);
QString formatShortDate(const QString& day);
// yearMonth begins with YYYY-MM; width "short" (month name) or "long" (with year).
QString formatMonth(const QString& yearMonth, const QString& width = QStringLiteral("short"));
// Tomorrow, In 3 days, Yesterday…; first letter upper-cased.
QString formatRelativeDay(int days);
// How long ago an IsoTimestamp was: days under 30, then months, then years.
QString formatAge(const QString& isoTimestamp);
QString formatPercent(double fraction);

QString capitalise(const QString& text);
QString toUpper(const QString& text); // by the current locale's rules
QString toLower(const QString& text);
QString foldForSearch(const QString& text);

// Name order of the current locale, or of a given one ("tr-TR").
int compareNames(const QString& a, const QString& b);
int compareNames(const QString& a, const QString& b, const QString& locale);

TranslatorNotifier* notifier();

} // namespace Translator

// Sets the language and the date format for the lifetime of the object and
// then puts the previous ones back (tests).
class ScopedLanguage {
public:
    explicit ScopedLanguage(const QString& language, const QString& dateFormat = QStringLiteral("long"));
    ~ScopedLanguage();
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    QString m_language;
    QString m_dateFormat;
};

// The look-ups every screen uses, also reachable without the prefix.
using Translator::lookupText;
using Translator::translate;

} // namespace lonta
