#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <type_traits>

// Splits one line of comma-separated values into fields. Quotes may open and close anywhere in a
// field and protect separators; a doubled quote inside quotes is one quote; an unterminated quote
// runs to the end of the line. Every line, even the empty one, yields at least one field. The
// splitter never writes CSV: callers compose their lines themselves.
namespace kelmo {

template <typename Text> class CsvSplitter {
public:
    using Char = std::remove_cvref_t<decltype(Text().at(0))>;

    CsvSplitter() { setSourceString(Text("one,two,three")); }

    // A character is a separator only when it equals the whole separator text.
    void setSeparator(const Text &separator) { m_separator = separator; }
    const Text &separator() const { return m_separator; }
    void setQuoteChar(Char quote) { m_quote = quote; }

    void setSourceString(const Text &line)
    {
        m_fields.clear();
        const bool hasSeparator = m_separator.size() == 1;
        bool inQuotes = false;
        Text field;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const Char c = line.at(i);
            if (c == m_quote) {
                if (inQuotes && i + 1 < line.size() && line.at(i + 1) == m_quote) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = !inQuotes;
                }
            } else if (!inQuotes && hasSeparator && c == m_separator.at(0)) {
                m_fields.append(field);
                field.clear();
            } else {
                field += c;
            }
        }
        m_fields.append(field);
    }

    const QList<Text> &fieldList() const { return m_fields; }
    qsizetype fieldCount() const { return m_fields.size(); }
    // Empty for an index beyond the fields present.
    Text field(qsizetype index) const { return index >= 0 && index < m_fields.size() ? m_fields.at(index) : Text(); }

private:
    Text m_separator = Text(",");
    Char m_quote = Char('"');
    QList<Text> m_fields;
};

// 8-bit text (ByteCsvLine) and Unicode text (CsvLine).
using ByteCsvLine = CsvSplitter<QByteArray>;
using CsvLine = CsvSplitter<QString>;

}
