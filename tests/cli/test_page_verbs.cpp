/*
 * Runs the command-line program on a project of three pictures and checks what create-css,
 * create-html and create-pages leave in the album folder, then the exit codes of a missing project
 * and of a missing argument.
 */
#include "core/ProjectFile.h"

#include "CliFixture.h"
#include "SiteFixture.h"

#include <QDir>
#include <QFileInfo>

using namespace kelmo;

class PageVerbsTest : public CliFixture {
protected:
    // Ends in a slash, so file names are appended to it directly.
    QString album() const { return path(QStringLiteral("album/")); }
    // Lists only plain files, sorted by name, so folders made by later verbs never show and the
    // expected list must be given in name order.
    QStringList albumFiles() const { return QDir(album()).entryList({QStringLiteral("*")}, QDir::Files, QDir::Name); }
};

TEST_F(PageVerbsTest, CommandLineVerbs)
{
    SiteFixture site(0, album());
    site.placeOnDisk({"pic0.jpg", "pic1.jpg", "pic2.jpg"}, path(QStringLiteral("originals/")));
    const QString project = album() + QStringLiteral("project.dps");
    ASSERT_TRUE(WriteProject(site.project, project).ok());

    CliRun css = cli({QStringLiteral("create-css"), project});
    EXPECT_EQ(css.exitCode, 0) << css.err.toStdString();
    EXPECT_EQ(albumFiles(), QStringList({"maincss.css", "project.dps"}));

    CliRun html = cli({QStringLiteral("create-html"), project});
    EXPECT_EQ(html.exitCode, 0) << html.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(album() + QStringLiteral("index.html")));
    EXPECT_TRUE(QFileInfo::exists(album() + QStringLiteral("images/foto2.html")));

    const QByteArray before = readBytes(album() + QStringLiteral("index.html"));
    CliRun pages = cli({QStringLiteral("create-pages"), project});
    EXPECT_EQ(pages.exitCode, 0) << pages.err.toStdString();
    // create-pages must leave the index.html written by create-html byte for byte.
    EXPECT_EQ(readBytes(album() + QStringLiteral("index.html")), before);
    EXPECT_TRUE(QFileInfo::exists(album() + QStringLiteral("next.gif")));

    // A project that cannot be opened gives exit code 1, while a verb given no project at all
    // gives 2.
    EXPECT_EQ(cli({QStringLiteral("create-pages"), path(QStringLiteral("missing.dps"))}).exitCode, 1);
    EXPECT_EQ(cli({QStringLiteral("create-css")}).exitCode, 2);
}
