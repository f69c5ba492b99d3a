/*
 * Finds the first status line starting with the field, colon included, and divides its kB figure
 * by 1024: "VmRSS: 2048 kB" gives 2.
 */
#include "process_memory.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QList>

namespace lonta::bench {

double processMemoryMB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

} // namespace lonta::bench
