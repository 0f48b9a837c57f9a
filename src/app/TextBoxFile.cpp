/*
 * Reads the whole file as lines before touching its format, so a page, a plain text or the reason
 * for a failed read all reach the same box.
 */
#include "TextBoxFile.h"

#include "textfile.h"

#include <QTextEdit>
#include <QUrl>

#include <algorithm>
#include <cctype>

bool LoadTextBoxFile(QTextEdit* box, const std::string& path)
{
    box->clear();
    std::vector<std::string> lines;
    if (path.empty())
        return false;
    if (textfile::readLines(path, lines) != 0) {
        // Nothing at the name leaves the box empty; anything else there
        // that was not read is told in the box itself.
        const textfile::ReadFailure failure = textfile::lastReadFailure();
        // A missing file with a non-empty link still goes on to the sentence below.
        if (failure.missing() && failure.link.empty())
            return false;
        box->setPlainText(QString::fromStdString(textfile::notReadSentence(path, "help file", failure)));
        return true;
    }
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    std::string lower = path;
    // The unsigned char parameter keeps bytes above 127 of a UTF-8 path from reaching tolower as
    // negative values, which is undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto endsWith = [&](const std::string& tail) {
        // The size test comes first because the subtraction would wrap: "a.h" has 3 characters,
        // ".html" has 5.
        return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
    };
    const QString content = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (endsWith(".html") || endsWith(".htm")) {
        // Without the closing slash, relative names in /data/help would resolve against /data/.
        box->document()->setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(textfile::folderOf(path)) + "/"));
        box->setHtml(content);
    } else {
        box->setPlainText(content);
    }
    return true;
}
