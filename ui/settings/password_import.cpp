#include "password_import.h"

#include "import_entries.h"
#include "import_readers.h"
#include "translator.h"

#include <QHash>
#include <QSet>

namespace lonta {

using namespace importing;

namespace {

bool looksLikeJson(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '{' || c == '[';
    }
    return false;
}

ImportResult readCsvAs(const QByteArray& bytes, ImportFormat format)
{
    const PreparedBytes prepared = prepareBytes(bytes);
    if (prepared.error != ImportError::None)
        return failure(format, prepared.error);
    return readCsvExport(prepared.bytes, format);
}

} // namespace

ImportResult readImportFile(const QByteArray& bytes)
{
    const PreparedBytes prepared = prepareBytes(bytes);
    if (prepared.error != ImportError::None)
        return failure(ImportFormat::None, prepared.error);
    if (looksLikeJson(prepared.bytes))
        return readBitwardenExport(prepared.bytes);
    return readCsvExport(prepared.bytes, ImportFormat::None);
}

ImportResult readKeePassXcCsv(const QByteArray& bytes)
{
    return readCsvAs(bytes, ImportFormat::KeePassXc);
}

ImportResult readKeePassCsv(const QByteArray& bytes)
{
    return readCsvAs(bytes, ImportFormat::KeePass);
}

ImportResult readChromiumCsv(const QByteArray& bytes)
{
    return readCsvAs(bytes, ImportFormat::Chromium);
}

ImportResult readFirefoxCsv(const QByteArray& bytes)
{
    return readCsvAs(bytes, ImportFormat::Firefox);
}

ImportResult readBitwardenJson(const QByteArray& bytes)
{
    const PreparedBytes prepared = prepareBytes(bytes);
    if (prepared.error != ImportError::None)
        return failure(ImportFormat::Bitwarden, prepared.error);
    if (!looksLikeJson(prepared.bytes))
        return failure(ImportFormat::None, ImportError::UnknownFormat);
    return readBitwardenExport(prepared.bytes);
}

QString importFormatKey(ImportFormat format)
{
    switch (format) {
    case ImportFormat::None:
        break;
    case ImportFormat::KeePassXc:
        return QStringLiteral("keepassxc");
    case ImportFormat::KeePass:
        return QStringLiteral("keepass");
    case ImportFormat::Bitwarden:
        return QStringLiteral("bitwarden");
    case ImportFormat::Chromium:
        return QStringLiteral("chromium");
    case ImportFormat::Firefox:
        return QStringLiteral("firefox");
    }
    return {};
}

QString importErrorCode(ImportError error)
{
    switch (error) {
    case ImportError::None:
        break;
    case ImportError::EmptyFile:
        return QStringLiteral("empty_file");
    case ImportError::UnknownFormat:
        return QStringLiteral("unknown_format");
    case ImportError::NoKnownColumns:
        return QStringLiteral("no_known_columns");
    case ImportError::EncryptedExport:
        return QStringLiteral("encrypted_export");
    case ImportError::BrokenFile:
        return QStringLiteral("broken_file");
    case ImportError::NoEntries:
        return QStringLiteral("no_entries");
    }
    return {};
}

QString importErrorMessage(const ImportResult& result)
{
    if (result.ok())
        return {};
    if (result.error == ImportError::BrokenFile && result.errorLine > 0)
        return translate(
            QStringLiteral("import.errors.broken_file_at"), {{QStringLiteral("line"), result.errorLine}});
    return translate(QLatin1String("import.errors.") + importErrorCode(result.error));
}

QString importFolderName(ImportFormat format)
{
    // Product names, the same in every language.
    QString source;
    switch (format) {
    case ImportFormat::None:
        break;
    case ImportFormat::KeePassXc:
        source = QStringLiteral("KeePassXC");
        break;
    case ImportFormat::KeePass:
        source = QStringLiteral("KeePass");
        break;
    case ImportFormat::Bitwarden:
        source = QStringLiteral("Bitwarden");
        break;
    case ImportFormat::Chromium:
        source = QStringLiteral("Chromium");
        break;
    case ImportFormat::Firefox:
        source = QStringLiteral("Firefox");
        break;
    }
    return source.isEmpty() ? todayString() : source + QLatin1Char(' ') + todayString();
}

namespace {

QString firstAddress(const VaultItem& item)
{
    for (const QString& url : item.urls) {
        if (!url.trimmed().isEmpty())
            return url.trimmed();
    }
    return {};
}

QString duplicateKey(const VaultItem& item)
{
    const QChar separator(0x1f);
    return item.type + separator + item.name.trimmed().toCaseFolded() + separator + item.username.trimmed()
        + separator + firstAddress(item);
}

struct ImportPlan {
    QList<Folder> folders; // new ones
    ItemList items;
    ImportCounts counts;
};

ImportPlan planImport(const VaultDocument& document, const ImportResult& result, const ImportOptions& options)
{
    ImportPlan plan;
    if (!result.ok())
        return plan;

    QSet<QString> existing;
    for (const VaultItem& item : document.items())
        existing.insert(duplicateKey(item));
    QHash<QString, QString> folderByName;
    for (const Folder& folder : document.folders()) {
        if (!folderByName.contains(folder.name.trimmed()))
            folderByName.insert(folder.name.trimmed(), folder.id);
    }
    // The vault's folder of this name, or a new one.
    const auto folderNamed = [&](const QString& name) {
        const QString trimmed = name.trimmed();
        const auto found = folderByName.constFind(trimmed);
        if (found != folderByName.constEnd())
            return *found;
        const Folder folder = Folder::fromJson(
            QJsonObject{{QStringLiteral("id"), newId()}, {QStringLiteral("name"), trimmed}});
        folderByName.insert(trimmed, folder.id);
        plan.folders.append(folder);
        return folder.id;
    };

    QHash<QString, QString> fileFolderName;
    for (const Folder& folder : result.folders)
        fileFolderName.insert(folder.id, folder.name);
    const bool ownGroups = !result.folders.isEmpty();
    QString sourceFolder;

    for (const VaultItem& source : result.items) {
        const bool duplicate = existing.contains(duplicateKey(source));
        plan.counts.duplicates += duplicate ? 1 : 0;
        if (duplicate && options.skipDuplicates)
            continue;

        VaultItem item = source;
        // Ids are never reused, even when the same file is imported twice.
        item.id = newId();
        for (CustomField& field : item.fields)
            field.id = newId();
        if (ownGroups) {
            const QString name = fileFolderName.value(item.folderId);
            item.folderId = name.isEmpty() ? QString() : folderNamed(name);
        } else {
            if (sourceFolder.isEmpty())
                sourceFolder = folderNamed(importFolderName(result.format));
            item.folderId = sourceFolder;
        }
        plan.items.append(item);

        if (item.isLogin())
            ++plan.counts.logins;
        else if (item.isCard())
            ++plan.counts.cards;
        else if (item.isIdentity())
            ++plan.counts.identities;
        else
            ++plan.counts.notes;
    }
    plan.counts.folders = int(plan.folders.size());
    return plan;
}

} // namespace

bool looksLikeDuplicate(const VaultItem& a, const VaultItem& b)
{
    return duplicateKey(a) == duplicateKey(b);
}

ImportCounts countImport(
    const VaultDocument& document, const ImportResult& result, const ImportOptions& options)
{
    return planImport(document, result, options).counts;
}

VaultDocument applyImport(
    const VaultDocument& document, const ImportResult& result, const ImportOptions& options)
{
    const ImportPlan plan = planImport(document, result, options);
    if (plan.items.isEmpty())
        return document;
    return document.withFolders(document.folders() + plan.folders).withItems(document.items() + plan.items);
}

DocumentChange importChange(ImportResult result, ImportOptions options)
{
    return [result = std::move(result), options](
               const VaultDocument& document) { return applyImport(document, result, options); };
}

} // namespace lonta
