#pragma once

#include "vault_records.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The working copy the subscription editor edits: one record, whether it is
// new, and the state of the form that is not in the record (the amount and
// day-count fields as typed, the new-category field, and whether the next
// billing day was picked by hand). save() checks it and stores it as one
// change; nothing reaches the document before that.
class SubscriptionDraft : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString plan READ plan WRITE setPlan NOTIFY changed)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY changed)
    // As typed; an empty or unreadable field leaves the price not a number.
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY changed)
    Q_PROPERTY(QString cycle READ cycle WRITE setCycle NOTIFY changed)
    Q_PROPERTY(QString cycleDaysText READ cycleDaysText WRITE setCycleDaysText NOTIFY changed)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY changed)
    Q_PROPERTY(QString startDate READ startDate WRITE setStartDate NOTIFY changed)
    Q_PROPERTY(QString trialEndsAt READ trialEndsAt WRITE setTrialEndsAt NOTIFY changed)
    // Setting it from the form is picking it by hand (see pickNextDate).
    Q_PROPERTY(QString nextBillingDate READ nextBillingDate WRITE pickNextDate NOTIFY changed)
    Q_PROPERTY(QString cardId READ cardId WRITE setCardId NOTIFY changed)
    Q_PROPERTY(QString loginId READ loginId WRITE setLoginId NOTIFY changed)
    Q_PROPERTY(int reminderDays READ reminderDays WRITE setReminderDays NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    Q_PROPERTY(bool nextPickedByHand READ nextPickedByHand NOTIFY changed)
    Q_PROPERTY(bool newCategoryOpen READ newCategoryOpen NOTIFY changed)
    Q_PROPERTY(QString newCategoryName READ newCategoryName WRITE setNewCategoryName NOTIFY changed)
    Q_PROPERTY(bool showQuickPicks READ showQuickPicks NOTIFY changed)
    Q_PROPERTY(bool isCustomCycle READ isCustomCycle NOTIFY changed)
    Q_PROPERTY(bool isTrial READ isTrial NOTIFY changed)
    Q_PROPERTY(bool hasCards READ hasCards NOTIFY optionsChanged)
    // [{ value, label }] for the selects; [{ name, url }] for the quick picks.
    Q_PROPERTY(QVariantList quickPicks READ quickPickOptions CONSTANT)
    Q_PROPERTY(QVariantList categoryOptions READ categoryOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList currencyOptions READ currencyOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList cycleOptions READ cycleOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList statusOptions READ statusOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList cardOptions READ cardOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList loginOptions READ loginOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList reminderOptions READ reminderOptions NOTIFY optionsChanged)

public:
    explicit SubscriptionDraft(QObject* parent = nullptr);

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);

    // A new subscription in the base currency and the first category.
    Q_INVOKABLE void beginNew();
    // A copy of the stored subscription; false when there is none.
    Q_INVOKABLE bool beginEdit(const QString& id);

    bool isNew() const { return m_isNew; }
    QString title() const;
    QString name() const { return m_record.name; }
    void setName(const QString& name);
    QString plan() const { return m_record.plan; }
    void setPlan(const QString& plan);
    QString url() const { return m_record.url; }
    void setUrl(const QString& url);
    QString category() const { return m_record.category; }
    void setCategory(const QString& category);
    QString amountText() const { return m_amountText; }
    void setAmountText(const QString& text);
    QString currency() const { return m_record.currency; }
    void setCurrency(const QString& currency);
    QString cycle() const { return m_record.cycle; }
    void setCycle(const QString& cycle);
    QString cycleDaysText() const { return m_cycleDaysText; }
    void setCycleDaysText(const QString& text);
    QString status() const { return m_record.status; }
    void setStatus(const QString& status);
    QString startDate() const { return m_record.startDate; }
    void setStartDate(const QString& day);
    QString trialEndsAt() const { return m_record.trialEndsAt; }
    void setTrialEndsAt(const QString& day);
    QString nextBillingDate() const { return m_record.nextBillingDate; }
    // The next billing day chosen in its picker: from now on, changes of the
    // schedule leave it alone.
    Q_INVOKABLE void pickNextDate(const QString& day);
    QString cardId() const { return m_record.cardId; }
    void setCardId(const QString& id);
    QString loginId() const { return m_record.loginId; }
    void setLoginId(const QString& id);
    int reminderDays() const { return int(m_record.reminderDays); }
    void setReminderDays(int days);
    QString notes() const { return m_record.notes; }
    void setNotes(const QString& notes);

    bool nextPickedByHand() const { return m_nextByHand; }
    bool newCategoryOpen() const { return m_newCategoryOpen; }
    QString newCategoryName() const { return m_newCategoryName; }
    void setNewCategoryName(const QString& name);
    // The new-category field in place of the select, and back (dropping
    // what was typed).
    Q_INVOKABLE void openNewCategory();
    Q_INVOKABLE void closeNewCategory();

    bool showQuickPicks() const { return m_isNew && m_record.name.isEmpty(); }
    bool isCustomCycle() const { return m_record.cycle == QLatin1String("custom"); }
    bool isTrial() const { return m_record.status == QLatin1String("trial"); }
    bool hasCards() const;
    Q_INVOKABLE void applyQuickPick(int index);

    QVariantList quickPickOptions() const;
    QVariantList categoryOptions() const;
    QVariantList currencyOptions() const;
    QVariantList cycleOptions() const;
    QVariantList statusOptions() const;
    QVariantList cardOptions() const;
    QVariantList loginOptions() const;
    QVariantList reminderOptions() const;

    // The record as it would be saved (the new category applied).
    Subscription record() const;
    // The catalogue key of the first failed check, or "".
    QString saveError() const;
    // Checks, then stores the record and says so; on a failed check shows
    // its notice and keeps the working copy. True when saved.
    Q_INVOKABLE bool save();

signals:
    void storeChanged();
    void changed();
    void optionsChanged();
    void saved(const QString& id);

private:
    // Applies one field's change and keeps the next day in step.
    template <typename Edit> void edit(Edit&& change, bool scheduleChanged);

    QPointer<VaultStore> m_store;
    Subscription m_record;
    bool m_isNew = true;
    bool m_nextByHand = false;
    QString m_amountText;
    QString m_cycleDaysText;
    bool m_newCategoryOpen = false;
    QString m_newCategoryName;
};

} // namespace lonta
