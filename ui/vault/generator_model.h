#pragma once

#include "password_generator.h"
#include "vault_store.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The value shown on the generator page as rich text: digits in one colour,
// characters that are neither ASCII letters nor digits in another, letters
// plain. Everything is escaped.
QString generatorValueHtml(const QString& value, const QColor& digitColor, const QColor& symbolColor);

// State of the generator page: the mode, the options and the current value
// with its strength. Every change of an option makes a new value at once. The
// last enabled character class cannot be turned off.
class GeneratorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The open vault's store, set by the page; copies go through it. Without
    // one (tests) nothing is copied, and the history still records the value.
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(int length READ length WRITE setLength NOTIFY lengthChanged)
    Q_PROPERTY(int pinLength READ pinLength WRITE setPinLength NOTIFY pinLengthChanged)
    Q_PROPERTY(bool upper READ upper WRITE setUpper NOTIFY optionsChanged)
    Q_PROPERTY(bool lower READ lower WRITE setLower NOTIFY optionsChanged)
    Q_PROPERTY(bool digits READ digits WRITE setDigits NOTIFY optionsChanged)
    Q_PROPERTY(bool symbols READ symbols WRITE setSymbols NOTIFY optionsChanged)
    Q_PROPERTY(bool avoidAmbiguous READ avoidAmbiguous WRITE setAvoidAmbiguous NOTIFY optionsChanged)
    // The length slider of the current mode.
    Q_PROPERTY(int currentLength READ currentLength WRITE setCurrentLength NOTIFY currentLengthChanged)
    Q_PROPERTY(int minLength READ minLength NOTIFY modeChanged)
    Q_PROPERTY(int maxLength READ maxLength NOTIFY modeChanged)
    Q_PROPERTY(QString value READ value NOTIFY valueChanged)
    Q_PROPERTY(int score READ score NOTIFY valueChanged)
    Q_PROPERTY(int bits READ bits NOTIFY valueChanged)
    // Catalogue key of the label a copied value is announced with.
    Q_PROPERTY(QString copyLabelKey READ copyLabelKey NOTIFY modeChanged)

public:
    static constexpr int kMinLength = 8;
    static constexpr int kMaxLength = 64;
    static constexpr int kMinPinLength = 4;
    static constexpr int kMaxPinLength = 12;
    static constexpr int kDefaultPinLength = 6;

    explicit GeneratorModel(QObject* parent = nullptr);

    QString mode() const { return m_pin ? QStringLiteral("pin") : QStringLiteral("password"); }
    void setMode(const QString& mode);
    int length() const { return m_options.length; }
    void setLength(int length);
    int pinLength() const { return m_pinLength; }
    void setPinLength(int length);
    bool upper() const { return m_options.upper; }
    void setUpper(bool on);
    bool lower() const { return m_options.lower; }
    void setLower(bool on);
    bool digits() const { return m_options.digits; }
    void setDigits(bool on);
    bool symbols() const { return m_options.symbols; }
    void setSymbols(bool on);
    bool avoidAmbiguous() const { return m_options.avoidAmbiguous; }
    void setAvoidAmbiguous(bool on);

    int currentLength() const { return m_pin ? m_pinLength : m_options.length; }
    void setCurrentLength(int length);
    int minLength() const { return m_pin ? kMinPinLength : kMinLength; }
    int maxLength() const { return m_pin ? kMaxPinLength : kMaxLength; }

    QString value() const { return m_value; }
    int score() const { return m_score; }
    int bits() const { return m_bits; }
    QString copyLabelKey() const
    {
        return m_pin ? QStringLiteral("gen.pin") : QStringLiteral("gen.password");
    }

    GeneratorOptions options() const { return m_options; }

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);

    Q_INVOKABLE void regenerate();
    // Puts the current value at the front of the session history after it
    // was copied.
    Q_INVOKABLE void recordCopy();
    // Copies the current value (announced, cleared later) and records it.
    Q_INVOKABLE void copyCurrent();
    // Copies an earlier value of the history again.
    Q_INVOKABLE void copyText(const QString& text);

signals:
    void storeChanged();
    void modeChanged();
    void lengthChanged();
    void pinLengthChanged();
    void optionsChanged();
    void currentLengthChanged();
    void valueChanged();

private:
    // Applies a class switch unless it would leave no class enabled.
    void setClass(bool GeneratorOptions::*member, bool on);

    QPointer<VaultStore> m_store;
    GeneratorOptions m_options;
    int m_pinLength = kDefaultPinLength;
    bool m_pin = false;
    QString m_value;
    int m_score = 0;
    int m_bits = 0;
};

} // namespace lonta
