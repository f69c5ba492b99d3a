#include "security_rows.h"

#include "translator.h"

namespace lonta {

namespace {

using SecuritySection::Kind;
using SecuritySection::Tone;

struct SectionInfo {
    Kind kind;
    const char* title;
    const char* description; // "" for none
    Tone tone;
    const char* icon;
};

// In the order the page shows them.
constexpr SectionInfo kSections[] = {
    {SecuritySection::Weak, "sec.weak", "sec.weakDesc", SecuritySection::Danger, "shield-alert"},
    {SecuritySection::Reused, "sec.reused", "sec.reusedDesc", SecuritySection::Danger, "repeat"},
    {SecuritySection::Old, "sec.old", "sec.oldDesc", SecuritySection::Warn, "history"},
    {SecuritySection::No2fa, "sec.no2fa", "sec.no2faDesc", SecuritySection::Info, "smartphone"},
    {SecuritySection::Insecure, "sec.insecure", "sec.insecureDesc", SecuritySection::Warn, "lock-open"},
    {SecuritySection::Empty, "sec.empty", "", SecuritySection::Info, "key-round"},
    {SecuritySection::Expiring, "sec.expiring", "sec.expiringDesc", SecuritySection::Warn, "calendar-x"},
};

const SectionInfo& infoOf(Kind kind)
{
    for (const SectionInfo& info : kSections) {
        if (info.kind == kind)
            return info;
    }
    return kSections[0];
}

QString sectionKey(Kind kind)
{
    return QString::number(int(kind));
}

SecurityRow itemRow(const SecurityReport& report, Kind kind, qsizetype position, const QString& detail)
{
    const VaultItem& item = report.item(position);
    SecurityRow row;
    row.key = QStringLiteral("i:") + sectionKey(kind) + QLatin1Char(':') + item.id;
    row.type = SecuritySection::Item;
    row.section = kind;
    row.tone = infoOf(kind).tone;
    row.itemId = item.id;
    row.name = item.name.trimmed().isEmpty() ? translate(QStringLiteral("common.unnamed")) : item.name;
    row.detail = detail;
    row.isCard = item.isCard();
    row.iconItem = {
        {QStringLiteral("type"), item.type},
        {QStringLiteral("name"), item.name},
        {QStringLiteral("urls"), item.urls},
        {QStringLiteral("color"), item.color},
    };
    return row;
}

void appendItems(
    QList<SecurityRow>& rows, const SecurityReport& report, Kind kind, const QList<qsizetype>& positions)
{
    for (const qsizetype position : positions)
        rows.append(itemRow(report, kind, position, QString()));
}

} // namespace

QList<SecurityRow> securityRows(const SecurityReport& report, const QSet<int>& expanded)
{
    QList<SecurityRow> rows;
    for (const SectionInfo& info : kSections) {
        int count = 0;
        switch (info.kind) {
        case SecuritySection::Weak:
            count = int(report.weak.size());
            break;
        case SecuritySection::Reused:
            count = int(report.reused.size());
            break;
        case SecuritySection::Old:
            count = int(report.old.size());
            break;
        case SecuritySection::No2fa:
            count = int(report.no2fa.size());
            break;
        case SecuritySection::Insecure:
            count = int(report.insecureUrl.size());
            break;
        case SecuritySection::Empty:
            count = int(report.empty.size());
            break;
        case SecuritySection::Expiring:
            count = int(report.expiringCards.size());
            break;
        }

        SecurityRow header;
        header.key = QStringLiteral("h:") + sectionKey(info.kind);
        header.type = SecuritySection::Header;
        header.section = info.kind;
        header.title = translate(QString::fromLatin1(info.title));
        if (*info.description)
            header.description = translate(QString::fromLatin1(info.description));
        header.count = count;
        if (count > 0) {
            header.tone = info.tone;
            header.icon = QString::fromLatin1(info.icon);
            const QString countKey = info.kind == SecuritySection::Reused ? QStringLiteral("sec.groups")
                                                                          : QStringLiteral("sec.items");
            header.countText = translate(countKey, {{QStringLiteral("count"), count}});
        } else {
            header.tone = SecuritySection::Good;
            header.icon = QStringLiteral("check");
            header.countText = translate(QStringLiteral("sec.noIssues"));
        }
        header.expanded = count > 0 && expanded.contains(int(info.kind));
        const qsizetype headerAt = rows.size();
        rows.append(header);
        if (!header.expanded) {
            rows[headerAt].lastInSection = true;
            continue;
        }

        switch (info.kind) {
        case SecuritySection::Weak:
            for (qsizetype i = 0; i < report.weak.size(); ++i) {
                const QString label = lookupText(QStringLiteral("strength.%1").arg(report.weakScores.at(i)));
                rows.append(itemRow(report, info.kind, report.weak.at(i), label));
            }
            break;
        case SecuritySection::Reused:
            for (const ReusedGroup& group : report.reused) {
                SecurityRow heading;
                heading.key = QStringLiteral("g:") + report.item(group.logins.first()).id;
                heading.type = SecuritySection::GroupHeading;
                heading.section = info.kind;
                heading.title = translate(
                    QStringLiteral("sec.sameOn"), {{QStringLiteral("count"), int(group.logins.size())}});
                rows.append(heading);
                appendItems(rows, report, info.kind, group.logins);
            }
            break;
        case SecuritySection::Old:
            for (const qsizetype position : report.old) {
                const QString when = Translator::formatAge(report.item(position).passwordUpdatedAt);
                rows.append(itemRow(report, info.kind, position,
                    translate(QStringLiteral("sec.changed"), {{QStringLiteral("when"), when}})));
            }
            break;
        case SecuritySection::No2fa:
            appendItems(rows, report, info.kind, report.no2fa);
            break;
        case SecuritySection::Insecure:
            appendItems(rows, report, info.kind, report.insecureUrl);
            break;
        case SecuritySection::Empty:
            appendItems(rows, report, info.kind, report.empty);
            break;
        case SecuritySection::Expiring:
            appendItems(rows, report, info.kind, report.expiringCards);
            break;
        }
        rows.last().lastInSection = true;
    }
    return rows;
}

int SecurityRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SecurityRowsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SecurityRow& row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case TypeRole:
        return int(row.type);
    case SectionRole:
        return int(row.section);
    case LastInSectionRole:
        return row.lastInSection;
    case TitleRole:
        return row.title;
    case DescriptionRole:
        return row.description;
    case CountTextRole:
        return row.countText;
    case IconRole:
        return row.icon;
    case ToneRole:
        return int(row.tone);
    case CountRole:
        return row.count;
    case ExpandedRole:
        return row.expanded;
    case ItemIdRole:
        return row.itemId;
    case NameRole:
        return row.name;
    case DetailRole:
        return row.detail;
    case IsCardRole:
        return row.isCard;
    case IconItemRole:
        return row.iconItem;
    default:
        return {};
    }
}

QHash<int, QByteArray> SecurityRowsModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {TypeRole, "rowType"},
        {SectionRole, "section"},
        {LastInSectionRole, "lastInSection"},
        {TitleRole, "title"},
        {DescriptionRole, "description"},
        {CountTextRole, "countText"},
        {IconRole, "icon"},
        {ToneRole, "tone"},
        {CountRole, "count"},
        {ExpandedRole, "expanded"},
        {ItemIdRole, "itemId"},
        {NameRole, "name"},
        {DetailRole, "detail"},
        {IsCardRole, "isCard"},
        {IconItemRole, "iconItem"},
    };
}

void SecurityRowsModel::setRows(QList<SecurityRow> rows)
{
    syncRows(m_rows, std::move(rows), [](const SecurityRow& row) { return row.key; });
}

} // namespace lonta
