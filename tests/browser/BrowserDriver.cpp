/*
 * Finds Chromium and python3 on PATH, runs the driver script with the Chromium path as its
 * argument, writes every job to its stdin as one compact JSON array and parses its stdout as the
 * answer. Missing tools or the driver's exit code 77 become a skip reason rather than a failure;
 * any other nonzero exit fails the calling test through EXPECT.
 */
#include "BrowserDriver.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The drivers' exit code when the browser does not start at all.
constexpr int kNoBrowser = 77;

QString findChromium()
{
    // "chromium" is tried before "chromium-browser".
    for (const char *name : {"chromium", "chromium-browser"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

}

DriverAnswer runBrowserDriver(const char *script, const QJsonArray &jobs)
{
    const QString chromium = findChromium();
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (chromium.isEmpty() || python.isEmpty())
        return {{}, QStringLiteral("no chromium or python3 on PATH")};
    QProcess process;
    process.start(python, {QString::fromUtf8(script), chromium});
    process.write(QJsonDocument(jobs).toJson(QJsonDocument::Compact));
    // Closing stdin tells the driver that there are no more jobs.
    process.closeWriteChannel();
    // Waits at most 600000 ms, ten minutes, for all jobs.
    EXPECT_TRUE(process.waitForFinished(600000));
    const QByteArray errors = process.readAllStandardError();
    if (process.exitCode() == kNoBrowser)
        return {{}, QStringLiteral("chromium cannot start: ") + QString::fromUtf8(errors)};
    EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();
    // Output that is not a JSON array gives an empty array, which the callers' size checks catch.
    return {QJsonDocument::fromJson(process.readAllStandardOutput()).array(), {}};
}
