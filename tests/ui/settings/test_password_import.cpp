// The export readers: each fixture in tests/data/import gives the expected
// items, and malformed files give the expected error.

#include "password_import.h"
#include "translator.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

using namespace lonta;

namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(LONTA_TEST_DATA "/import/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

struct Field {
    const char* label;
    const char* value;
    bool hidden = false;
};

struct Expected {
    const char* type;
    const char* name;
    const char* folder; // "" for none
    const char* username = "";
    const char* password = "";
    std::vector<const char*> urls = {};
    const char* totp = "";
    const char* notes = "";
    std::vector<Field> fields = {};
};

QString folderName(const ImportResult& result, const QString& id)
{
    for (const Folder& folder : result.folders) {
        if (folder.id == id)
            return folder.name;
    }
    return id.isEmpty() ? QString() : QStringLiteral("<unknown folder>");
}

void expectItems(const ImportResult& result, const std::vector<Expected>& expected, const char* file)
{
    ASSERT_EQ(result.items.size(), qsizetype(expected.size())) << file;
    for (size_t i = 0; i < expected.size(); ++i) {
        const VaultItem& item = result.items.at(qsizetype(i));
        const Expected& e = expected[i];
        const std::string where = std::string(file) + " item " + std::to_string(i);
        EXPECT_EQ(item.type, QLatin1String(e.type)) << where;
        EXPECT_EQ(item.name, QString::fromUtf8(e.name)) << where;
        EXPECT_EQ(folderName(result, item.folderId), QString::fromUtf8(e.folder)) << where;
        EXPECT_EQ(item.username, QString::fromUtf8(e.username)) << where;
        EXPECT_EQ(item.password, QString::fromUtf8(e.password)) << where;
        QStringList urls;
        for (const char* url : e.urls)
            urls.append(QString::fromUtf8(url));
        if (item.isLogin()) {
            EXPECT_EQ(item.urls, urls) << where;
        }
        EXPECT_EQ(item.totp, QString::fromUtf8(e.totp)) << where;
        EXPECT_EQ(item.notes, QString::fromUtf8(e.notes)) << where;
        ASSERT_EQ(item.fields.size(), qsizetype(e.fields.size())) << where;
        for (size_t f = 0; f < e.fields.size(); ++f) {
            const CustomField& field = item.fields.at(qsizetype(f));
            EXPECT_EQ(field.label, QString::fromUtf8(e.fields[f].label)) << where;
            EXPECT_EQ(field.value, QString::fromUtf8(e.fields[f].value)) << where;
            EXPECT_EQ(field.hidden, e.fields[f].hidden) << where;
            EXPECT_EQ(field.id.size(), 36) << where;
        }
    }
}

struct FixtureCase {
    const char* file;
    ImportFormat format;
    ImportResult (*reader)(const QByteArray&);
    std::vector<const char*> folders;
    std::vector<Expected> items;
};

const std::vector<FixtureCase>& fixtureCases()
{
    static const std::vector<FixtureCase> cases = {
        {"keepassxc.csv", ImportFormat::KeePassXc, readKeePassXcCsv, {"Work/Email", "Work"},
            {
                {"login", "Mail, personal", "", "ayse@example.com", "p\"ass,word",
                    {"https://mail.example.com/login"},
                    "otpauth://totp/Mail:ayse%40example.com?secret=JBSWY3DPEHPK3PXP&issuer=Mail",
                    "first line\nsecond line", {{"Tags", "personal"}}},
                {"login", "Work mail", "Work/Email", "ayse.k", "  spaced  ", {"mail.work.example"}},
                {"note", "Door code", "Work", "", "", {}, "", "Front door: 4711"},
                {"login", "shop.example.com", "Work", "bob", "hunter2",
                    {"https://www.shop.example.com/account"}},
            }},
        {"keepass2.csv", ImportFormat::KeePass, readKeePassCsv, {},
            {
                {"login", "Bank", "", "mehmet", "pa\"ss\\word\\", {"https://bank.example.com"}, "",
                    "Branch: Kadıköy\nIBAN in the safe"},
                {"note", "Wi-Fi", "", "", "", {}, "", "SSID \"home\", key on the router"},
                {"login", "Forum", "", "m.yilmaz", "a\",b", {"forum.example.org"}},
            }},
        {"chromium.csv", ImportFormat::Chromium, readChromiumCsv, {},
            {
                {"login", "example.com", "", "zeynep", "comma, and \"quote\"",
                    {"https://example.com/signin"}},
                {"login", "shop.example.net", "", "zeynep@example.net", "S3cret!",
                    {"https://shop.example.net/"}, "", "Security question:\nfirst pet"},
                {"login", "com.example.app", "", "zeynep", "app-pass",
                    {"android://AbC123==@com.example.app/"}},
            }},
        {"firefox.csv", ImportFormat::Firefox, readFirefoxCsv, {},
            {
                {"login", "example.org", "", "deniz", "fx-pass-1", {"https://www.example.org"}},
                {"login", "intranet.example.org", "", "deniz.k", "realm pass",
                    {"https://intranet.example.org"}, "", "", {{"HTTP realm", "Staff area"}}},
                {"login", "news.example.org", "", "", "only-password",
                    {"https://news.example.org", "https://login.example.com"}},
            }},
        {"bitwarden.json", ImportFormat::Bitwarden, readBitwardenJson, {"Personal", "Work/Email"},
            {
                {"login", "Work mail", "Work/Email", "ayse.k@work.example", "Cur\"rent-1",
                    {"https://mail.work.example/", "https://webmail.work.example"}, "JBSWY3DPEHPK3PXP",
                    "Line one\nLine two",
                    {{"Employee no", "4471"}, {"Recovery code", "RC-99-XYZ", true},
                        {"VPN required", "true"}}},
                {"login", "Old forum", "", "ali", "forum-pass", {},
                    "otpauth://totp/Forum:ali?secret=GEZDGNBVGY3TQOJQ&digits=6"},
                {"note", "Safe combination", "Personal", "", "", {}, "", "Left 12\nRight 34"},
                {"card", "Travel card", "Personal"},
                {"identity", "Me", "", "", "", {}, "", "",
                    {{"Title", "Dr"}, {"Passport number", "U1234567"}}},
                {"note", "Build server key", "", "", "", {}, "", "",
                    {{"Private key",
                         "-----BEGIN OPENSSH PRIVATE KEY-----\nAAAA\n-----END OPENSSH PRIVATE KEY-----",
                         true},
                        {"Public key", "ssh-ed25519 AAAAC3Nza example"},
                        {"Key fingerprint", "SHA256:abcdef"}}},
            }},
    };
    return cases;
}

class PasswordImport : public ::testing::Test {
protected:
    ScopedLanguage language{QStringLiteral("en")};
};

TEST_F(PasswordImport, EachFixtureGivesItsItemsWhetherDetectedOrReadDirectly)
{
    for (const FixtureCase& c : fixtureCases()) {
        const QByteArray bytes = fixture(c.file);
        for (const ImportResult& result : {readImportFile(bytes), c.reader(bytes)}) {
            ASSERT_TRUE(result.ok()) << c.file << " " << importErrorCode(result.error).toStdString();
            EXPECT_EQ(result.format, c.format) << c.file;
            QStringList folders;
            for (const Folder& folder : result.folders)
                folders.append(folder.name);
            QStringList expectedFolders;
            for (const char* name : c.folders)
                expectedFolders.append(QString::fromUtf8(name));
            EXPECT_EQ(folders, expectedFolders) << c.file;
            expectItems(result, c.items, c.file);
        }
    }
}

TEST_F(PasswordImport, ItemsAreNewRecordsWithDistinctIds)
{
    const ImportResult result = readImportFile(fixture("bitwarden.json"));
    QSet<QString> ids;
    for (const VaultItem& item : result.items) {
        EXPECT_EQ(item.id.size(), 36);
        ids.insert(item.id);
        EXPECT_FALSE(item.createdAt.isEmpty());
    }
    EXPECT_EQ(ids.size(), result.items.size());
}

TEST_F(PasswordImport, SourceTimesBecomeTheItemsTimes)
{
    struct Case {
        const char* file;
        int item;
        const char* createdAt;
        const char* updatedAt;
        const char* passwordUpdatedAt;
    };
    const Case cases[] = {
        {"keepassxc.csv", 0, "2023-01-15T08:30:00.000Z", "2024-03-02T10:00:00.000Z",
            "2024-03-02T10:00:00.000Z"},
        {"firefox.csv", 0, "2023-11-14T22:13:20.000Z", "2024-01-11T19:06:40.000Z",
            "2024-01-11T19:06:40.000Z"},
        {"firefox.csv", 1, "2020-09-13T12:26:40.123Z", "2020-09-13T12:26:40.123Z",
            "2020-09-13T12:26:40.123Z"},
        {"bitwarden.json", 0, "2022-09-10T10:10:10.000Z", "2024-06-02T08:00:00.000Z",
            "2024-06-01T12:00:00.000Z"},
        // Never changed: the password is as old as the login.
        {"bitwarden.json", 1, "2021-01-01T00:00:00.000Z", "2021-01-01T00:00:00.000Z",
            "2021-01-01T00:00:00.000Z"},
    };
    for (const Case& c : cases) {
        const ImportResult result = readImportFile(fixture(c.file));
        ASSERT_GT(result.items.size(), c.item) << c.file;
        const VaultItem& item = result.items.at(c.item);
        EXPECT_EQ(item.createdAt, QLatin1String(c.createdAt)) << c.file << " " << c.item;
        EXPECT_EQ(item.updatedAt, QLatin1String(c.updatedAt)) << c.file << " " << c.item;
        EXPECT_EQ(item.passwordUpdatedAt, QLatin1String(c.passwordUpdatedAt)) << c.file << " " << c.item;
    }
}

TEST_F(PasswordImport, BitwardenFavouriteHistoryCardAndIdentity)
{
    const ImportResult result = readBitwardenJson(fixture("bitwarden.json"));
    ASSERT_EQ(result.items.size(), 6);

    const VaultItem& login = result.items.at(0);
    EXPECT_TRUE(login.favorite);
    EXPECT_FALSE(result.items.at(1).favorite);
    // Oldest first, as the vault keeps them.
    ASSERT_EQ(login.passwordHistory.size(), 2);
    EXPECT_EQ(login.passwordHistory.at(0).password, QStringLiteral("first-old"));
    EXPECT_EQ(login.passwordHistory.at(0).date, QStringLiteral("2023-02-01T09:00:00.000Z"));
    EXPECT_EQ(login.passwordHistory.at(1).password, QStringLiteral("second-old"));

    const VaultItem& card = result.items.at(3);
    EXPECT_EQ(card.cardholder, QStringLiteral("Ayse Kaya"));
    EXPECT_EQ(card.number, QStringLiteral("4111 1111 1111 1111"));
    EXPECT_EQ(card.brand, QStringLiteral("Visa"));
    EXPECT_EQ(card.expMonth, QStringLiteral("07"));
    EXPECT_EQ(card.expYear, QStringLiteral("2028"));
    EXPECT_EQ(card.cvv, QStringLiteral("123"));

    const VaultItem& identity = result.items.at(4);
    EXPECT_EQ(identity.firstName, QStringLiteral("Ayse"));
    EXPECT_EQ(identity.lastName, QStringLiteral("Kaya"));
    EXPECT_EQ(identity.nationalId, QStringLiteral("12345678901"));
    EXPECT_EQ(identity.address, QStringLiteral("Moda Cad. 12, Daire 3"));
    EXPECT_EQ(identity.city, QStringLiteral("Istanbul"));
    EXPECT_EQ(identity.postalCode, QStringLiteral("34710"));
    EXPECT_EQ(identity.country, QStringLiteral("TR"));
    EXPECT_EQ(identity.company, QStringLiteral("Example Ltd"));
    EXPECT_EQ(identity.email, QStringLiteral("ayse@example.com"));
    EXPECT_EQ(identity.phone, QStringLiteral("+90 555 000 00 00"));
}

TEST_F(PasswordImport, BitwardenHistoryKeepsTheLastTen)
{
    QByteArray history;
    for (int i = 0; i < 14; ++i) {
        history += (i ? "," : "") + QByteArray(R"({"lastUsedDate":"2020-01-)") + QByteArray::number(10 + i)
            + R"(T00:00:00.000Z","password":"old)" + QByteArray::number(i) + "\"}";
    }
    const ImportResult result = readImportFile(
        R"({"items":[{"type":1,"name":"x","login":{"username":"u"},"passwordHistory":[)" + history + "]}]}");
    ASSERT_EQ(result.items.size(), 1);
    const auto& kept = result.items.first().passwordHistory;
    ASSERT_EQ(kept.size(), 10);
    EXPECT_EQ(kept.first().password, QStringLiteral("old4"));
    EXPECT_EQ(kept.last().password, QStringLiteral("old13"));
}

TEST_F(PasswordImport, CardDetailsAreTidiedToTheVaultsForm)
{
    struct Case {
        const char* card;
        const char* number;
        const char* brand;
        const char* month;
        const char* year;
    };
    const Case cases[] = {
        {R"({"number":"5500-0000-0000-0004","brand":"","expMonth":"12","expYear":"29"})",
            "5500 0000 0000 0004", "Mastercard", "12", "2029"},
        {R"({"number":"371449635398431","brand":"Amex","expMonth":"03","expYear":"2031"})",
            "3714 4963 5398 431", "Amex", "03", "2031"},
        {R"({"number":"6200000000000005","brand":"UnionPay","expMonth":null,"expYear":null})",
            "6200 0000 0000 0005", "Diğer", "", ""},
        {R"({"number":"not a number","brand":"visa"})", "not a number", "Visa", "", ""},
    };
    for (const Case& c : cases) {
        const ImportResult result
            = readImportFile(QByteArray(R"({"items":[{"type":3,"name":"c","card":)") + c.card + "}]}");
        ASSERT_EQ(result.items.size(), 1) << c.card;
        const VaultItem& card = result.items.first();
        EXPECT_EQ(card.number, QString::fromUtf8(c.number)) << c.card;
        EXPECT_EQ(card.brand, QString::fromUtf8(c.brand)) << c.card;
        EXPECT_EQ(card.expMonth, QLatin1String(c.month)) << c.card;
        EXPECT_EQ(card.expYear, QLatin1String(c.year)) << c.card;
    }
}

TEST_F(PasswordImport, FormatIsToldByHeaderNotByOrderOrCase)
{
    struct Case {
        QByteArray header;
        ImportFormat format;
    };
    const Case cases[] = {
        {"URL,Username,Password,httpRealm,formActionOrigin,guid,timeCreated,timeLastUsed,timePasswordChanged",
            ImportFormat::Firefox},
        {"url,username,password,name", ImportFormat::Chromium},
        {"Name,URL,Username,Password,Note", ImportFormat::Chromium},
        {"Title,Group,Password", ImportFormat::KeePassXc},
        {"\"Account\",\"Login Name\",\"Password\",\"Web Site\",\"Comments\"", ImportFormat::KeePass},
        // No format's own columns: the one that knows most of them.
        {"Title,Username,Password,URL,Notes", ImportFormat::KeePassXc},
        {"account,comments", ImportFormat::KeePass},
    };
    for (const Case& c : cases) {
        const ImportResult result = readImportFile(c.header + "\nx,y,z,w\n");
        EXPECT_TRUE(result.ok()) << c.header.constData();
        EXPECT_EQ(result.format, c.format) << c.header.constData();
    }
}

TEST_F(PasswordImport, UnknownColumnsAndStrayValuesBecomeCustomFields)
{
    const ImportResult result = readChromiumCsv("name,url,username,password,Security answer,url\n"
                                                "Site,https://a.example,u,p,Blue,https://b.example,stray\n"
                                                "Other,https://c.example,u,p,,\n");
    ASSERT_TRUE(result.ok());
    expectItems(result,
        {
            {"login", "Site", "", "u", "p", {"https://a.example"}, "", "",
                {{"Security answer", "Blue"}, {"url", "https://b.example"}, {"", "stray"}}},
            // Empty values add no empty fields.
            {"login", "Other", "", "u", "p", {"https://c.example"}},
        },
        "inline");
}

TEST_F(PasswordImport, OneTimeCodeKeysAmongExtraValuesBecomeTheTotp)
{
    struct Case {
        QByteArray csv;
        const char* totp;
        qsizetype fields;
    };
    const Case cases[] = {
        {"name,url,username,password,TOTP\nx,https://a.example,u,p,JBSWY3DPEHPK3PXP\n", "JBSWY3DPEHPK3PXP",
            0},
        {"name,url,username,password,extra\nx,https://a.example,u,p,otpauth://totp/"
         "X?secret=JBSWY3DPEHPK3PXP\n",
            "otpauth://totp/X?secret=JBSWY3DPEHPK3PXP", 0},
        // A bare secret under another label is just a value; so is a key
        // that gives no code.
        {"name,url,username,password,extra\nx,https://a.example,u,p,JBSWY3DPEHPK3PXP\n", "", 1},
        {"name,url,username,password,otp\nx,https://a.example,u,p,not base32!\n", "", 1},
    };
    for (const Case& c : cases) {
        const ImportResult result = readImportFile(c.csv);
        ASSERT_EQ(result.items.size(), 1) << c.csv.constData();
        EXPECT_EQ(result.items.first().totp, QLatin1String(c.totp)) << c.csv.constData();
        EXPECT_EQ(result.items.first().fields.size(), c.fields) << c.csv.constData();
    }
}

TEST_F(PasswordImport, KeePassXcKeepsGroupsWhenTheyDoNotShareOneRoot)
{
    const ImportResult result = readKeePassXcCsv("Group,Title,Username\n"
                                                 "Home/Bills,a,u\n"
                                                 "Office,b,u\n");
    ASSERT_TRUE(result.ok());
    expectItems(result, {{"login", "a", "Home/Bills", "u"}, {"login", "b", "Office", "u"}}, "inline");

    // Everything in the root group alone: the file brings no groups.
    const ImportResult flat = readKeePassXcCsv("Group,Title,Username\nRoot,a,u\nRoot,b,u\n");
    EXPECT_TRUE(flat.folders.isEmpty());
}

TEST_F(PasswordImport, MalformedFilesGiveTheirErrorAndNoItems)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        ImportError error;
        int line = 0;
    };
    const Case cases[] = {
        {"empty", "", ImportError::EmptyFile},
        {"only a byte-order mark and blank lines", "\xEF\xBB\xBF \r\n\n", ImportError::EmptyFile},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ImportError::UnknownFormat},
        {"not UTF-8", "name,url,username,password\nx,https://a.example,u,p\xe4ss\n",
            ImportError::UnknownFormat},
        {"JSON array", "[1, 2, 3]", ImportError::UnknownFormat},
        {"JSON of another kind", R"({"version":1,"kdf":{"m":65536}})", ImportError::UnknownFormat},
        {"CSV without known columns", "colour,size\nred,big\n", ImportError::NoKnownColumns},
        {"plain text", "just some notes\nabout nothing\n", ImportError::NoKnownColumns},
        {"encrypted Bitwarden",
            R"({"encrypted": true, "passwordProtected": true, "salt": "x", "data": "2.AAA"})",
            ImportError::EncryptedExport},
        {"account-encrypted Bitwarden",
            R"({"encrypted": true, "encKeyValidation_DO_NOT_EDIT": "2.x", "items": []})",
            ImportError::EncryptedExport},
        {"JSON cut short", "{\n\"encrypted\": false,\n\"items\": [\n{\"type\": 1,", ImportError::BrokenFile,
            4},
        {"CSV with an open quote", "name,url,username,password\n\"x,https://a.example,u,p\n",
            ImportError::BrokenFile, 2},
        {"CSV with a stray quote", "name,url,username,password\nx,https://a\"b,u,p\n",
            ImportError::BrokenFile, 2},
        {"header only", "name,url,username,password,note\n", ImportError::NoEntries},
        {"blank rows only", "name,url,username,password\n,,,\n\" \",,,\n", ImportError::NoEntries},
        {"Bitwarden without items",
            R"({"encrypted": false, "folders": [{"id":"f","name":"A"}], "items": []})",
            ImportError::NoEntries},
    };
    for (const Case& c : cases) {
        const ImportResult result = readImportFile(c.bytes);
        EXPECT_EQ(result.error, c.error) << c.name;
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_TRUE(result.items.isEmpty()) << c.name;
        EXPECT_TRUE(result.folders.isEmpty()) << c.name;
        EXPECT_EQ(result.errorLine, c.line) << c.name;
    }
}

TEST_F(PasswordImport, EachReaderRefusesAFileOfAnotherShape)
{
    const QByteArray csv = fixture("chromium.csv");
    EXPECT_EQ(readBitwardenJson(csv).error, ImportError::UnknownFormat);
    EXPECT_EQ(readKeePassCsv(csv).error, ImportError::UnknownFormat);
    EXPECT_EQ(readKeePassXcCsv(fixture("bitwarden.json")).error, ImportError::NoKnownColumns);
    EXPECT_EQ(readFirefoxCsv("Account,Comments\na,b\n").error, ImportError::NoKnownColumns);
}

TEST_F(PasswordImport, EveryErrorHasAMessageInBothLanguages)
{
    const ImportError errors[]
        = {ImportError::EmptyFile, ImportError::UnknownFormat, ImportError::NoKnownColumns,
            ImportError::EncryptedExport, ImportError::BrokenFile, ImportError::NoEntries};
    QSet<QString> codes;
    for (const ImportError error : errors) {
        ImportResult result;
        result.error = error;
        const QString code = importErrorCode(error);
        codes.insert(code);
        for (const char* language : {"en", "tr"}) {
            ScopedLanguage scope{QLatin1String(language)};
            const QString message = importErrorMessage(result);
            EXPECT_FALSE(message.isEmpty()) << code.toStdString();
            EXPECT_FALSE(message.startsWith(QLatin1String("import.")))
                << code.toStdString() << " " << language;
        }
    }
    EXPECT_EQ(codes.size(), 6); // distinct codes

    ImportResult broken;
    broken.error = ImportError::BrokenFile;
    broken.errorLine = 7;
    EXPECT_EQ(importErrorMessage(broken), QStringLiteral("The file is damaged or incomplete near line 7"));
    broken.error = ImportError::EncryptedExport;
    EXPECT_TRUE(importErrorMessage(broken).contains(QLatin1String("unencrypted")));
}

TEST_F(PasswordImport, FieldLabelsFollowTheInterfaceLanguage)
{
    ScopedLanguage turkish{QStringLiteral("tr")};
    const ImportResult result = readBitwardenJson(fixture("bitwarden.json"));
    ASSERT_EQ(result.items.size(), 6);
    EXPECT_EQ(result.items.at(4).fields.at(1).label, QStringLiteral("Pasaport numarası"));
}

} // namespace
