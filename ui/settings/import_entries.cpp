#include "import_entries.h"

#include "totp.h"
#include "vault_items.h"

#include <QDateTime>
#include <QStringDecoder>

namespace lonta::importing {

ImportResult failure(ImportFormat format, ImportError error, int line)
{
    ImportResult result;
    result.format = format;
    result.error = error;
    result.errorLine = line;
    return result;
}

PreparedBytes prepareBytes(const QByteArray& bytes)
{
    PreparedBytes out;
    out.bytes = bytes;
    if (out.bytes.startsWith("\xEF\xBB\xBF"))
        out.bytes.remove(0, 3);
    if (out.bytes.trimmed().isEmpty()) {
        out.error = ImportError::EmptyFile;
        return out;
    }
    // Exports are UTF-8. Decoding anything else would quietly change
    // passwords, so such a file is refused rather than guessed at.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(out.bytes);
    Q_UNUSED(text);
    if (decoder.hasError() || out.bytes.contains('\0'))
        out.error = ImportError::UnknownFormat;
    return out;
}

namespace {

QString timestampOf(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

} // namespace

QString timestampFromIso(const QString& text)
{
    const QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    return time.isValid() ? timestampOf(time) : QString();
}

QString timestampFromEpochMs(const QString& text)
{
    bool ok = false;
    const qint64 ms = text.trimmed().toLongLong(&ok);
    if (!ok || ms <= 0)
        return {};
    return timestampOf(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
}

void setTimes(
    VaultItem& item, const QString& created, const QString& modified, const QString& passwordChanged)
{
    if (!created.isEmpty())
        item.createdAt = created;
    if (!modified.isEmpty())
        item.updatedAt = modified;
    else if (!created.isEmpty())
        item.updatedAt = created;
    if (item.isLogin()) {
        if (!passwordChanged.isEmpty())
            item.passwordUpdatedAt = passwordChanged;
        else
            item.passwordUpdatedAt = item.updatedAt;
    }
}

QString unixLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

CustomField makeField(const QString& label, const QString& value, bool hidden)
{
    CustomField field = newCustomField();
    field.label = label;
    field.value = unixLineBreaks(value);
    field.hidden = hidden;
    return field;
}

bool takeAsTotp(VaultItem& item, const QString& label, const QString& value)
{
    if (!item.isLogin() || !item.totp.isEmpty())
        return false;
    const QString key = value.trimmed();
    if (!parseTotpKey(key))
        return false;
    const QString name = label.trimmed().toLower();
    const bool link = key.startsWith(QLatin1String("otpauth://"), Qt::CaseInsensitive);
    const bool codeLabel = name == QLatin1String("totp") || name == QLatin1String("otp")
        || name == QLatin1String("2fa") || name == QLatin1String("one-time code");
    if (!link && !codeLabel)
        return false;
    item.totp = key;
    return true;
}

QString nameFromAddress(const QStringList& urls)
{
    if (urls.isEmpty())
        return {};
    const QString host = siteHost(urls.first());
    return host.isEmpty() ? urls.first() : host;
}

QString FolderList::idFor(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    const auto found = m_idByName.constFind(trimmed);
    if (found != m_idByName.constEnd())
        return *found;
    Folder folder
        = Folder::fromJson(QJsonObject{{QStringLiteral("id"), newId()}, {QStringLiteral("name"), trimmed}});
    m_idByName.insert(trimmed, folder.id);
    m_folders.append(folder);
    return folder.id;
}

} // namespace lonta::importing
