/*
 * Provides the Code tab: four plain text views for the stylesheet, the joined pages, the collector
 * page and the user's own first page, each coloured by a CodeHighlighter for HTML or CSS. The
 * highlighter paints the regex rules on each line and then the comment spans, carrying an unclosed
 * comment to the next line through the block state. Only the first page view is editable. It sits
 * with a save button and its path label, and saving writes the file back with the encoding and
 * line breaks it was read with.
 */
#include "ui/CodeViews.h"

#include "core/Prompts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelmo {

namespace {

enum class Role { Tag, Attribute, Value, Entity, Property, Colour, Comment };

// Copies the colour, weight and slant of the role's row; every Role has exactly one row, so the
// loop sets the format once.
QTextCharFormat formatOf(Role role)
{
    struct Look {
        Role role;
        QColor colour;
        bool bold;
        bool italic;
    };
    static const Look looks[] = {
        {Role::Tag, QColor(0x00, 0x00, 0x99), true, false},       {Role::Attribute, QColor(0x99, 0x33, 0x00), false, false},
        {Role::Value, QColor(0x00, 0x66, 0x99), false, false},    {Role::Entity, QColor(0x80, 0x00, 0x80), false, false},
        {Role::Property, QColor(0x99, 0x00, 0x33), false, false}, {Role::Colour, QColor(0x00, 0x80, 0x40), false, false},
        {Role::Comment, QColor(0x70, 0x70, 0x70), false, true},
    };
    QTextCharFormat format;
    for (const Look &look : looks) {
        if (look.role == role) {
            format.setForeground(look.colour);
            format.setFontWeight(look.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(look.italic);
        }
    }
    return format;
}

struct Rule {
    CodeHighlighter::Language language;
    QRegularExpression pattern;
    Role role;
};

// Later rows paint over earlier ones: a value inside a tag keeps its own colour.
const std::vector<Rule> &rules()
{
    using L = CodeHighlighter::Language;
    // The Tag rule matches an opening such as "<div", "</p" or "<!DOCTYPE" and the closing ">" or
    // "/>" separately, so the attributes between them keep their own colours. A CSS property needs
    // a colon and then text up to ";", "}" or the line end, so in "a:hover {" nothing is coloured,
    // because "{" comes first. The Colour rule also colours double-quoted strings.
    static const std::vector<Rule> table = {
        {L::Html, QRegularExpression(QStringLiteral("<[!?/]?[A-Za-z][^\\s>/]*|/?>")), Role::Tag},
        {L::Html, QRegularExpression(QStringLiteral("\\b[A-Za-z_:][-\\w:.]*(?=\\s*=)")), Role::Attribute},
        {L::Html, QRegularExpression(QStringLiteral("\"[^\"]*\"|'[^']*'")), Role::Value},
        {L::Html, QRegularExpression(QStringLiteral("&#?\\w+;")), Role::Entity},
        {L::Css, QRegularExpression(QStringLiteral("[-\\w]+(?=\\s*:[^{}]*(;|}|$))")), Role::Property},
        {L::Css, QRegularExpression(QStringLiteral("#[0-9A-Fa-f]{3,8}\\b|\"[^\"]*\"")), Role::Colour},
    };
    return table;
}

struct CommentMarks {
    QString open;
    QString close;
};

CommentMarks commentMarks(CodeHighlighter::Language language)
{
    return language == CodeHighlighter::Language::Html ? CommentMarks{QStringLiteral("<!--"), QStringLiteral("-->")}
                                                       : CommentMarks{QStringLiteral("/*"), QStringLiteral("*/")};
}

// Block state of a line that ends inside an unclosed comment; every other line gets 0.
constexpr int kInComment = 1;

}

CodeHighlighter::CodeHighlighter(Language language, QTextDocument *document)
    : QSyntaxHighlighter(document)
    , m_language(language)
{
}

void CodeHighlighter::highlightBlock(const QString &text)
{
    // Rules apply in table order, so a later match overrides an earlier one's format.
    for (const Rule &rule : rules()) {
        if (rule.language != m_language)
            continue;
        for (auto it = rule.pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), formatOf(rule.role));
        }
    }
    // Comments may run over several lines; they paint over everything inside them.
    const CommentMarks marks = commentMarks(m_language);
    // The state is reset first, so a line whose comment now closes stops marking the next line as
    // continued.
    setCurrentBlockState(0);
    const bool continued = previousBlockState() == kInComment;
    // On a continued line the comment starts at column 0.
    qsizetype start = continued ? 0 : text.indexOf(marks.open);
    for (bool first = true; start >= 0; first = false) {
        const qsizetype end = text.indexOf(marks.close, first && continued ? 0 : start + marks.open.size());
        const qsizetype length = end < 0 ? text.size() - start : end - start + marks.close.size();
        if (end < 0)
            setCurrentBlockState(kInComment);
        setFormat(int(start), int(length), formatOf(Role::Comment));
        // After a close mark the next open mark is sought past it, so one line can hold several
        // comments.
        start = end < 0 ? -1 : text.indexOf(marks.open, start + length);
    }
}

CodeViews::CodeViews(Prompts &prompts, QWidget *parent)
    : QWidget(parent)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("CodeViews"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControlCode"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    struct Tab {
        const char *caption;
        const char *name;
        CodeHighlighter::Language language;
        QPlainTextEdit **view;
    };
    const Tab tabs[] = {
        {"CSS", "MemoCSS", CodeHighlighter::Language::Css, &m_css},
        {"HTML", "MemoHTML", CodeHighlighter::Language::Html, &m_html},
        {"Collector Page", "MemoCollector", CodeHighlighter::Language::Html, &m_collector},
        {"First HTML Page", "MemoFirstPage", CodeHighlighter::Language::Html, &m_firstPage},
    };
    for (const Tab &tab : tabs) {
        // Each view is stored through its member pointer, so m_css and the others are set inside
        // this loop.
        auto *view = *tab.view = new QPlainTextEdit;
        view->setObjectName(QLatin1String(tab.name));
        view->setFont(fixed);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The highlighter is a child of the view's document and lives as long as it does.
        new CodeHighlighter(tab.language, view->document());
        m_tabs->addTab(view, QLatin1String(tab.caption));
    }
    // Only the user's own page is edited here; the others show what Kelmo wrote.
    for (QPlainTextEdit *view : {m_css, m_html, m_collector})
        view->setReadOnly(true);

    auto *firstPageSheet = new QWidget;
    auto *sheetLayout = new QVBoxLayout(firstPageSheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("Save"), firstPageSheet);
    m_save->setObjectName(QStringLiteral("BtnSaveFirstPage"));
    m_save->setToolTip(QStringLiteral("save your first HTML page"));
    m_save->hide();
    m_firstPagePath = new QLabel(firstPageSheet);
    m_firstPagePath->setObjectName(QStringLiteral("LabelFirstPage"));
    m_firstPagePath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addWidget(m_save);
    bar->addWidget(m_firstPagePath, 1);
    sheetLayout->addLayout(bar);
    // The first page view is moved out of its tab into a sheet with the save bar, and the sheet
    // goes back in at the same index under the same caption.
    const int firstPageTab = m_tabs->indexOf(m_firstPage);
    m_tabs->removeTab(firstPageTab);
    sheetLayout->addWidget(m_firstPage, 1);
    m_tabs->insertTab(firstPageTab, firstPageSheet, QStringLiteral("First HTML Page"));
    layout->addWidget(m_tabs);
    connect(m_save, &QPushButton::clicked, this, &CodeViews::saveOwnFirstPage);
}

QPlainTextEdit *CodeViews::view(Tab tab) const
{
    switch (tab) {
    case Stylesheet: return m_css;
    case Pages: return m_html;
    case CollectorPage: return m_collector;
    case FirstPage: break;
    }
    // FirstPage, and any value outside the enum, gives the first page view.
    return m_firstPage;
}

void CodeViews::showStylesheet(const QString &text)
{
    m_css->setPlainText(text);
}

void CodeViews::showPages(const QStringList &lines)
{
    m_html->setPlainText(lines.join(u'\n'));
}

void CodeViews::showCollectorPage(const QString &path)
{
    const std::optional<TextFile> page = TextFile::read(path);
    m_collector->setPlainText(page ? page->text : QString());
}

void CodeViews::showOwnFirstPage(const QString &path, bool use)
{
    // A view that is not empty is kept as it is, so edits not yet saved survive later calls.
    if (!m_firstPage->document()->isEmpty())
        return;
    const std::optional<TextFile> page = use ? TextFile::read(path) : std::nullopt;
    m_firstPage->setPlainText(page ? page->text : QString());
    m_firstPagePath->setText(page ? path : QString());
    // Without a file the page counts as UTF-8; CRLF is set only when the text read holds "\r\n".
    m_firstPageUtf8 = !page || page->utf8;
    m_firstPageCrLf = page && page->text.contains(QLatin1String("\r\n"));
}

void CodeViews::setSaveShown(bool shown)
{
    m_save->setVisible(shown);
}

void CodeViews::clearProject()
{
    // The collector view is left unchanged.
    for (QPlainTextEdit *view : {m_css, m_html, m_firstPage})
        view->clear();
    m_firstPagePath->clear();
    m_save->hide();
}

void CodeViews::saveOwnFirstPage()
{
    // The path label doubles as the save target. It is empty when no file was loaded, and saving
    // then does nothing.
    const QString path = m_firstPagePath->text();
    if (path.isEmpty())
        return;
    QString text = m_firstPage->toPlainText();
    // toPlainText gives "\n" breaks, so a page that was read with CRLF gets its CRLF back before
    // it is written.
    if (m_firstPageCrLf)
        text.replace(u'\n', QLatin1String("\r\n"));
    if (const FileResult written = TextFile{text, m_firstPageUtf8}.write(path); !written.ok())
        m_prompts.error(path + QStringLiteral("\n") + written.error);
}

}
