#pragma once

#include "backup_actions.h"
#include "category_list_model.h"
#include "import_actions.h"
#include "native_bridge.h"
#include "password_change.h"
#include "rate_list_model.h"
#include "settings_rules.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The settings page: its sections, the working copy of the settings and the
// categories that the user saves or cancels as a whole, the rate and
// category lists with their rules, the notification permission row, and the
// actions that act at once (password change, backup).
//
// The working copy is taken when the model gets its store, and again after a
// cancel or a restore (so that saving never writes the settings of the
// document a restore replaced). Whether it holds unsaved changes is compared
// against the document as it is now.
class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The installed bridge unless set (tests).
    Q_PROPERTY(lonta::NativeBridge* bridge READ bridge WRITE setBridge NOTIFY bridgeChanged)
    Q_PROPERTY(Section section READ section WRITE setSection NOTIFY sectionChanged)
    // [{section, id, title, description, icon}, …] in menu order.
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)

    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY workingCopyChanged)
    Q_PROPERTY(QString dateFormat READ dateFormat WRITE setDateFormat NOTIFY workingCopyChanged)
    Q_PROPERTY(QString baseCurrency READ baseCurrency WRITE setBaseCurrency NOTIFY workingCopyChanged)
    Q_PROPERTY(QString theme READ theme WRITE setTheme NOTIFY workingCopyChanged)
    Q_PROPERTY(QString font READ font WRITE setFont NOTIFY workingCopyChanged)
    Q_PROPERTY(bool showIcons READ showIcons WRITE setShowIcons NOTIFY workingCopyChanged)
    Q_PROPERTY(bool notifications READ notifications WRITE setNotifications NOTIFY workingCopyChanged)
    Q_PROPERTY(bool notifyTrials READ notifyTrials WRITE setNotifyTrials NOTIFY workingCopyChanged)
    Q_PROPERTY(
        bool notifyCardExpiry READ notifyCardExpiry WRITE setNotifyCardExpiry NOTIFY workingCopyChanged)
    Q_PROPERTY(double autoLockMinutes READ autoLockMinutes WRITE setAutoLockMinutes NOTIFY workingCopyChanged)
    Q_PROPERTY(double clipboardClearSeconds READ clipboardClearSeconds WRITE setClipboardClearSeconds NOTIFY
            workingCopyChanged)

    // Choices as [{value, label}, …]; the fonts also carry `family`.
    Q_PROPERTY(QVariantList languageOptions READ languageOptions CONSTANT)
    Q_PROPERTY(QVariantList dateFormatOptions READ dateFormatOptions CONSTANT)
    Q_PROPERTY(QVariantList currencyOptions READ currencyOptions NOTIFY workingCopyChanged)
    Q_PROPERTY(QVariantList themeOptions READ themeOptions CONSTANT)
    Q_PROPERTY(QVariantList fontOptions READ fontOptions CONSTANT)
    Q_PROPERTY(QVariantList autoLockOptions READ autoLockOptions CONSTANT)
    Q_PROPERTY(QVariantList clipboardOptions READ clipboardOptions CONSTANT)

    Q_PROPERTY(lonta::RateListModel* rates READ rates CONSTANT)
    Q_PROPERTY(lonta::CategoryListModel* categories READ categories CONSTANT)
    // The currency input: upper case, at most three characters, as typed.
    Q_PROPERTY(QString currencyDraft READ currencyDraft WRITE setCurrencyDraft NOTIFY draftsChanged)
    Q_PROPERTY(bool canAddCurrency READ canAddCurrency NOTIFY draftsChanged)
    Q_PROPERTY(QString categoryDraft READ categoryDraft WRITE setCategoryDraft NOTIFY draftsChanged)
    Q_PROPERTY(bool canAddCategory READ canAddCategory NOTIFY draftsChanged)

    Q_PROPERTY(Permission permission READ permission NOTIFY permissionChanged)
    Q_PROPERTY(lonta::BackupActions* backup READ backup CONSTANT)
    Q_PROPERTY(lonta::ImportActions* importer READ importer CONSTANT)
    Q_PROPERTY(lonta::PasswordChange* passwordChange READ passwordChange CONSTANT)

public:
    enum class Section { General, Appearance, Notifications, Security, Subscriptions, Backup };
    Q_ENUM(Section)
    // The desktop notification permission, read each time the notifications
    // section opens.
    enum class Permission { Checking, Granted, NotGranted, DesktopOnly };
    Q_ENUM(Permission)

    explicit SettingsModel(QObject* parent = nullptr);
    ~SettingsModel() override;

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);
    NativeBridge* bridge() const;
    void setBridge(NativeBridge* bridge);
    Section section() const { return m_section; }
    void setSection(Section section);
    QVariantList sections() const;
    bool dirty() const { return m_dirty; }

    const SettingsWorkingCopy& workingCopy() const { return m_copy; }
    QString language() const { return m_copy.settings.language; }
    void setLanguage(const QString& value);
    QString dateFormat() const { return m_copy.settings.dateFormat; }
    void setDateFormat(const QString& value);
    QString baseCurrency() const { return m_copy.settings.baseCurrency; }
    void setBaseCurrency(const QString& value);
    QString theme() const { return m_copy.settings.theme; }
    void setTheme(const QString& value);
    QString font() const { return m_copy.settings.font; }
    void setFont(const QString& value);
    bool showIcons() const { return m_copy.settings.showIcons; }
    void setShowIcons(bool value);
    bool notifications() const { return m_copy.settings.notifications; }
    void setNotifications(bool value);
    bool notifyTrials() const { return m_copy.settings.notifyTrials; }
    void setNotifyTrials(bool value);
    bool notifyCardExpiry() const { return m_copy.settings.notifyCardExpiry; }
    void setNotifyCardExpiry(bool value);
    double autoLockMinutes() const { return m_copy.settings.autoLockMinutes; }
    void setAutoLockMinutes(double value);
    double clipboardClearSeconds() const { return m_copy.settings.clipboardClearSeconds; }
    void setClipboardClearSeconds(double value);

    QVariantList languageOptions() const;
    QVariantList dateFormatOptions() const;
    QVariantList currencyOptions() const;
    QVariantList themeOptions() const;
    QVariantList fontOptions() const;
    QVariantList autoLockOptions() const;
    QVariantList clipboardOptions() const;

    RateListModel* rates() const { return m_rates; }
    CategoryListModel* categories() const { return m_categories; }
    QString currencyDraft() const { return m_currencyDraft; }
    void setCurrencyDraft(const QString& typed);
    bool canAddCurrency() const;
    QString categoryDraft() const { return m_categoryDraft; }
    void setCategoryDraft(const QString& text);
    bool canAddCategory() const;

    Permission permission() const { return m_permission; }
    BackupActions* backup() const { return m_backup; }
    ImportActions* importer() const { return m_importer; }
    PasswordChange* passwordChange() const { return m_passwordChange; }

    // A rate field's text: its number, or 0 when empty or unreadable.
    Q_INVOKABLE void setRate(const QString& code, const QString& text);
    Q_INVOKABLE void removeRate(const QString& code);
    // The drafted code with the rate 1; the input empties.
    Q_INVOKABLE void addCurrency();
    Q_INVOKABLE void addCategory();
    Q_INVOKABLE void removeCategory(const QString& name);

    // One change with the working copy (the sidebar fold kept as it is now).
    Q_INVOKABLE void save();
    // A fresh copy of the document's current values.
    Q_INVOKABLE void cancel();

    Q_INVOKABLE void checkPermission();
    // Asks the user; "granted" shows the row as allowed, anything else leaves
    // the button and says so in an error notice.
    Q_INVOKABLE void requestPermission();

signals:
    void storeChanged();
    void bridgeChanged();
    void sectionChanged();
    void dirtyChanged();
    void workingCopyChanged();
    void draftsChanged();
    void permissionChanged();

private:
    template <typename F> void edit(F&& change);
    void reload();
    void refresh(); // lists and the dirty mark, after the copy or the document changed
    void setPermission(Permission permission);

    QPointer<VaultStore> m_store;
    QPointer<NativeBridge> m_bridge;
    Section m_section = Section::General;
    SettingsWorkingCopy m_copy;
    bool m_dirty = false;
    RateListModel* m_rates;
    CategoryListModel* m_categories;
    QString m_currencyDraft;
    QString m_categoryDraft;
    Permission m_permission = Permission::Checking;
    int m_permissionRequest = 0;
    BackupActions* m_backup;
    ImportActions* m_importer;
    PasswordChange* m_passwordChange;
};

} // namespace lonta
