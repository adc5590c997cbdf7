/*
 * Keeps an INI file as its own lines, so a store rewrites it unchanged except for the values
 * written. The constructor decodes the bytes with DecodeTextFile, and parse splits them into
 * blocks: a leading block without header, then one per section header. Each line keeps its raw
 * text and its folded key, and each block indexes the first line of every key. Reads go through
 * findKey, writes through writeString, and every change passes changed, which stores at once
 * unless batch mode leaves that to an explicit store. Names compare without case, by ASCII alone
 * in the Ansi flavor.
 */
#include "core/IniFile.h"

#include "core/FileUtils.h"
#include "core/TextUtils.h"

#include <QFile>
#include <QStringDecoder>

namespace kelmo {

namespace {

// Only a to z change; other letters such as "é" stay as they are, unlike toUpper in the Unicode
// flavor.
QString asciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return out;
}

QString decodeUtf16(const QByteArray &bytes, qsizetype from, bool bigEndian)
{
    const qsizetype count = (bytes.size() - from) / 2; // an odd last byte is dropped
    QString out(count, Qt::Uninitialized);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData()) + from;
    for (qsizetype i = 0; i < count; ++i) {
        const uchar a = data[2 * i], b = data[2 * i + 1];
        // Big endian takes the first byte as high: 0x00 0x41 gives 'A'; little endian needs 0x41
        // 0x00.
        out[i] = QChar(bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
    }
    return out;
}

QString valueOf(const QString &lineText)
{
    const qsizetype eq = lineText.indexOf(u'=');
    // Text after the first '=' only, trimmed: "name = a=b" gives "a=b"; a line without '=' gives
    // an empty value.
    return eq < 0 ? QString() : TrimText(lineText.mid(eq + 1));
}

QString storedKeyOf(const QString &lineText)
{
    // Called only for lines with a key, so '=' is present; the key keeps the spelling the file
    // stored.
    return TrimText(lineText.left(lineText.indexOf(u'=')));
}

// A value is one line of the file; a line break inside it would split it into stray lines or
// even new keys and sections.
QString singleLine(const QString &value)
{
    if (!value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    QString out = value;
    // CR LF is replaced first so the pair becomes one space, not two.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

}

QString DecodeTextFile(const QByteArray &bytes)
{
    // A byte-order mark decides: FF FE is little-endian UTF-16, FE FF big-endian, EF BB BF UTF-8
    // without its mark. Otherwise the bytes are UTF-8 when they decode without error, else
    // Latin-1, which maps every byte.
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(bytes, 2, false);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(bytes, 2, true);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

void LineIniFile::Block::index(qsizetype from)
{
    // from lets a writer index only the line it appended; a key already indexed keeps its earlier
    // line, so the first occurrence wins.
    for (qsizetype i = from; i < qsizetype(lines.size()); ++i) {
        if (!lines[i].foldedKey.isEmpty() && !firstKeyLine.contains(lines[i].foldedKey))
            firstKeyLine.insert(lines[i].foldedKey, i);
    }
}

LineIniFile::LineIniFile(const QString &path, Flavor flavor)
    : m_path(path)
    , m_flavor(flavor)
{
    QFile file(path);
    // A missing or unreadable file parses as empty text, leaving only the headerless block, so
    // reads give defaults and the first write adds the section.
    parse(file.open(QIODevice::ReadOnly) ? DecodeTextFile(file.readAll()) : QString());
}

LineIniFile::~LineIniFile()
{
    // A batch writer stores on purpose and has heard of a failure; plain writers get one retry.
    if (m_dirty && !m_batch)
        (void)store();
}

QString LineIniFile::fold(const QString &name) const
{
    return m_flavor == Flavor::Unicode ? name.toUpper() : asciiUpper(name);
}

LineIniFile::Line LineIniFile::makeLine(const QString &text) const
{
    const qsizetype eq = text.indexOf(u'=');
    // Only a line with '=' gets a key; comments and blank lines keep an empty foldedKey and pass
    // through as text.
    return {text, eq < 0 ? QString() : fold(TrimText(text.left(eq)))};
}

void LineIniFile::parse(const QString &text)
{
    m_blocks.clear();
    // Lines before the first header go to this block, which has no header, so encoded writes them
    // back first and bare.
    m_blocks.emplace_back();
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        const QString lineText = text.mid(start, end - start);
        const QString trimmed = TrimText(lineText);
        // Example: "  [Window PU] ;x" gives the name "WINDOW PU", while the raw text, leading
        // spaces included, is kept for writing back; without ']' the rest of the line is the name.
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            Block block;
            block.headerText = lineText;
            block.hasHeader = true;
            block.foldedName = fold(TrimText(trimmed.mid(1, close < 0 ? -1 : close - 1)));
            m_blocks.push_back(std::move(block));
        } else {
            m_blocks.back().lines.push_back(makeLine(lineText));
        }
        // CR, LF or CR LF each end one line: "a\r\n\r\nb" gives "a", "" and "b".
        start = end;
        if (start < size && text.at(start) == u'\r')
            ++start;
        if (start < size && text.at(start) == u'\n')
            ++start;
    }
    for (Block &block : m_blocks)
        block.index(0);
}

const LineIniFile::Line *LineIniFile::findKey(const QString &section, const QString &key) const
{
    const QString foldedSection = fold(TrimText(section));
    const QString foldedKey = fold(key);
    if (foldedKey.isEmpty())
        return nullptr;
    // A section repeated in the file is searched block by block in file order; the first block
    // holding the key answers.
    for (const Block &block : m_blocks) {
        if (!block.hasHeader || block.foldedName != foldedSection)
            continue;
        const auto found = block.firstKeyLine.constFind(foldedKey);
        if (found != block.firstKeyLine.constEnd())
            return &block.lines[*found];
    }
    return nullptr;
}

LineIniFile::Block *LineIniFile::firstBlock(const QString &foldedSection)
{
    for (Block &block : m_blocks) {
        if (block.hasHeader && block.foldedName == foldedSection)
            return &block;
    }
    return nullptr;
}

QString LineIniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Line *line = findKey(section, key);
    if (!line)
        return defaultValue;
    QString value = valueOf(line->text);
    // One quote is stripped at each end independently, so "\"abc" gives abc.
    if (m_flavor == Flavor::Ansi) {
        if (value.startsWith(u'"'))
            value.remove(0, 1);
        if (value.endsWith(u'"'))
            value.chop(1);
    }
    return value;
}

int LineIniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const Line *line = findKey(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    // Base 10 on the trimmed value; "12abc", an empty value or one beyond int's range gives the
    // default.
    const int value = valueOf(line->text).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool LineIniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const Line *line = findKey(section, key);
    if (!line)
        return defaultValue;
    const QString value = valueOf(line->text);
    // Only exactly "1" or "0" count; "true" or "yes" gives the default.
    if (value == u"1")
        return true;
    if (value == u"0")
        return false;
    return defaultValue;
}

bool LineIniFile::hasKey(const QString &section, const QString &key) const
{
    return findKey(section, key) != nullptr;
}

bool LineIniFile::hasSection(const QString &section) const
{
    const QString foldedSection = fold(TrimText(section));
    for (const Block &block : m_blocks) {
        if (block.hasHeader && block.foldedName == foldedSection)
            return true;
    }
    return false;
}

QStringList LineIniFile::sectionKeys(const QString &section) const
{
    const QString foldedSection = fold(TrimText(section));
    QStringList keys;
    // Keys from every block of that name, in file order and as spelled there, duplicates included.
    for (const Block &block : m_blocks) {
        if (!block.hasHeader || block.foldedName != foldedSection)
            continue;
        for (const Line &line : block.lines) {
            if (!line.foldedKey.isEmpty())
                keys.append(storedKeyOf(line.text));
        }
    }
    return keys;
}

void LineIniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString cleanValue = singleLine(value);
    const QString foldedKey = fold(key);
    // Writes go to the first block of the section; an existing line keeps its key's spelling and
    // everything after its '=' is replaced.
    if (Block *block = firstBlock(fold(TrimText(section)))) {
        const auto found = foldedKey.isEmpty() ? block->firstKeyLine.constEnd() : block->firstKeyLine.constFind(foldedKey);
        if (found != block->firstKeyLine.constEnd()) {
            Line &line = block->lines[*found];
            line.text = storedKeyOf(line.text) + u'=' + cleanValue;
        } else {
            // A new key goes at the end of the block, after any trailing blank or comment lines,
            // and only that line is indexed.
            block->lines.push_back(makeLine(key + u'=' + cleanValue));
            block->index(qsizetype(block->lines.size()) - 1);
        }
    } else {
        Block fresh;
        // A new section is appended after all blocks, its header written as "[name]" with the
        // section trimmed.
        fresh.headerText = u'[' + TrimText(section) + u']';
        fresh.hasHeader = true;
        fresh.foldedName = fold(TrimText(section));
        fresh.lines.push_back(makeLine(key + u'=' + cleanValue));
        fresh.index(0);
        m_blocks.push_back(std::move(fresh));
    }
    changed();
}

void LineIniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void LineIniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void LineIniFile::eraseSection(const QString &section)
{
    const QString foldedSection = fold(TrimText(section));
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
        if (it->hasHeader && it->foldedName == foldedSection) {
            // Only the first block of that name goes; later blocks of a repeated section stay, and
            // changed runs even when nothing matched.
            m_blocks.erase(it);
            break;
        }
    }
    changed();
}

void LineIniFile::clear()
{
    m_blocks.clear();
    // The same state as parsing empty text: one headerless, empty block.
    m_blocks.emplace_back();
    changed();
}

void LineIniFile::changed()
{
    m_dirty = true;
    // A plain writer's failure is seen by its next store.
    if (!m_batch)
        (void)store();
}

QByteArray LineIniFile::encoded() const
{
    QString text;
    for (const Block &block : m_blocks) {
        // Every line ends in CR LF, whatever endings the file had when read.
        if (block.hasHeader)
            text += block.headerText + QLatin1String("\r\n");
        for (const Line &line : block.lines)
            text += line.text + QLatin1String("\r\n");
    }
    // The Ansi flavor writes UTF-8 without a mark, so a file read as Latin-1 comes back in UTF-8;
    // DecodeTextFile reads it as UTF-8 next time.
    if (m_flavor == Flavor::Ansi)
        return text.toUtf8();
    // FF FE, then each UTF-16 unit low byte first, the form decodeUtf16 reads in its little-endian
    // branch.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.reserve(2 + text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

FileResult LineIniFile::store()
{
    FileResult written = WriteFileAtomically(m_path, encoded());
    // On failure m_dirty stays set, so the next change or a plain writer's destructor tries again.
    if (written.ok())
        m_dirty = false;
    return written;
}

}
