/*
 * Writes a minimal UTF-16 INI project file for the collector tests, holding the title, album
 * folder, index page, thumbnail prefix and first thumbnail. It stores once at the end, and a store
 * that fails fails the test.
 */
#pragma once

#include "core/IniFile.h"

#include <QFile>

#include <gtest/gtest.h>

// An album's project file as the collector reads it.
inline void writeProject(const QString &path, const QString &title, const QString &albumFolder, const QString &firstPicture,
                         const QString &indexPage = QStringLiteral("index.html"))
{
    // Starts from no file on disk before the INI object opens the path.
    QFile::remove(path);
    kelmo::Utf16IniFile ini(path);
    ini.setBatchMode(true);
    ini.writeString(QStringLiteral("MainPage"), QStringLiteral("Title"), title);
    ini.writeString(QStringLiteral("Options"), QStringLiteral("aMap"), albumFolder);
    // An empty indexPage leaves the "iname" key out of the file altogether.
    if (!indexPage.isEmpty())
        ini.writeString(QStringLiteral("Options"), QStringLiteral("iname"), indexPage);
    ini.writeString(QStringLiteral("Options"), QStringLiteral("pre"), QStringLiteral("tn_"));
    ini.writeString(QStringLiteral("Thumbs"), QStringLiteral("Thumb0"), firstPicture);
    ASSERT_TRUE(ini.store().ok());
}
