/*
 * Implements the scripted prompts. Each call records what was shown or asked and takes its answer
 * from the front of the matching queue. When that queue is empty, it falls back to an empty or
 * negative answer. Progress and busy calls only update fields that the test reads afterwards.
 */
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace kelmo;

QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    for (const Shown &s : shown)
        out.append(s.text);
    return out;
}

Answer ScriptedPrompts::message(MessageKind kind, const QString &text, Buttons buttons, const QString &)
{
    // Any carriage return marks the test failed but does not stop it.
    EXPECT_FALSE(text.contains(u'\r')) << "a message breaks its lines with LF only: " << text.toStdString();
    shown.append({kind, text, buttons});
    // A message with only an OK button never uses up a scripted answer.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (answers.isEmpty()) {
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    return answers.dequeue();
}

FileChoice ScriptedPrompts::chooseOpenFiles(const FileRequest &request)
{
    lastFileRequest = request;
    return fileChoices.isEmpty() ? FileChoice{} : fileChoices.dequeue();
}

FileChoice ScriptedPrompts::chooseSaveFile(const FileRequest &request)
{
    lastFileRequest = request;
    return fileChoices.isEmpty() ? FileChoice{} : fileChoices.dequeue();
}

QString ScriptedPrompts::chooseFolder(const QString &, const QString &)
{
    return folderChoices.isEmpty() ? QString() : folderChoices.dequeue();
}

std::optional<QString> ScriptedPrompts::askText(const QString &, const QString &, const QString &)
{
    return textAnswers.isEmpty() ? std::nullopt : textAnswers.dequeue();
}

void ScriptedPrompts::progressBegin(int total, const QString &text)
{
    progressTotal = total;
    progressTexts.append(text);
}

void ScriptedPrompts::progressStep(int, const QString &text)
{
    if (!text.isEmpty())
        progressTexts.append(text);
}

void ScriptedPrompts::progressEnd()
{
    // -1 means no progress is running, the same as the initial value.
    progressTotal = -1;
}

void ScriptedPrompts::setBusy(bool busy)
{
    // busyDepth counts nesting, and maxBusyDepth keeps the deepest level reached; for example,
    // true, true, false leaves the depth at 1 and the maximum at 2.
    busyDepth += busy ? 1 : -1;
    maxBusyDepth = std::max(maxBusyDepth, busyDepth);
}
