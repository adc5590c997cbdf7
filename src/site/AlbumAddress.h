#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The address the album will have on the web, from the project's "albumUrl": with it, each page's
// head names its own absolute address and what a shared link shows (OpenGraph and Twitter-card
// tags), and the album gets a sitemap.
namespace kelmo {

inline constexpr const char *kSitemapName = "sitemap.xml";

// Why the given album address cannot be used (naming it and the reason), or empty when it is
// blank or an absolute http(s) folder address. Outer white space does not count.
QString AlbumAddressRefusal(const QString &value);

// What a shared link to one page shows. Texts are encoded for a double-quoted attribute already;
// paths are URL-encoded and relative to the album folder.
struct SharedPage {
    QString path;
    QString title;
    QString description;
    // Empty when the page has no picture.
    QString imagePath;
    int imageWidth = 0;
    int imageHeight = 0;
};

class AlbumAddress {
public:
    // Nothing when the value is blank or refused.
    static std::optional<AlbumAddress> of(const QString &value);

    // The absolute address of a URL-encoded path relative to the album folder.
    QString absolute(const QString &path) const { return m_base + path; }
    // The canonical link, OpenGraph and Twitter-card lines for the page's head.
    QStringList headLines(const SharedPage &page) const;
    // The sitemap of the pages at these URL-encoded paths.
    QStringList sitemap(const QStringList &paths) const;

private:
    explicit AlbumAddress(const QString &base)
        : m_base(base)
    {
    }

    // Fully URL-encoded, ending in "/".
    QString m_base;
};

}
