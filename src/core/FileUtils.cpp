#include "core/FileUtils.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

void makeWritable(const QString &path)
{
    QFile file(path);
    if (file.exists() && !(file.permissions() & QFileDevice::WriteOwner))
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

std::uint32_t shiftChannels(std::uint32_t color, int delta)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int channel = std::clamp(int((color >> shift) & 0xFF) + delta, 0, 255);
        out |= std::uint32_t(channel) << shift;
    }
    return out;
}

// Five significant digits, as the size texts have always shown them.
double roundToFiveDigits(double value)
{
    if (value <= 0)
        return value;
    const int digits = int(std::floor(std::log10(value))) + 1;
    const double scale = std::pow(10.0, 5 - digits);
    return std::round(value * scale) / scale;
}

}

qint64 FileSizeOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return -1;
    return info.size();
}

QString FileSizeText(qint64 size, const QLocale &locale)
{
    struct Unit {
        qint64 below;
        double divisor;
        int decimals;
        const char *suffix;
    };
    static constexpr Unit units[] = {
        {10000, 1, 0, " bytes"},
        {1000000, 1024.0, 1, " Kb"},
        {1000000000, 1048576.0, 2, " Mb"},
        {0, 1073741824.0, 3, " Gb"},
    };
    for (const Unit &unit : units) {
        if (unit.below != 0 && size >= unit.below)
            continue;
        if (unit.decimals == 0)
            return locale.toString(size) + QLatin1String(unit.suffix);
        return locale.toString(roundToFiveDigits(double(size) / unit.divisor), 'f', unit.decimals)
            + QLatin1String(unit.suffix);
    }
    return {};
}

QString FileSizeTextOf(const QString &path, const QLocale &locale)
{
    return FileSizeText(FileSizeOf(path), locale);
}

bool IsFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool CopyFileOver(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Streamed rather than read whole: originals can be large.
    makeWritable(target);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return false;
    }
    return out.commit();
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    makeWritable(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool OpenWithDefaultProgram(const QString &path)
{
#if defined(Q_OS_WIN)
    return QProcess::startDetached(QStringLiteral("explorer.exe"), {QDir::toNativeSeparators(path)});
#elif defined(Q_OS_MACOS)
    return QProcess::startDetached(QStringLiteral("open"), {path});
#else
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
#endif
}

std::uint32_t DarkenColor(std::uint32_t color, int amount)
{
    return shiftChannels(color, -amount);
}

std::uint32_t LightenColor(std::uint32_t color, int amount)
{
    return shiftChannels(color, amount);
}

}
