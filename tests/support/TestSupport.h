#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// A fresh temporary folder per test, with XDG_DATA_HOME pointing into it so that nothing the
// program writes for the user leaves the test.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Absolute path inside the temporary folder.
    QString path(const QString &relative) const;
    QString userDataFolder() const { return path(QStringLiteral("xdg")); }

    QTemporaryDir dir;

private:
    QByteArray m_oldXdg;
};

QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
// UTF-16LE with BOM, as project files are written.
QByteArray utf16le(const QString &text);
QByteArray utf16be(const QString &text);

// One run of the built kelmo-cli with XDG_DATA_HOME set to the given folder.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};
CliRun runCli(const QStringList &args, const QString &userDataFolder);

// Prints QString values in failed assertions.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *os)
{
    *os << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}
