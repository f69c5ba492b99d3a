// The CSV readers: KeePassXC, KeePass 2, the Chromium browsers and Firefox.
// Each format is a table of the column names it writes and what they hold;
// a column no table knows becomes a custom field, so nothing in the file is
// lost on the way in.

#include "csv_reader.h"
#include "import_entries.h"
#include "import_readers.h"
#include "translator.h"
#include "vault_items.h"

#include <QSet>
#include <array>
#include <span>

namespace lonta::importing {

namespace {

enum class Column {
    Custom,
    Ignored, // known, and meaningless here (icon numbers, browser record ids)
    Group,
    Title,
    Username,
    Password,
    Url,
    Notes,
    Totp,
    CreatedIso,
    ModifiedIso,
    CreatedMs,
    PasswordChangedMs,
    HttpRealm,
    FormActionOrigin,
};

struct ColumnName {
    const char* name; // lower case
    Column column;
};

constexpr std::array kKeePassXcColumns{
    ColumnName{"group", Column::Group},
    ColumnName{"title", Column::Title},
    ColumnName{"username", Column::Username},
    ColumnName{"password", Column::Password},
    ColumnName{"url", Column::Url},
    ColumnName{"notes", Column::Notes},
    ColumnName{"totp", Column::Totp},
    ColumnName{"icon", Column::Ignored},
    ColumnName{"last modified", Column::ModifiedIso},
    ColumnName{"created", Column::CreatedIso},
};

constexpr std::array kKeePassColumns{
    ColumnName{"account", Column::Title},
    ColumnName{"login name", Column::Username},
    ColumnName{"password", Column::Password},
    ColumnName{"web site", Column::Url},
    ColumnName{"comments", Column::Notes},
};

constexpr std::array kChromiumColumns{
    ColumnName{"name", Column::Title},
    ColumnName{"url", Column::Url},
    ColumnName{"username", Column::Username},
    ColumnName{"password", Column::Password},
    ColumnName{"note", Column::Notes},
};

constexpr std::array kFirefoxColumns{
    ColumnName{"url", Column::Url},
    ColumnName{"username", Column::Username},
    ColumnName{"password", Column::Password},
    ColumnName{"httprealm", Column::HttpRealm},
    ColumnName{"formactionorigin", Column::FormActionOrigin},
    ColumnName{"guid", Column::Ignored},
    ColumnName{"timecreated", Column::CreatedMs},
    ColumnName{"timelastused", Column::Ignored},
    ColumnName{"timepasswordchanged", Column::PasswordChangedMs},
};

std::span<const ColumnName> columnsOf(ImportFormat format)
{
    switch (format) {
    case ImportFormat::KeePassXc:
        return kKeePassXcColumns;
    case ImportFormat::KeePass:
        return kKeePassColumns;
    case ImportFormat::Chromium:
        return kChromiumColumns;
    case ImportFormat::Firefox:
        return kFirefoxColumns;
    default:
        return {};
    }
}

QString headerName(const QString& cell)
{
    return cell.trimmed().toLower();
}

QSet<QString> headerNames(const QStringList& header)
{
    QSet<QString> names;
    for (const QString& cell : header)
        names.insert(headerName(cell));
    return names;
}

int knownColumns(const QSet<QString>& names, ImportFormat format)
{
    int count = 0;
    for (const ColumnName& c : columnsOf(format))
        count += names.contains(QLatin1String(c.name)) ? 1 : 0;
    return count;
}

bool hasAll(const QSet<QString>& names, std::initializer_list<const char*> wanted)
{
    for (const char* name : wanted) {
        if (!names.contains(QLatin1String(name)))
            return false;
    }
    return true;
}

bool hasAny(const QSet<QString>& names, std::initializer_list<const char*> wanted)
{
    for (const char* name : wanted) {
        if (names.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

// A format by the columns only it writes, or None.
ImportFormat ownFormat(const QSet<QString>& names)
{
    if (hasAll(names, {"url", "username", "password"})
        && hasAny(names, {"httprealm", "formactionorigin", "guid", "timecreated", "timepasswordchanged"}))
        return ImportFormat::Firefox;
    if (hasAll(names, {"name", "url", "username", "password"}))
        return ImportFormat::Chromium;
    if (hasAll(names, {"group", "title"}) && hasAny(names, {"username", "password"}))
        return ImportFormat::KeePassXc;
    if (hasAll(names, {"account"}) && hasAny(names, {"login name", "password"}))
        return ImportFormat::KeePass;
    return ImportFormat::None;
}

// A header that fits no format is read as the format knowing most of its
// columns, so that a trimmed or hand-made file still comes in.
ImportFormat detectCsvFormat(const QSet<QString>& names)
{
    const ImportFormat own = ownFormat(names);
    if (own != ImportFormat::None)
        return own;
    ImportFormat best = ImportFormat::None;
    int bestCount = 0;
    for (ImportFormat format :
        {ImportFormat::KeePassXc, ImportFormat::Chromium, ImportFormat::Firefox, ImportFormat::KeePass}) {
        const int count = knownColumns(names, format);
        if (count > bestCount) {
            best = format;
            bestCount = count;
        }
    }
    return best;
}

// What each column of this header holds. A second column of the same kind is
// kept as a custom field rather than overwriting the first.
QList<Column> mapColumns(const QStringList& header, ImportFormat format)
{
    QList<Column> columns;
    QList<Column> taken;
    for (const QString& cell : header) {
        Column column = Column::Custom;
        const QString name = headerName(cell);
        for (const ColumnName& c : columnsOf(format)) {
            if (name == QLatin1String(c.name)) {
                column = c.column;
                break;
            }
        }
        if (column != Column::Custom && column != Column::Ignored && taken.contains(column))
            column = Column::Custom;
        taken.append(column);
        columns.append(column);
    }
    return columns;
}

struct Entry {
    QString group;
    QString title;
    QString username;
    QString password;
    QString notes;
    QString totp;
    QStringList urls;
    QString formActionOrigin;
    QString created;
    QString modified;
    QString passwordChanged;
    QList<std::pair<QString, QString>> extras; // label, value
};

Entry readEntry(const QStringList& header, const QList<Column>& columns, const QStringList& row)
{
    Entry e;
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QString& value = row.at(i);
        const Column column = i < columns.size() ? columns.at(i) : Column::Custom;
        switch (column) {
        case Column::Custom:
            // A value past the header's end keeps an empty label.
            if (!value.isEmpty())
                e.extras.append({i < header.size() ? header.at(i).trimmed() : QString(), value});
            break;
        case Column::Ignored:
            break;
        case Column::Group:
            e.group = value.trimmed();
            break;
        case Column::Title:
            e.title = value.trimmed();
            break;
        case Column::Username:
            e.username = value;
            break;
        case Column::Password:
            e.password = value;
            break;
        case Column::Url:
            if (!value.trimmed().isEmpty())
                e.urls.append(value.trimmed());
            break;
        case Column::Notes:
            e.notes = unixLineBreaks(value);
            break;
        case Column::Totp:
            e.totp = value.trimmed();
            break;
        case Column::CreatedIso:
            e.created = timestampFromIso(value);
            break;
        case Column::ModifiedIso:
            e.modified = timestampFromIso(value);
            break;
        case Column::CreatedMs:
            e.created = timestampFromEpochMs(value);
            break;
        case Column::PasswordChangedMs:
            // Firefox keeps no other change time; a new password is one.
            e.passwordChanged = timestampFromEpochMs(value);
            e.modified = e.passwordChanged;
            break;
        case Column::HttpRealm:
            if (!value.isEmpty())
                e.extras.append({translate(QStringLiteral("import.field.httpRealm")), value});
            break;
        case Column::FormActionOrigin:
            e.formActionOrigin = value.trimmed();
            break;
        }
    }
    return e;
}

bool isBlank(const QStringList& row)
{
    for (const QString& value : row) {
        if (!value.trimmed().isEmpty())
            return false;
    }
    return true;
}

// KeePassXC writes each group's whole path, beginning with the root group
// ("Root/Email"). The root is where everything lives, not a folder: when
// every path starts with the same first step, that step is dropped.
void dropRootGroup(QList<Entry>& entries)
{
    QString root;
    for (const Entry& e : entries) {
        if (e.group.isEmpty())
            continue;
        const QString first = e.group.section(QLatin1Char('/'), 0, 0);
        if (root.isNull())
            root = first;
        else if (first != root)
            return;
    }
    if (root.isNull())
        return;
    for (Entry& e : entries)
        e.group = e.group.section(QLatin1Char('/'), 1).trimmed();
}

VaultItem itemFrom(const Entry& e, FolderList& folders)
{
    // A row without any login data is a note kept in the other manager's one
    // kind of entry.
    const bool note = e.username.isEmpty() && e.password.isEmpty() && e.urls.isEmpty() && e.totp.isEmpty()
        && e.formActionOrigin.isEmpty();
    VaultItem item = newItem(note ? QStringLiteral("note") : QStringLiteral("login"), folders.idFor(e.group));
    item.name = e.title.isEmpty() ? nameFromAddress(e.urls) : e.title;
    item.notes = e.notes;
    if (!note) {
        item.username = e.username;
        item.password = e.password;
        item.urls = e.urls;
        item.totp = e.totp;
        // The address a login form posts to, when it is another site.
        if (!e.formActionOrigin.isEmpty()
            && (item.urls.isEmpty() || siteHost(item.urls.first()) != siteHost(e.formActionOrigin)))
            item.urls.append(e.formActionOrigin);
        if (item.name.isEmpty())
            item.name = nameFromAddress(item.urls);
    }
    for (const auto& [label, value] : e.extras) {
        if (!takeAsTotp(item, label, value))
            item.fields.append(makeField(label, value));
    }
    setTimes(item, e.created, e.modified, e.passwordChanged);
    return item;
}

} // namespace

ImportResult readCsvExport(const QByteArray& bytes, ImportFormat expected)
{
    CsvTable table = readCsv(bytes);
    if (table.rows.isEmpty())
        return failure(
            expected, table.ok ? ImportError::NoKnownColumns : ImportError::BrokenFile, table.errorLine);

    const QStringList header = table.rows.first();
    const QSet<QString> names = headerNames(header);
    ImportFormat format = detectCsvFormat(names);
    if (expected != ImportFormat::None) {
        // Plainly another program's file.
        const ImportFormat own = ownFormat(names);
        if (own != ImportFormat::None && own != expected)
            return failure(ImportFormat::None, ImportError::UnknownFormat);
        format = knownColumns(names, expected) > 0 ? expected : ImportFormat::None;
    }
    if (format == ImportFormat::None)
        return failure(expected, ImportError::NoKnownColumns);

    // KeePass escapes quotes with a backslash instead of doubling them.
    if (format == ImportFormat::KeePass)
        table = readCsv(unescapeBackslashCsv(bytes));
    if (!table.ok)
        return failure(format, ImportError::BrokenFile, table.errorLine);

    const QList<Column> columns = mapColumns(header, format);
    QList<Entry> entries;
    for (qsizetype i = 1; i < table.rows.size(); ++i) {
        if (!isBlank(table.rows.at(i)))
            entries.append(readEntry(header, columns, table.rows.at(i)));
    }
    if (entries.isEmpty())
        return failure(format, ImportError::NoEntries);
    if (format == ImportFormat::KeePassXc)
        dropRootGroup(entries);

    ImportResult result;
    result.format = format;
    FolderList folders;
    for (const Entry& e : entries)
        result.items.append(itemFrom(e, folders));
    result.folders = folders.folders();
    return result;
}

} // namespace lonta::importing
