#pragma once

#include "vault_document.h"
#include "vault_records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lonta {

// The rules of the subscription editor, apart from its form: the quick
// picks, how the next billing day keeps in step with the schedule, and the
// checks a working copy must pass before it is saved.

// A well-known service the editor offers for a new subscription: its name,
// its public web domain and its place in the default category list.
struct QuickPick {
    QString name;
    QString url;
    int categoryIndex = 0;
};
const QList<QuickPick>& quickPicks();

// The category a quick pick sets: the default category at its place, in the
// current language, when the document still has that name; otherwise
// `current`, unchanged.
QString quickPickCategory(
    const QuickPick& pick, const QStringList& documentCategories, const QString& current);

// After any change of the working copy: a trial's next billing day is its
// trial end; otherwise, unless the next day was picked by hand, a change of
// the start day, the cycle or its length moves the next day to the first
// billing day on or after today.
void keepNextDateInStep(Subscription& draft, bool nextPickedByHand, bool scheduleChanged);

// The catalogue key of the first check the working copy fails, in this
// order: a name ("subs.nameRequired"), a price that is a number of 0 or more
// ("subs.invalidAmount"; NaN stands for an empty field), a next billing day
// ("subs.nextRequired"). Empty when it may be saved.
QString editorSaveError(const Subscription& draft);

// What the editor opens with for a new subscription: the base currency and
// the document's first category (the first default one when it has none).
Subscription newEditorSubscription(const VaultDocument& document);

// The currencies the editor offers: the four built-in ones, then every other
// code with a rate, each once.
QStringList editorCurrencies(const Settings& settings);

// Days before a payment a reminder may come: -1 (none), 0 (on the day), ...
QList<int> reminderChoices();

} // namespace lonta
