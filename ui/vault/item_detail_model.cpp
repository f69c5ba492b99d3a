#include "item_detail_model.h"

#include "strength.h"
#include "translator.h"
#include "vault_items.h"

namespace lonta {

namespace {

QString tr(const char* key)
{
    return translate(QString::fromLatin1(key));
}

DetailRow plainRow(
    const QString& key, const char* labelKey, const QString& value, const char* copyLabelKey = nullptr)
{
    DetailRow row;
    row.key = key;
    row.label = tr(labelKey);
    row.value = value;
    row.copyLabel = copyLabelKey ? tr(copyLabelKey) : row.label;
    return row;
}

DetailRow secretRow(const QString& key, const char* labelKey, const QString& value, const char* copyLabelKey)
{
    DetailRow row = plainRow(key, labelKey, value, copyLabelKey);
    row.secret = true;
    row.mono = true;
    return row;
}

void appendIfValue(QList<DetailRow>& rows, DetailRow row)
{
    if (!row.value.isEmpty())
        rows.append(std::move(row));
}

QString joined(std::initializer_list<QString> parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(separator);
}

QList<DetailRow> loginRows(const VaultItem& item)
{
    QList<DetailRow> rows;
    appendIfValue(
        rows, plainRow(QStringLiteral("username"), "item.usernameEmail", item.username, "common.username"));
    DetailRow password
        = secretRow(QStringLiteral("password"), "common.password", item.password, "common.password");
    password.kind = DetailRow::Kind::Password;
    password.score = estimateStrength(item.password).score;
    appendIfValue(rows, std::move(password));
    DetailRow totp = plainRow(QStringLiteral("totp"), "totp.label", item.totp, "totp.copyLabel");
    totp.kind = DetailRow::Kind::Totp;
    appendIfValue(rows, std::move(totp));
    return rows;
}

QList<DetailRow> cardRows(const VaultItem& item)
{
    QList<DetailRow> rows;
    appendIfValue(rows, plainRow(QStringLiteral("cardholder"), "item.cardholder", item.cardholder));
    // The grouped form is what is shown and copied.
    appendIfValue(rows,
        secretRow(
            QStringLiteral("number"), "item.cardNumber", groupCardNumber(item.number), "item.cardNumber"));
    if (!item.expMonth.isEmpty() && !item.expYear.isEmpty()) {
        DetailRow expiry = plainRow(QStringLiteral("expiry"), "item.expiry",
            item.expMonth.rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') + item.expYear);
        expiry.mono = true;
        rows.append(std::move(expiry));
    }
    appendIfValue(rows, secretRow(QStringLiteral("cvv"), "item.cvvLong", item.cvv, "item.cvv"));
    appendIfValue(rows, plainRow(QStringLiteral("bank"), "item.bank", item.bank));
    appendIfValue(rows, plainRow(QStringLiteral("brand"), "item.brand", item.brand));
    return rows;
}

QList<DetailRow> identityRows(const VaultItem& item)
{
    QList<DetailRow> rows;
    appendIfValue(rows,
        plainRow(QStringLiteral("fullName"), "item.fullName",
            joined({item.firstName, item.lastName}, QStringLiteral(" "))));
    appendIfValue(rows, plainRow(QStringLiteral("email"), "item.email", item.email));
    appendIfValue(rows, plainRow(QStringLiteral("phone"), "item.phone", item.phone));
    appendIfValue(
        rows, secretRow(QStringLiteral("nationalId"), "item.nationalId", item.nationalId, "item.nationalId"));
    if (!item.birthDate.isEmpty())
        rows.append(
            plainRow(QStringLiteral("birthDate"), "item.birthDate", Translator::formatDate(item.birthDate)));
    appendIfValue(rows, plainRow(QStringLiteral("company"), "item.company", item.company));
    appendIfValue(rows,
        plainRow(QStringLiteral("address"), "item.address",
            joined({item.address, item.postalCode, item.city, item.country}, QStringLiteral(", "))));
    return rows;
}

} // namespace

QList<DetailRow> typeSectionRows(const VaultItem& item)
{
    if (item.isLogin())
        return loginRows(item);
    if (item.isCard())
        return cardRows(item);
    if (item.isIdentity())
        return identityRows(item);
    return {};
}

QList<DetailRow> websiteRows(const VaultItem& item)
{
    QList<DetailRow> rows;
    if (!item.isLogin())
        return rows;
    for (qsizetype i = 0; i < item.urls.size(); ++i) {
        const QString& address = item.urls.at(i);
        if (address.isEmpty())
            continue;
        DetailRow row;
        row.key = QStringLiteral("url:") + QString::number(i);
        const QString host = siteHost(address);
        row.label = host.isEmpty() ? tr("item.address") : host;
        row.value = address;
        row.copyLabel = tr("item.address");
        row.kind = DetailRow::Kind::Website;
        rows.append(std::move(row));
    }
    return rows;
}

QList<DetailRow> historyRows(const VaultItem& item)
{
    QList<DetailRow> rows;
    const auto& history = item.passwordHistory;
    for (qsizetype i = history.size() - 1; i >= 0; --i) {
        const PasswordHistoryEntry& entry = history.at(i);
        DetailRow row;
        row.key = QStringLiteral("history:") + QString::number(i);
        row.label = Translator::formatDate(entry.date.left(10));
        row.value = entry.password;
        row.copyLabel = tr("item.oldPassword");
        row.secret = true;
        row.mono = true;
        appendIfValue(rows, std::move(row));
    }
    return rows;
}

QList<DetailRow> customFieldRows(const VaultItem& item)
{
    QList<DetailRow> rows;
    for (qsizetype i = 0; i < item.fields.size(); ++i) {
        const CustomField& field = item.fields.at(i);
        DetailRow row;
        row.key = QStringLiteral("field:") + field.id + QLatin1Char(':') + QString::number(i);
        row.label = field.label.isEmpty() ? tr("item.field") : field.label;
        row.value = field.value;
        row.copyLabel = row.label;
        row.secret = field.hidden;
        row.mono = field.hidden;
        appendIfValue(rows, std::move(row));
    }
    return rows;
}

QVariantMap cardPictureOf(const VaultItem& item)
{
    if (!item.isCard())
        return {};
    return {
        {QStringLiteral("type"), item.type},
        {QStringLiteral("name"), item.name},
        {QStringLiteral("bank"), item.bank},
        {QStringLiteral("brand"), item.brand},
        {QStringLiteral("number"), cardDigits(item.number).right(4)},
        {QStringLiteral("cardholder"), item.cardholder},
        {QStringLiteral("expMonth"), item.expMonth},
        {QStringLiteral("expYear"), item.expYear},
        {QStringLiteral("color"), item.color},
    };
}

ItemDetailModel::ItemDetailModel(QObject* parent)
    : QObject(parent)
    , m_typeRows(new DetailRowModel(this))
    , m_websites(new DetailRowModel(this))
    , m_history(new DetailRowModel(this))
    , m_fields(new DetailRowModel(this))
    , m_subscriptions(new LinkedSubscriptionModel(this))
{
    connect(Translator::notifier(), &TranslatorNotifier::languageChanged, this, [this] { reload(true); });
}

ItemDetailModel::~ItemDetailModel() = default;

void ItemDetailModel::setStore(VaultStore* store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    for (DetailRowModel* rows : {m_typeRows, m_websites, m_history, m_fields})
        rows->setStore(store);
    if (m_store) {
        connect(m_store, &VaultStore::itemsChanged, this, [this] { reload(false); });
        connect(m_store, &VaultStore::foldersChanged, this, [this] {
            refreshSubtitle();
            emit itemChanged();
        });
        connect(m_store, &VaultStore::subscriptionsChanged, this, &ItemDetailModel::refreshSubscriptions);
    }
    emit storeChanged();
    reload(true);
}

void ItemDetailModel::setItemId(const QString& itemId)
{
    if (m_itemId == itemId)
        return;
    m_itemId = itemId;
    emit itemIdChanged();
    reload(true);
}

QString ItemDetailModel::title() const
{
    return m_item.name.isEmpty() ? tr("common.unnamed") : m_item.name;
}

QVariantMap ItemDetailModel::iconItem() const
{
    return {
        {QStringLiteral("type"), m_item.type},
        {QStringLiteral("name"), m_item.name},
        {QStringLiteral("urls"), m_item.urls.isEmpty() ? QStringList() : QStringList{m_item.urls.first()}},
        {QStringLiteral("color"), m_item.color},
    };
}

ItemDetailModel::ExpiryNotice ItemDetailModel::expiryNotice() const
{
    if (!m_item.isCard())
        return ExpiryNotice::None;
    const auto months = cardMonthsLeft(m_item);
    if (!months || *months > 2)
        return ExpiryNotice::None;
    return *months < 0 ? ExpiryNotice::Expired : ExpiryNotice::Expiring;
}

QString ItemDetailModel::createdText() const
{
    if (!m_exists)
        return {};
    return translate(QStringLiteral("item.created"),
        {{QStringLiteral("date"), Translator::formatDate(m_item.createdAt.left(10))}});
}

QString ItemDetailModel::updatedText() const
{
    if (!m_exists)
        return {};
    return translate(
        QStringLiteral("item.updated"), {{QStringLiteral("when"), Translator::formatAge(m_item.updatedAt)}});
}

QString ItemDetailModel::passwordChangedText() const
{
    if (!m_exists || !m_item.isLogin())
        return {};
    return translate(QStringLiteral("item.pwChanged"),
        {{QStringLiteral("when"), Translator::formatAge(m_item.passwordUpdatedAt)}});
}

void ItemDetailModel::setHistoryExpanded(bool expanded)
{
    if (m_historyExpanded == expanded)
        return;
    m_historyExpanded = expanded;
    emit historyExpandedChanged();
}

void ItemDetailModel::toggleFavourite()
{
    if (m_store && m_exists)
        m_store->update(lonta::toggleFavourite(m_item.id));
}

void ItemDetailModel::openSubscription(const QString& subscriptionId)
{
    if (m_store && !subscriptionId.isEmpty())
        m_store->navigate(QStringLiteral("subscriptions"), subscriptionId);
}

void ItemDetailModel::reload(bool force)
{
    const VaultItem* found = m_store && !m_itemId.isEmpty() ? m_store->data().findItem(m_itemId) : nullptr;
    const VaultItem next = found ? *found : VaultItem();
    // Another item's change leaves this view, and its revealed rows, alone.
    if (!force && (found != nullptr) == m_exists && next == m_item)
        return;
    m_item = next;
    m_exists = found != nullptr;
    // Whatever changed, secrets mask again and the history folds.
    m_typeRows->setRows(typeSectionRows(m_item));
    m_websites->setRows(websiteRows(m_item));
    m_history->setRows(historyRows(m_item));
    m_fields->setRows(customFieldRows(m_item));
    setHistoryExpanded(false);
    refreshSubtitle();
    refreshSubscriptions();
    emit itemChanged();
}

void ItemDetailModel::refreshSubtitle()
{
    if (!m_exists) {
        m_subtitle.clear();
        return;
    }
    m_subtitle = translate(QStringLiteral("itemType.") + m_item.type);
    const Folder* folder
        = m_store && !m_item.folderId.isEmpty() ? m_store->data().findFolder(m_item.folderId) : nullptr;
    if (folder)
        m_subtitle += QStringLiteral(" \u00b7 ") + folder->name;
}

void ItemDetailModel::refreshSubscriptions()
{
    if (!m_exists || !m_store) {
        m_subscriptions->setRows({});
        return;
    }
    m_subscriptions->setRows(linkedSubscriptions(m_store->data(), m_item));
}

} // namespace lonta
