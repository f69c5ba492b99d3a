#pragma once

#include "vault_document.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lonta {

// The rules of the settings page, on plain values.

// What the page edits before the user saves: the settings and the category
// list of the document.
struct SettingsWorkingCopy {
    Settings settings;
    QStringList categories;
};

SettingsWorkingCopy workingCopyOf(const VaultDocument& document);

// Whether the working copy differs from the document as it is now, field by
// field by value (what the document read from a file, in members it does not
// know, counts as well).
bool hasUnsavedChanges(const SettingsWorkingCopy& copy, const VaultDocument& document);

// Saving: the settings and the categories of the working copy, except the
// sidebar fold, which keeps the document's current value (it can change while
// the page is open). The same document when that changes nothing.
DocumentChange saveWorkingCopy(SettingsWorkingCopy copy);

struct RateRow {
    QString code;
    double rate = 0;
    bool removable = false;
    bool operator==(const RateRow&) const = default;
};

// The rates of the working copy but TRY, in code order. A rate can be
// removed unless it is USD or EUR, the currency of a subscription in the
// document, or the working copy's base currency.
QList<RateRow> rateRows(const SettingsWorkingCopy& copy, const VaultDocument& document);
bool rateRemovable(const QString& code, const SettingsWorkingCopy& copy, const VaultDocument& document);

// A rate field's text as stored: its number, or 0 when it is empty or not a
// number of 0 or more.
double rateFromText(const QString& text);

// The currency input as it is typed: upper case, at most three characters.
QString currencyInput(const QString& typed);
// Exactly three characters and no rate yet.
bool canAddCurrency(const QString& code, const Settings& settings);

struct CategoryRow {
    QString name;
    bool removable = false;
    bool operator==(const CategoryRow&) const = default;
};

// The working copy's categories in list order. One can be removed while no
// subscription in the document uses it.
QList<CategoryRow> categoryRows(const SettingsWorkingCopy& copy, const VaultDocument& document);
bool categoryRemovable(const QString& name, const VaultDocument& document);
// The trimmed text is not empty and not in the list yet (exact comparison).
bool canAddCategory(const QString& text, const QStringList& categories);

// Empties the payment list of every subscription; nothing else changes. The
// same document when there are no payments.
VaultDocument clearPaymentHistory(const VaultDocument& document);

// A password's length as the vault counts it: in code points, so a character
// outside the Basic Multilingual Plane (an emoji) counts once.
int passwordCodePoints(const QString& password);
inline constexpr int kMinimumMasterPassword = 8;

// The fonts offered, in order, with the family each is drawn in.
struct FontChoice {
    QString id;
    QString name;
    QString family;
};
QList<FontChoice> fontChoices();

inline constexpr int kAutoLockChoices[] = {1, 5, 10, 15, 30, 60, 0};
inline constexpr int kClipboardChoices[] = {10, 20, 30, 60, 120, 0};

} // namespace lonta
