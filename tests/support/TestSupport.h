#pragma once

#include "core/AlbumProject.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <type_traits>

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

// A project whose album folder is made, with the thumbs/ and images/ folders in it; each of the
// originals is a picture whose web image is named as the original.
kelmo::AlbumProject makeProject(const QString &albumFolder, const QStringList &originals = {});

// Sets a choice row by its enum; a row that lists other entries does not compile.
template <typename Choice>
void setChoice(kelmo::StyleSettings &style, kelmo::ChoiceKey<std::type_identity_t<Choice>> key, Choice value)
{
    style.setInteger(key.key, int(value));
}

// One run of the built kelmo-cli with XDG_DATA_HOME set to the given folder and input on its
// standard input.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};
CliRun runCli(const QStringList &args, const QString &userDataFolder, const QByteArray &input = {});

// What a real tool (exiv2, unzip) writes to its standard output; one that fails fails the test.
QString ToolOutput(const QString &program, const QStringList &arguments);

// The child of parent with the object name; a missing one fails the test.
template <class T> T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// Prints QString values in failed assertions.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &texts, std::ostream *os)
{
    *os << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}
