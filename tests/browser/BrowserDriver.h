// Runs one of this folder's Chromium drivers (a Python script reading JSON jobs on stdin) and gives
// its JSON answer, or why no browser could start.
#pragma once

#include <QJsonArray>
#include <QString>

// A screen the pages are shown on; a touch screen is a phone's.
struct Screen {
    const char *name;
    int width, height;
    bool touch;
};

struct DriverAnswer {
    QJsonArray results;
    // Set where the machine has no Chromium or Python, or the browser cannot start: the test skips.
    QString skipped;
};

DriverAnswer runBrowserDriver(const char *script, const QJsonArray &jobs);
