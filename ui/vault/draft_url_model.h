#pragma once

#include "list_model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// A login's addresses while they are edited. Typing into one changes that
// row alone, so its input keeps the keyboard.
class DraftUrlModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An item draft owns its addresses")

public:
    enum Role { TextRole = Qt::UserRole + 1 };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QStringList& urls);
    QStringList urls() const;

    void append();
    void remove(int row);
    // False when nothing changed.
    bool setText(int row, const QString& text);

signals:
    void edited();

private:
    struct Row {
        int key = 0;
        QString text;
        bool operator==(const Row&) const = default;
    };
    void apply(QList<Row> rows);

    QList<Row> m_rows;
    int m_nextKey = 0;
};

} // namespace lonta
