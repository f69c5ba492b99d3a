#pragma once

#include "list_model.h"
#include "security_report.h"

#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The sections of the security report, the tone of a section's heading and
// the kinds of line of its list.
namespace SecuritySection {
Q_NAMESPACE
QML_ELEMENT

enum Kind { Weak, Reused, Old, No2fa, Insecure, Empty, Expiring };
Q_ENUM_NS(Kind)
// Good: a section without issues (the green check).
enum Tone { Good, Danger, Warn, Info };
Q_ENUM_NS(Tone)
enum RowType { Header, GroupHeading, Item };
Q_ENUM_NS(RowType)

} // namespace SecuritySection

// One line of the report's list: a section's header, a reuse group's
// sub-heading, or an item of an open section.
struct SecurityRow {
    QString key;
    SecuritySection::RowType type = SecuritySection::Header;
    SecuritySection::Kind section = SecuritySection::Weak;
    bool lastInSection = false;

    // Header
    QString title;
    QString description;
    QString countText;
    QString icon;
    SecuritySection::Tone tone = SecuritySection::Good;
    int count = 0;
    bool expanded = false;

    // Group heading: `title`. Item:
    QString itemId;
    QString name;
    QString detail;
    bool isCard = false;
    QVariantMap iconItem; // type, name, urls, color for ItemIcon

    bool operator==(const SecurityRow&) const = default;
};

// The seven sections in order, each followed by its rows when open. The
// headers' texts are in the current language.
QList<SecurityRow> securityRows(const SecurityReport& report, const QSet<int>& expanded);

// The report as one flat list, so that a section of thousands of logins
// scrolls without making a delegate for each of them.
class SecurityRowsModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from SecurityModel")

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        TypeRole,
        SectionRole,
        LastInSectionRole,
        TitleRole,
        DescriptionRole,
        CountTextRole,
        IconRole,
        ToneRole,
        CountRole,
        ExpandedRole,
        ItemIdRole,
        NameRole,
        DetailRole,
        IsCardRole,
        IconItemRole,
    };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<SecurityRow> rows);
    const QList<SecurityRow>& rows() const { return m_rows; }

private:
    QList<SecurityRow> m_rows;
};

} // namespace lonta
