#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace lonta {

// The Translator for QML: Tr.t("nav.vault"), Tr.t("cal.more", {count: 3}),
// Tr.formatDate(day). Texts do not re-translate by themselves; screens watch
// languageChanged (or bind to Tr.language) and re-create what they show.
class TrSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Tr)
    QML_SINGLETON
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString locale READ locale NOTIFY languageChanged)
    Q_PROPERTY(QString dateFormat READ dateFormat WRITE setDateFormat NOTIFY dateFormatChanged)
    Q_PROPERTY(QString detectedLanguage READ detectedLanguage CONSTANT)
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)

public:
    explicit TrSingleton(QObject* parent = nullptr);

    QString language() const;
    void setLanguage(const QString& language);
    QString locale() const;
    QString dateFormat() const;
    void setDateFormat(const QString& format);
    QString detectedLanguage() const;
    QVariantList languages() const; // [{code, label}, …]

    Q_INVOKABLE QString t(const QString& key, const QVariantMap& params = {}) const;
    // Without a fallback (undefined) a missing key gives the key itself.
    Q_INVOKABLE QString lookupText(const QString& key, const QVariant& fallback = QVariant()) const;
    Q_INVOKABLE QString resolveLanguage(const QString& setting) const;
    Q_INVOKABLE QString languageLabel(const QString& language) const;

    Q_INVOKABLE QString formatDate(const QString& day, const QString& format = QString()) const;
    Q_INVOKABLE QString formatShortDate(const QString& day) const;
    Q_INVOKABLE QString formatMonth(
        const QString& yearMonth, const QString& width = QStringLiteral("short")) const;
    Q_INVOKABLE QString formatRelativeDay(int days) const;
    Q_INVOKABLE QString formatAge(const QString& isoTimestamp) const;
    Q_INVOKABLE QString formatPercent(double fraction) const;

    // A stored day as [year, month, day] for a date picker, read as every
    // other stored day is; [] when it does not read as a day.
    Q_INVOKABLE QVariantList dayParts(const QString& day) const;
    // Today on the app's clock, as a stored day.
    Q_INVOKABLE QString today() const;

    Q_INVOKABLE QString capitalise(const QString& text) const;
    Q_INVOKABLE QString toUpper(const QString& text) const;
    Q_INVOKABLE QString toLower(const QString& text) const;
    Q_INVOKABLE QString foldForSearch(const QString& text) const;
    Q_INVOKABLE int compareNames(const QString& a, const QString& b) const;

signals:
    void languageChanged();
    void dateFormatChanged();
};

} // namespace lonta
