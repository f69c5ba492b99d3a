#include "embedded_fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace lonta::shell {

QStringList embeddedFontFamilies()
{
    return {QStringLiteral("Inter"), QStringLiteral("Manrope"), QStringLiteral("Montserrat"),
        QStringLiteral("DM Sans"), QStringLiteral("Plus Jakarta Sans")};
}

QStringList registerEmbeddedFonts()
{
    QStringList families;
    const QDir dir(QString::fromLatin1(kFontResourceDir));
    const QStringList files = dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        qWarning("No embedded fonts found in %s", kFontResourceDir);
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        if (id < 0) {
            qWarning("Could not load the embedded font %s", qPrintable(file));
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families.append(family);
        }
    }
    return families;
}

} // namespace lonta::shell
