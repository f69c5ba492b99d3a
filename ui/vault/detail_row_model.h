#pragma once

#include "list_model.h"
#include "vault_store.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// One value row of the item view. A secret row shows bullets until it is
// revealed; the real value stays here and is only ever copied.
struct DetailRow {
    enum class Kind { Plain, Password, Totp, Website };

    QString key; // tells rows apart across rebuilds
    QString label;
    QString value; // the real value, also what is copied
    QString copyLabel;
    Kind kind = Kind::Plain;
    bool secret = false;
    bool mono = false;
    int score = 0; // a password's strength
    bool revealed = false;

    bool operator==(const DetailRow&) const = default;
};

// "•" once per character of the value, at most 16.
QString maskedValue(const QString& value);

// The rows of one section of the item view. Each row remembers whether it
// is revealed; a new set of rows (the item changed) starts masked.
class DetailRowModel : public ListModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The item view owns its rows")

public:
    enum class Kind { Plain, Password, Totp, Website };
    Q_ENUM(Kind)

    enum Role {
        RowKeyRole = Qt::UserRole + 1,
        LabelRole,
        // What the row shows: the value, or bullets while masked.
        ShownValueRole,
        SecretRole,
        RevealedRole,
        MonoRole,
        KindRole,
        ScoreRole,
        // A website row's address as stored (not secret), for opening it.
        AddressRole,
        // The one-time-code row's key, for the live code.
        TotpKeyRole,
    };
    Q_ENUM(Role)

    using ListModelBase::ListModelBase;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setStore(VaultStore* store) { m_store = store; }
    void setRows(QList<DetailRow> rows);
    const QList<DetailRow>& rows() const { return m_rows; }

    Q_INVOKABLE void toggleReveal(int row);
    // Copies the real value through the store, revealed or not.
    Q_INVOKABLE void copy(int row);

private:
    QPointer<VaultStore> m_store;
    QList<DetailRow> m_rows;
};

} // namespace lonta
