#pragma once

#include "draft_field_model.h"
#include "draft_url_model.h"
#include "vault_store.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace lonta {

// The working copy of one item in its editor. Nothing reaches the document
// until save(), which stores the item in one change through the store.
//
// Start it with editItem(id) or startNew(type, folderId). Every field of
// the item is a property; the card number and the security code take only
// what they may hold, and a typed number brings its brand with it.
class ItemDraft : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(lonta::VaultStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY loadedChanged)
    Q_PROPERTY(QString itemId READ itemId NOTIFY loadedChanged)
    Q_PROPERTY(QString type READ type NOTIFY loadedChanged)
    // "New login" or "Edit item".
    Q_PROPERTY(QString title READ title NOTIFY loadedChanged)

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString folderId READ folderId WRITE setFolderId NOTIFY changed)
    Q_PROPERTY(bool favorite READ favorite WRITE setFavorite NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)

    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString totp READ totp WRITE setTotp NOTIFY changed)

    Q_PROPERTY(QString cardholder READ cardholder WRITE setCardholder NOTIFY changed)
    Q_PROPERTY(QString number READ number WRITE setNumber NOTIFY changed)
    Q_PROPERTY(QString brand READ brand WRITE setBrand NOTIFY changed)
    Q_PROPERTY(QString expMonth READ expMonth WRITE setExpMonth NOTIFY changed)
    Q_PROPERTY(QString expYear READ expYear WRITE setExpYear NOTIFY changed)
    Q_PROPERTY(QString cvv READ cvv WRITE setCvv NOTIFY changed)
    Q_PROPERTY(QString bank READ bank WRITE setBank NOTIFY changed)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)

    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY changed)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString nationalId READ nationalId WRITE setNationalId NOTIFY changed)
    Q_PROPERTY(QString birthDate READ birthDate WRITE setBirthDate NOTIFY changed)
    Q_PROPERTY(QString company READ company WRITE setCompany NOTIFY changed)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY changed)
    Q_PROPERTY(QString postalCode READ postalCode WRITE setPostalCode NOTIFY changed)
    Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY changed)

    Q_PROPERTY(lonta::DraftUrlModel* urls READ urls CONSTANT)
    Q_PROPERTY(lonta::DraftFieldModel* fields READ fields CONSTANT)

    // Hints: they never block saving.
    Q_PROPERTY(bool luhnWarning READ luhnWarning NOTIFY changed)
    Q_PROPERTY(bool totpInvalid READ totpInvalid NOTIFY changed)
    Q_PROPERTY(int strengthScore READ strengthScore NOTIFY changed)
    Q_PROPERTY(int strengthBits READ strengthBits NOTIFY changed)
    // The card picture of the working copy, number in full.
    Q_PROPERTY(QVariantMap cardPreview READ cardPreview NOTIFY changed)

    // Choices: [{ value, label }, …].
    Q_PROPERTY(QVariantList folderOptions READ folderOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList monthOptions READ monthOptions CONSTANT)
    Q_PROPERTY(QVariantList yearOptions READ yearOptions NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList kindOptions READ kindOptions CONSTANT)
    Q_PROPERTY(QVariantList brandOptions READ brandOptions CONSTANT)
    Q_PROPERTY(QStringList colorOptions READ colorOptions CONSTANT)

public:
    explicit ItemDraft(QObject* parent = nullptr);
    ~ItemDraft() override;

    VaultStore* store() const { return m_store; }
    void setStore(VaultStore* store);

    // Opens a copy of the item with this id; false when there is none.
    Q_INVOKABLE bool editItem(const QString& itemId);
    // Opens a new item of this type ("login", "card", "identity", "note"),
    // filed in the folder (empty: none).
    Q_INVOKABLE bool startNew(const QString& type, const QString& folderId = QString());

    bool loaded() const { return m_loaded; }
    bool isNew() const { return m_isNew; }
    QString itemId() const { return m_working.id; }
    QString type() const { return m_working.type; }
    QString title() const;
    const VaultItem& working() const { return m_working; }
    // The working copy with the addresses and fields as edited.
    VaultItem workingItem() const;

    QString name() const { return m_working.name; }
    void setName(const QString& v) { setText(&VaultItem::name, v); }
    QString folderId() const { return m_working.folderId; }
    void setFolderId(const QString& v) { setText(&VaultItem::folderId, v); }
    bool favorite() const { return m_working.favorite; }
    void setFavorite(bool on);
    QString notes() const { return m_working.notes; }
    void setNotes(const QString& v) { setText(&VaultItem::notes, v); }

    QString username() const { return m_working.username; }
    void setUsername(const QString& v) { setText(&VaultItem::username, v); }
    QString password() const { return m_working.password; }
    void setPassword(const QString& v) { setText(&VaultItem::password, v); }
    QString totp() const { return m_working.totp; }
    void setTotp(const QString& v) { setText(&VaultItem::totp, v); }

    QString cardholder() const { return m_working.cardholder; }
    void setCardholder(const QString& v) { setText(&VaultItem::cardholder, v); }
    QString number() const { return m_working.number; }
    void setNumber(const QString& v);
    QString brand() const { return m_working.brand; }
    void setBrand(const QString& v) { setText(&VaultItem::brand, v); }
    QString expMonth() const { return m_working.expMonth; }
    void setExpMonth(const QString& v) { setText(&VaultItem::expMonth, v); }
    QString expYear() const { return m_working.expYear; }
    void setExpYear(const QString& v);
    QString cvv() const { return m_working.cvv; }
    void setCvv(const QString& v);
    QString bank() const { return m_working.bank; }
    void setBank(const QString& v) { setText(&VaultItem::bank, v); }
    QString color() const { return m_working.color; }
    void setColor(const QString& v) { setText(&VaultItem::color, v); }
    QString kind() const { return m_working.kind; }
    void setKind(const QString& v) { setText(&VaultItem::kind, v); }

    QString firstName() const { return m_working.firstName; }
    void setFirstName(const QString& v) { setText(&VaultItem::firstName, v); }
    QString lastName() const { return m_working.lastName; }
    void setLastName(const QString& v) { setText(&VaultItem::lastName, v); }
    QString email() const { return m_working.email; }
    void setEmail(const QString& v) { setText(&VaultItem::email, v); }
    QString phone() const { return m_working.phone; }
    void setPhone(const QString& v) { setText(&VaultItem::phone, v); }
    QString nationalId() const { return m_working.nationalId; }
    void setNationalId(const QString& v) { setText(&VaultItem::nationalId, v); }
    QString birthDate() const { return m_working.birthDate; }
    void setBirthDate(const QString& v) { setText(&VaultItem::birthDate, v); }
    QString company() const { return m_working.company; }
    void setCompany(const QString& v) { setText(&VaultItem::company, v); }
    QString address() const { return m_working.address; }
    void setAddress(const QString& v) { setText(&VaultItem::address, v); }
    QString city() const { return m_working.city; }
    void setCity(const QString& v) { setText(&VaultItem::city, v); }
    QString postalCode() const { return m_working.postalCode; }
    void setPostalCode(const QString& v) { setText(&VaultItem::postalCode, v); }
    QString country() const { return m_working.country; }
    void setCountry(const QString& v) { setText(&VaultItem::country, v); }

    DraftUrlModel* urls() const { return m_urls; }
    DraftFieldModel* fields() const { return m_fields; }

    bool luhnWarning() const;
    bool totpInvalid() const;
    int strengthScore() const;
    int strengthBits() const;
    QVariantMap cardPreview() const;

    QVariantList folderOptions() const;
    QVariantList monthOptions() const;
    QVariantList yearOptions() const;
    QVariantList kindOptions() const;
    QVariantList brandOptions() const;
    QStringList colorOptions() const;

    // The generate button: a password with the default generator options.
    Q_INVOKABLE void generatePassword();
    Q_INVOKABLE void addUrl();
    Q_INVOKABLE void removeUrl(int row);
    Q_INVOKABLE void setUrl(int row, const QString& text);
    Q_INVOKABLE void addField();
    Q_INVOKABLE void removeField(int row);
    Q_INVOKABLE void setFieldLabel(int row, const QString& label);
    Q_INVOKABLE void setFieldValue(int row, const QString& value);
    Q_INVOKABLE void toggleFieldHidden(int row);

    // Stores the item, shows the notice and emits saved(); with a blank
    // name shows item.nameRequired instead and returns false.
    Q_INVOKABLE bool save();

signals:
    void storeChanged();
    void loadedChanged();
    void changed();
    void optionsChanged();
    void saved(const QString& itemId);

private:
    void load(const VaultItem& item, bool isNew);
    void setText(QString VaultItem::*field, const QString& value);

    QPointer<VaultStore> m_store;
    VaultItem m_initial;
    VaultItem m_working;
    bool m_isNew = false;
    bool m_loaded = false;
    DraftUrlModel* m_urls;
    DraftFieldModel* m_fields;
};

} // namespace lonta
