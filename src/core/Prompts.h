#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How core commands ask and tell the user. Core never shows a window: the desktop program answers
// with dialogs, kelmo-cli on the terminal, tests from a script.
namespace kelmo {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
enum class Answer { Ok, Yes, No, Cancel };
// The files of an album that kelmo-cli counts for its closing summary.
enum class AlbumFile { Thumbnail, WebImage, Page };

struct FileRequest {
    QString title;
    QString folder;
    QString fileName;
    QStringList filters; // "JPEG Images (*.jpg *.jpeg)"
    int filterIndex = 0;
    bool multiple = false;
    // Given to a chosen name that has no extension ("dps").
    QString defaultSuffix;
    // The file list in its detailed view.
    bool detailView = false;
};

struct FileChoice {
    QStringList files; // empty when cancelled
    int filterIndex = 0;
};

class Prompts {
public:
    virtual ~Prompts() = default;

    // The title defaults to the program name.
    virtual Answer message(MessageKind kind, const QString &text, Buttons buttons, const QString &title = {}) = 0;
    virtual FileChoice chooseOpenFiles(const FileRequest &request) = 0;
    virtual FileChoice chooseSaveFile(const FileRequest &request) = 0;
    virtual QString chooseFolder(const QString &title, const QString &startFolder) = 0;
    virtual std::optional<QString> askText(const QString &title, const QString &label, const QString &initial) = 0;

    // Long work: a bar from 0 to total; text is what the user reads beside it.
    virtual void progressBegin(int total, const QString &text) = 0;
    virtual void progressStep(int position, const QString &text) = 0;
    virtual void progressEnd() = 0;
    // The items behind the bar's position, for displays that show them ("37/200"); the bar itself
    // keeps the position progressStep gives.
    virtual void progressCount(int /*done*/, int /*total*/) { }
    // One album file written, or one that failed; the window shows nothing for it.
    virtual void albumFileDone(AlbumFile /*kind*/, bool /*written*/) { }
    // One album file left as it was: it was up to date.
    virtual void albumFileKept(AlbumFile /*kind*/) { }
    // The information line of the status bar.
    virtual void status(const QString &text) = 0;
    // Lets the window repaint during work on its own thread.
    virtual void pumpEvents() = 0;
    // The busy cursor; calls nest.
    virtual void setBusy(bool busy) = 0;

    // Shorthands for the fixed kinds.
    void inform(const QString &text) { message(MessageKind::Information, text, Buttons::Ok); }
    void warn(const QString &text) { message(MessageKind::Warning, text, Buttons::Ok); }
    void error(const QString &text) { message(MessageKind::Error, text, Buttons::Ok); }
};

// Shows the busy cursor for a scope.
class BusyScope {
public:
    explicit BusyScope(Prompts &prompts)
        : m_prompts(prompts)
    {
        m_prompts.setBusy(true);
    }
    ~BusyScope() { m_prompts.setBusy(false); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    Prompts &m_prompts;
};

}
