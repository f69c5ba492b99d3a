#pragma once

#include "record_list.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>
#include <algorithm>

namespace lonta {

// The base of every list model of a screen: a `count` for QML (empty states
// bind to `count === 0`), and syncRows(), which brings the rows to a new list
// with the smallest notifications.
//
// The lists come from pure functions on the immutable document, so most
// changes are cheap to see: the very same shared list means nothing changed;
// the same ids in the same order mean some rows changed (one dataChanged per
// changed row); one run of ids added or removed is one insert or one removal.
// Anything else is a reset.
class ListModelBase : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    // `rows` is the model's storage (a QList or a RecordList); `keyOf(row)`
    // tells records apart (their id). Rows with equal keys are compared with
    // == to find changed ones; a record both lists share is not compared.
    template <typename List, typename KeyOf> void syncRows(List& rows, List next, KeyOf keyOf)
    {
        if (rows.isSharedWith(next))
            return;
        const qsizetype before = rows.size();
        const qsizetype after = next.size();
        const qsizetype shorter = std::min(before, after);
        qsizetype head = 0;
        while (head < shorter && keyOf(rows.at(head)) == keyOf(next.at(head)))
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && keyOf(rows.at(before - 1 - tail)) == keyOf(next.at(after - 1 - tail)))
            ++tail;

        if (head + tail < shorter) {
            // More than one run differs: start again.
            beginResetModel();
            rows = std::move(next);
            endResetModel();
            emitCountIfChanged(before);
            return;
        }

        // Rows kept at both ends, by their position in `next`.
        QList<qsizetype> changed;
        for (qsizetype i = 0; i < head; ++i) {
            if (!sameRow(rows, i, next, i))
                changed.append(i);
        }
        for (qsizetype i = 0; i < tail; ++i) {
            if (!sameRow(rows, before - 1 - i, next, after - 1 - i))
                changed.append(after - 1 - i);
        }

        if (after > before) {
            beginInsertRows({}, int(head), int(head + after - before - 1));
            rows = std::move(next);
            endInsertRows();
        } else if (after < before) {
            beginRemoveRows({}, int(head), int(head + before - after - 1));
            rows = std::move(next);
            endRemoveRows();
        } else {
            rows = std::move(next);
        }
        for (const qsizetype row : changed)
            emit dataChanged(index(int(row)), index(int(row)));
        emitCountIfChanged(before);
    }

private:
    template <typename Row>
    static bool sameRow(const QList<Row>& a, qsizetype i, const QList<Row>& b, qsizetype j)
    {
        return a.at(i) == b.at(j);
    }
    template <typename Row>
    static bool sameRow(const RecordList<Row>& a, qsizetype i, const RecordList<Row>& b, qsizetype j)
    {
        return a.sameRecord(i, b, j) || a.at(i) == b.at(j);
    }

    void emitCountIfChanged(qsizetype before)
    {
        if (rowCount() != before)
            emit countChanged();
    }
};

} // namespace lonta
