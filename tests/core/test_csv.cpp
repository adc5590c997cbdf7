/*
 * Checks the quoted-field line splitter in its QString and QByteArray forms against one table of
 * lines and expected fields. Further tests cover its starting state, separators longer than one
 * character, a custom quote character and non-ASCII text.
 */
#include "core/Csv.h"

#include <gtest/gtest.h>

using namespace kelmo;

namespace {

struct CsvCase {
    const char *line;
    std::vector<const char *> fields;
};

// The rows show the quoting rules. An empty line is one empty field, and a trailing separator adds
// an empty field. Doubled quotes inside quotes give one quote, and an unclosed quote runs to the
// end of the line. A quote may open or close in the middle of a field, and spaces around fields
// are kept.
const CsvCase kCases[] = {
    {"", {""}},
    {"a,,b", {"a", "", "b"}},
    {",,", {"", "", ""}},
    {"a,", {"a", ""}},
    {R"(1,"x, y","",7)", {"1", "x, y", "", "7"}},
    {R"("say ""hi""")", {R"(say "hi")"}},
    {R"(a,"b,c)", {"a", "b,c"}},
    {R"(ab"c,d"e,f)", {"abc,de", "f"}},
    {R"(  a , b )", {"  a ", " b "}},
    {R"(3,"short","long<br>text",640,480)", {"3", "short", "long<br>text", "640", "480"}},
};

// Make turns a narrow literal into the splitter's own string type, so the same table checks both
// widths.
template <typename Splitter, typename Make> void checkAll(Make make)
{
    Splitter csv;
    for (const CsvCase &c : kCases) {
        csv.setSeparator(make(","));
        csv.setSourceString(make(c.line));
        ASSERT_EQ(csv.fieldCount(), qsizetype(c.fields.size())) << c.line;
        for (size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(csv.fieldList().at(i), make(c.fields[i])) << c.line << " field " << i;
    }
}

}

TEST(Csv, SplitsLinesOfBothWidths)
{
    checkAll<CsvLine>([](const char *s) { return QString::fromUtf8(s); });
    checkAll<ByteCsvLine>([](const char *s) { return QByteArray(s); });
}

TEST(Csv, StartsWithThreeFieldsAndClearsOnAssign)
{
    CsvLine csv;
    // Before any source is set, the splitter already holds three fields.
    EXPECT_EQ(csv.fieldCount(), 3);
    csv.setSourceString(QStringLiteral("x"));
    EXPECT_EQ(csv.fieldList(), QList<QString>{QStringLiteral("x")});
    // Asking for a field past the end gives an empty string, not an error.
    EXPECT_EQ(csv.field(4), QString());
}

TEST(Csv, SeparatorMustBeTheWholeSeparatorText)
{
    CsvLine csv;
    csv.setSeparator(QStringLiteral(";;"));
    csv.setSourceString(QStringLiteral("a;;b"));
    EXPECT_EQ(csv.fieldCount(), 1);
    csv.setSeparator(QStringLiteral(";"));
    csv.setQuoteChar(u'\'');
    csv.setSourceString(QStringLiteral("'a;b';\"c"));
    EXPECT_EQ(csv.fieldList(), (QList<QString>{QStringLiteral("a;b"), QStringLiteral("\"c")}));
}

TEST(Csv, UnicodeTextSurvives)
{
    CsvLine csv;
    csv.setSourceString(QStringLiteral("0,\"Ærøskøbing — 東京\",,"));
    ASSERT_EQ(csv.fieldCount(), 4);
    EXPECT_EQ(csv.field(1), QStringLiteral("Ærøskøbing — 東京"));
}
