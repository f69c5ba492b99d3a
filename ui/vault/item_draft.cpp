#include "item_draft.h"

#include "card_colors.h"
#include "clock.h"
#include "item_save.h"
#include "password_generator.h"
#include "strength.h"
#include "totp.h"
#include "translator.h"
#include "vault_items.h"

namespace lonta {

namespace {

QVariantMap option(const QString& value, const QString& label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

} // namespace

ItemDraft::ItemDraft(QObject* parent)
    : QObject(parent)
    , m_urls(new DraftUrlModel(this))
    , m_fields(new DraftFieldModel(this))
{
    connect(m_urls, &DraftUrlModel::edited, this, [this] { m_working.urls = m_urls->urls(); });
    connect(m_fields, &DraftFieldModel::edited, this, [this] { m_working.fields = m_fields->fields(); });
}

ItemDraft::~ItemDraft() = default;

void ItemDraft::setStore(VaultStore* store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        connect(m_store, &VaultStore::foldersChanged, this, &ItemDraft::optionsChanged);
    emit storeChanged();
    emit optionsChanged();
}

bool ItemDraft::editItem(const QString& itemId)
{
    const VaultItem* item = m_store ? m_store->data().findItem(itemId) : nullptr;
    if (!item)
        return false;
    load(*item, false);
    return true;
}

bool ItemDraft::startNew(const QString& type, const QString& folderId)
{
    static const QStringList types{
        QStringLiteral("login"), QStringLiteral("card"), QStringLiteral("identity"), QStringLiteral("note")};
    if (!types.contains(type))
        return false;
    load(newItem(type, folderId), true);
    return true;
}

void ItemDraft::load(const VaultItem& item, bool isNew)
{
    m_initial = item;
    m_working = item;
    m_isNew = isNew;
    m_loaded = true;
    m_urls->reset(item.urls);
    m_fields->reset(item.fields);
    emit loadedChanged();
    emit optionsChanged();
    emit changed();
}

QString ItemDraft::title() const
{
    if (!m_loaded)
        return {};
    if (!m_isNew)
        return translate(QStringLiteral("item.editTitle"));
    const QString typeLabel = Translator::toLower(translate(QStringLiteral("itemType.") + m_working.type));
    return translate(QStringLiteral("item.newTitle"), {{QStringLiteral("type"), typeLabel}});
}

VaultItem ItemDraft::workingItem() const
{
    VaultItem item = m_working;
    item.urls = m_urls->urls();
    item.fields = m_fields->fields();
    return item;
}

void ItemDraft::setText(QString VaultItem::*field, const QString& value)
{
    if (m_working.*field == value)
        return;
    m_working.*field = value;
    emit changed();
}

void ItemDraft::setFavorite(bool on)
{
    if (m_working.favorite == on)
        return;
    m_working.favorite = on;
    emit changed();
}

void ItemDraft::setNumber(const QString& v)
{
    const QString number = cardNumberInput(v);
    m_working.number = number;
    m_working.brand = brandAfterNumber(number, m_working.brand);
    // Also when the typed text was refused, so that the input shows the kept
    // value again.
    emit changed();
}

void ItemDraft::setExpYear(const QString& v)
{
    if (m_working.expYear == v)
        return;
    m_working.expYear = v;
    emit changed();
    emit optionsChanged();
}

void ItemDraft::setCvv(const QString& v)
{
    m_working.cvv = cvvInput(v);
    emit changed();
}

bool ItemDraft::luhnWarning() const
{
    return cardDigits(m_working.number).size() >= 12 && !luhnValid(m_working.number);
}

bool ItemDraft::totpInvalid() const
{
    const QString key = m_working.totp.trimmed();
    return !key.isEmpty() && !parseTotpKey(key).has_value();
}

int ItemDraft::strengthScore() const
{
    return estimateStrength(m_working.password).score;
}

int ItemDraft::strengthBits() const
{
    return estimateStrength(m_working.password).bits;
}

QVariantMap ItemDraft::cardPreview() const
{
    return {
        {QStringLiteral("type"), m_working.type},
        {QStringLiteral("name"), m_working.name},
        {QStringLiteral("bank"), m_working.bank},
        {QStringLiteral("brand"), m_working.brand},
        {QStringLiteral("number"), m_working.number},
        {QStringLiteral("cardholder"), m_working.cardholder},
        {QStringLiteral("expMonth"), m_working.expMonth},
        {QStringLiteral("expYear"), m_working.expYear},
        {QStringLiteral("color"), m_working.color},
    };
}

QVariantList ItemDraft::folderOptions() const
{
    QVariantList options{option(QString(), translate(QStringLiteral("item.noFolder")))};
    if (m_store) {
        for (const Folder& folder : m_store->data().folders())
            options.append(option(folder.id, folder.name));
    }
    return options;
}

QVariantList ItemDraft::monthOptions() const
{
    QVariantList options;
    for (int month = 1; month <= 12; ++month) {
        const QString text = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
        options.append(option(text, text));
    }
    return options;
}

QVariantList ItemDraft::yearOptions() const
{
    QStringList years = expiryYears(Clock::today().year());
    // A stored year outside the offered span still shows as chosen.
    if (!m_working.expYear.isEmpty() && !years.contains(m_working.expYear)) {
        if (m_working.expYear < years.first())
            years.prepend(m_working.expYear);
        else
            years.append(m_working.expYear);
    }
    QVariantList options;
    for (const QString& year : years)
        options.append(option(year, year));
    return options;
}

QVariantList ItemDraft::kindOptions() const
{
    QVariantList options;
    for (const char* kind : {"credit", "debit", "virtual", "prepaid"}) {
        const QString value = QString::fromLatin1(kind);
        options.append(option(value, translate(QStringLiteral("cardKind.") + value)));
    }
    return options;
}

QVariantList ItemDraft::brandOptions() const
{
    QVariantList options{option(QString(), QStringLiteral("\u2014"))};
    for (const char* brand : {"Visa", "Mastercard", "Troy", "Amex", "Discover"})
        options.append(option(QString::fromLatin1(brand), QString::fromLatin1(brand)));
    // Stored as "Diğer" in every language.
    options.append(option(QStringLiteral("Di\u011fer"), translate(QStringLiteral("item.other"))));
    return options;
}

QStringList ItemDraft::colorOptions() const
{
    return cardColorNames();
}

void ItemDraft::generatePassword()
{
    setPassword(lonta::generatePassword(GeneratorOptions{}));
}

void ItemDraft::addUrl()
{
    m_urls->append();
}

void ItemDraft::removeUrl(int row)
{
    m_urls->remove(row);
}

void ItemDraft::setUrl(int row, const QString& text)
{
    m_urls->setText(row, text);
}

void ItemDraft::addField()
{
    m_fields->append();
}

void ItemDraft::removeField(int row)
{
    m_fields->remove(row);
}

void ItemDraft::setFieldLabel(int row, const QString& label)
{
    m_fields->setLabel(row, label);
}

void ItemDraft::setFieldValue(int row, const QString& value)
{
    m_fields->setValue(row, value);
}

void ItemDraft::toggleFieldHidden(int row)
{
    m_fields->toggleHidden(row);
}

bool ItemDraft::save()
{
    if (!m_loaded || !m_store)
        return false;
    const VaultItem working = workingItem();
    if (!itemNameGiven(working)) {
        m_store->toast(translate(QStringLiteral("item.nameRequired")), QStringLiteral("error"));
        return false;
    }
    const VaultItem stored = itemToStore(m_initial, working, m_isNew, nowTimestamp());
    m_store->update(storeItem(stored));
    m_store->toast(translate(m_isNew ? QStringLiteral("item.added") : QStringLiteral("item.saved")),
        QStringLiteral("success"));
    // A second save of the same draft starts from what is stored now, so it
    // neither duplicates the item nor records the same password twice.
    const bool wasNew = m_isNew;
    m_initial = stored;
    m_working = stored;
    m_isNew = false;
    if (wasNew)
        emit loadedChanged();
    emit saved(stored.id);
    return true;
}

} // namespace lonta
