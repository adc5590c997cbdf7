/*
 * Fuzzes Utf16IniFile with arbitrary file contents: one key is read, another written, a section
 * erased, and the file stored. Reopening the file must give the same value for the key that was
 * read and the value that was written.
 */
#include "core/IniFile.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

// Parses the input as a file, reads and writes through it, and checks that what was stored reads
// back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The process id keeps parallel fuzzing processes from sharing one file, and static builds the
    // name once per process.
    static const QString file = QDir::tempPath() + QStringLiteral("/kelmo-fuzz-%1.ini").arg(::getpid());
    {
        // The inner scope closes the file before Utf16IniFile reads it.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    kelmo::Utf16IniFile ini(file);
    ini.setBatchMode(true);
    const QString before = ini.readString(QStringLiteral("Options"), QStringLiteral("aMap"), QStringLiteral("-"));
    ini.readInteger(QStringLiteral("Thumbs"), QStringLiteral("Count"), 0);
    ini.writeString(QStringLiteral("Thumbs"), QStringLiteral("Thumb0"), QStringLiteral("x"));
    ini.eraseSection(QStringLiteral("Descr"));
    // A store that fails leaves nothing to read back, so the input is accepted without a check.
    if (!ini.store().ok())
        return 0;
    kelmo::Utf16IniFile again(file);
    if (again.readString(QStringLiteral("Options"), QStringLiteral("aMap"), QStringLiteral("-")) != before ||
        again.readString(QStringLiteral("Thumbs"), QStringLiteral("Thumb0"), QString()) != QStringLiteral("x"))
        __builtin_trap();
    return 0;
}
