#include "settings_model.h"

#include "backup_actions.h"
#include "category_list_model.h"
#include "native_bridge.h"
#include "password_change.h"
#include "rate_list_model.h"
#include "translator.h"

namespace lonta {

namespace {

QVariantMap option(const QVariant& value, const QString& label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

struct SectionInfo {
    SettingsModel::Section section;
    const char* id;
    const char* icon;
};

constexpr SectionInfo kSections[] = {
    {SettingsModel::Section::General, "general", "sliders-horizontal"},
    {SettingsModel::Section::Appearance, "appearance", "palette"},
    {SettingsModel::Section::Notifications, "notifications", "bell"},
    {SettingsModel::Section::Security, "security", "shield-check"},
    {SettingsModel::Section::Subscriptions, "subscriptions", "refresh-cw"},
    {SettingsModel::Section::Backup, "backup", "database-backup"},
};

} // namespace

SettingsModel::SettingsModel(QObject* parent)
    : QObject(parent)
    , m_rates(new RateListModel(this))
    , m_categories(new CategoryListModel(this))
    , m_backup(new BackupActions(this))
    , m_importer(new ImportActions(this))
    , m_passwordChange(new PasswordChange(this))
{
    // After a restore the copy follows the restored document: saving the
    // old one would write the replaced settings over the backup's.
    connect(m_backup, &BackupActions::restored, this, &SettingsModel::reload);
    connect(m_passwordChange, &PasswordChange::changed, this, [this] {
        if (m_store)
            m_store->toast(translate(QStringLiteral("settings.security.changed")), QStringLiteral("success"));
    });
}

SettingsModel::~SettingsModel() = default;

void SettingsModel::setStore(VaultStore* store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    m_backup->setStore(store);
    m_importer->setStore(store);
    if (m_store) {
        // Rates and categories can be removed only while nothing uses them.
        connect(m_store, &VaultStore::subscriptionsChanged, this, &SettingsModel::refresh);
        connect(m_store, &VaultStore::settingsChanged, this, &SettingsModel::refresh);
        connect(m_store, &VaultStore::categoriesChanged, this, &SettingsModel::refresh);
    }
    reload();
    emit storeChanged();
}

NativeBridge* SettingsModel::bridge() const
{
    return m_bridge ? m_bridge.data() : NativeBridge::instance();
}

void SettingsModel::setBridge(NativeBridge* bridge)
{
    if (bridge == m_bridge)
        return;
    m_bridge = bridge;
    m_backup->setBridge(bridge);
    m_importer->setBridge(bridge);
    m_passwordChange->setBridge(bridge);
    emit bridgeChanged();
}

void SettingsModel::setSection(Section section)
{
    if (section == m_section)
        return;
    m_section = section;
    emit sectionChanged();
    if (section == Section::Notifications)
        checkPermission();
}

QVariantList SettingsModel::sections() const
{
    QVariantList list;
    for (const SectionInfo& info : kSections) {
        const QString id = QString::fromLatin1(info.id);
        list.append(QVariantMap{
            {QStringLiteral("section"), int(info.section)},
            {QStringLiteral("id"), id},
            {QStringLiteral("title"), translate(QStringLiteral("settings.") + id + QStringLiteral(".title"))},
            {QStringLiteral("description"),
                translate(QStringLiteral("settings.") + id + QStringLiteral(".description"))},
            {QStringLiteral("icon"), QString::fromLatin1(info.icon)},
        });
    }
    return list;
}

template <typename F> void SettingsModel::edit(F&& change)
{
    SettingsWorkingCopy next = m_copy;
    change(next);
    if (next.categories == m_copy.categories && next.settings.toFullJson() == m_copy.settings.toFullJson())
        return;
    m_copy = std::move(next);
    emit workingCopyChanged();
    refresh();
}

void SettingsModel::setLanguage(const QString& value)
{
    edit([&](SettingsWorkingCopy& c) { c.settings.language = value; });
}

void SettingsModel::setDateFormat(const QString& value)
{
    edit([&](SettingsWorkingCopy& c) { c.settings.dateFormat = value; });
}

void SettingsModel::setBaseCurrency(const QString& value)
{
    edit([&](SettingsWorkingCopy& c) { c.settings.baseCurrency = value; });
}

void SettingsModel::setTheme(const QString& value)
{
    edit([&](SettingsWorkingCopy& c) { c.settings.theme = value; });
}

void SettingsModel::setFont(const QString& value)
{
    edit([&](SettingsWorkingCopy& c) { c.settings.font = value; });
}

void SettingsModel::setShowIcons(bool value)
{
    edit([&](SettingsWorkingCopy& c) { c.settings.showIcons = value; });
}

void SettingsModel::setNotifications(bool value)
{
    edit([&](SettingsWorkingCopy& c) { c.settings.notifications = value; });
}

void SettingsModel::setNotifyTrials(bool value)
{
    edit([&](SettingsWorkingCopy& c) { c.settings.notifyTrials = value; });
}

void SettingsModel::setNotifyCardExpiry(bool value)
{
    edit([&](SettingsWorkingCopy& c) { c.settings.notifyCardExpiry = value; });
}

void SettingsModel::setAutoLockMinutes(double value)
{
    edit([&](SettingsWorkingCopy& c) { c.settings.autoLockMinutes = value; });
}

void SettingsModel::setClipboardClearSeconds(double value)
{
    edit([&](SettingsWorkingCopy& c) { c.settings.clipboardClearSeconds = value; });
}

QVariantList SettingsModel::languageOptions() const
{
    const QString system = Translator::languageLabel(Translator::detectLanguage());
    QVariantList list{option(QStringLiteral("system"),
        translate(QStringLiteral("settings.general.systemLanguage"), {{QStringLiteral("name"), system}}))};
    for (const LanguageOption& language : Translator::languages())
        list.append(option(language.code, language.label));
    return list;
}

QVariantList SettingsModel::dateFormatOptions() const
{
    const QString today = todayString();
    QVariantList list;
    for (const char* format : {"long", "dmy", "mdy", "ymd"}) {
        const QString f = QString::fromLatin1(format);
        list.append(option(f, Translator::formatDate(today, f)));
    }
    return list;
}

QVariantList SettingsModel::currencyOptions() const
{
    QVariantList list;
    for (auto it = m_copy.settings.rates.cbegin(); it != m_copy.settings.rates.cend(); ++it)
        list.append(option(it.key(), it.key()));
    return list;
}

QVariantList SettingsModel::themeOptions() const
{
    QVariantList list;
    for (const char* theme : {"light", "dark", "system"}) {
        const QString t = QString::fromLatin1(theme);
        list.append(option(t, translate(QStringLiteral("settings.appearance.") + t)));
    }
    return list;
}

QVariantList SettingsModel::fontOptions() const
{
    QVariantList list;
    for (const FontChoice& font : fontChoices()) {
        QVariantMap entry = option(font.id, font.name);
        entry.insert(QStringLiteral("family"), font.family);
        list.append(entry);
    }
    return list;
}

QVariantList SettingsModel::autoLockOptions() const
{
    QVariantList list;
    for (int minutes : kAutoLockChoices) {
        list.append(option(double(minutes),
            minutes == 0 ? translate(QStringLiteral("settings.security.never"))
                         : translate(QStringLiteral("settings.security.minutes"),
                             {{QStringLiteral("count"), minutes}})));
    }
    return list;
}

QVariantList SettingsModel::clipboardOptions() const
{
    QVariantList list;
    for (int seconds : kClipboardChoices) {
        list.append(option(double(seconds),
            seconds == 0 ? translate(QStringLiteral("settings.security.dontClear"))
                         : translate(QStringLiteral("settings.security.seconds"),
                             {{QStringLiteral("count"), seconds}})));
    }
    return list;
}

void SettingsModel::setCurrencyDraft(const QString& typed)
{
    const QString code = currencyInput(typed);
    if (code == m_currencyDraft) {
        // The field may hold more than the draft (a fourth letter): tell it.
        if (typed != code)
            emit draftsChanged();
        return;
    }
    m_currencyDraft = code;
    emit draftsChanged();
}

bool SettingsModel::canAddCurrency() const
{
    return lonta::canAddCurrency(m_currencyDraft, m_copy.settings);
}

void SettingsModel::setCategoryDraft(const QString& text)
{
    if (text == m_categoryDraft)
        return;
    m_categoryDraft = text;
    emit draftsChanged();
}

bool SettingsModel::canAddCategory() const
{
    return lonta::canAddCategory(m_categoryDraft, m_copy.categories);
}

void SettingsModel::setRate(const QString& code, const QString& text)
{
    if (!m_copy.settings.rates.contains(code))
        return;
    const double rate = rateFromText(text);
    edit([&](SettingsWorkingCopy& c) { c.settings.rates.insert(code, rate); });
}

void SettingsModel::removeRate(const QString& code)
{
    if (!m_store || !rateRemovable(code, m_copy, m_store->data()))
        return;
    edit([&](SettingsWorkingCopy& c) { c.settings.rates.remove(code); });
}

void SettingsModel::addCurrency()
{
    if (!canAddCurrency())
        return;
    const QString code = m_currencyDraft;
    m_currencyDraft.clear();
    edit([&](SettingsWorkingCopy& c) { c.settings.rates.insert(code, 1); });
    emit draftsChanged();
}

void SettingsModel::addCategory()
{
    if (!canAddCategory())
        return;
    const QString name = m_categoryDraft.trimmed();
    m_categoryDraft.clear();
    edit([&](SettingsWorkingCopy& c) { c.categories.append(name); });
    emit draftsChanged();
}

void SettingsModel::removeCategory(const QString& name)
{
    if (!m_store || !categoryRemovable(name, m_store->data()))
        return;
    edit([&](SettingsWorkingCopy& c) { c.categories.removeAll(name); });
}

void SettingsModel::save()
{
    if (!m_store || !m_dirty)
        return;
    m_store->update(saveWorkingCopy(m_copy));
    // The fold was kept as the document has it; once saved, the copy has it
    // too, so the footer does not go on reporting it.
    m_copy.settings.sidebarCollapsed = m_store->data().settings().sidebarCollapsed;
    refresh();
}

void SettingsModel::cancel()
{
    reload();
}

void SettingsModel::reload()
{
    m_copy = m_store ? workingCopyOf(m_store->data()) : SettingsWorkingCopy{};
    emit workingCopyChanged();
    emit draftsChanged(); // whether a drafted code or name is new depends on the copy
    refresh();
}

void SettingsModel::refresh()
{
    const VaultDocument document = m_store ? m_store->data() : VaultDocument();
    m_rates->setRows(rateRows(m_copy, document));
    m_categories->setRows(categoryRows(m_copy, document));
    const bool dirty = m_store && hasUnsavedChanges(m_copy, document);
    if (dirty != m_dirty) {
        m_dirty = dirty;
        emit dirtyChanged();
    }
    emit draftsChanged();
}

void SettingsModel::checkPermission()
{
    NativeBridge* native = bridge();
    if (!native || !native->hasNativeBridge()) {
        setPermission(Permission::DesktopOnly);
        return;
    }
    setPermission(Permission::Checking);
    const int request = ++m_permissionRequest;
    QPointer<SettingsModel> self(this);
    native->notificationPermissionGranted([self, request](bool granted) {
        if (self && request == self->m_permissionRequest)
            self->setPermission(granted ? Permission::Granted : Permission::NotGranted);
    });
}

void SettingsModel::requestPermission()
{
    NativeBridge* native = bridge();
    if (!native || !native->hasNativeBridge())
        return;
    const int request = ++m_permissionRequest;
    QPointer<SettingsModel> self(this);
    native->requestNotificationPermission([self, request](const QString& answer) {
        if (!self || request != self->m_permissionRequest)
            return;
        if (answer == QLatin1String("granted")) {
            self->setPermission(Permission::Granted);
            return;
        }
        self->setPermission(Permission::NotGranted);
        if (self->m_store)
            self->m_store->toast(
                translate(QStringLiteral("settings.notifications.denied")), QStringLiteral("error"));
    });
}

void SettingsModel::setPermission(Permission permission)
{
    if (permission == m_permission)
        return;
    m_permission = permission;
    emit permissionChanged();
}

} // namespace lonta
