/*
 * Turns a help file on disk into an InfoFile value and gives back its readable text.
 * LoadDataInfoFile resolves a data file name through the project and passes the path to
 * LoadInfoFile, which reads the bytes, takes the kind from the name's ending and parses only RTF
 * further. PlainText then chooses by that kind, so the kind and the content have to be set
 * together.
 */
#include "InfoFile.h"

#include "QELPUU_data.h"
#include "WindowText.h"
#include "textcase.h"
#include "textfile.h"

#include <utility>

namespace windows {

InfoKind InfoKindOf(const std::string& path)
{
    if (textcase::endsWithIgnoreCase(path, ".html") || textcase::endsWithIgnoreCase(path, ".htm"))
        return InfoKind::Html;
    if (textcase::endsWithIgnoreCase(path, ".rtf"))
        return InfoKind::Rtf;
    return InfoKind::Text;
}

InfoFile LoadInfoFile(const std::string& path)
{
    InfoFile info;
    info.path = path;
    if (path.empty())
        return info;
    std::string bytes;
    if (!textfile::readBytes(path, bytes)) {
        const textfile::ReadFailure failure = textfile::lastReadFailure();
        // Kind None is left only for a plain missing file. Other failures, a missing one that
        // carries a link included, put the sentence into content as Text, whatever the file's
        // ending.
        if (!failure.missing() || !failure.link.empty()) {
            info.kind = InfoKind::Text;
            info.content = textfile::notReadSentence(path, "help file", failure);
        }
        return info;
    }
    info.content = std::move(bytes);
    info.kind = InfoKindOf(path);
    if (info.kind == InfoKind::Rtf)
        info.rich = platform::ReadRtf(info.content);
    return info;
}

InfoFile LoadDataInfoFile(const QELPUU_data& project, const std::string& name)
{
    const std::string trimmed = Trimmed(name);
    return trimmed.empty() ? InfoFile{} : LoadInfoFile(project.DataFileToRead(trimmed));
}

std::string InfoFile::PlainText() const
{
    switch (kind) {
    case InfoKind::None:
        return "";
    case InfoKind::Text:
        return content;
    case InfoKind::Rtf:
        return rich.PlainText();
    case InfoKind::Html: {
        std::string text;
        bool inTag = false;
        // Drops what stands between '<' and '>': "<b>Hi</b>" gives "Hi". Entities such as "&amp;"
        // stay as written.
        for (char c : content) {
            if (c == '<')
                inTag = true;
            else if (c == '>')
                inTag = false;
            else if (!inTag)
                text += c;
        }
        return text;
    }
    }
    return "";
}

} // namespace windows
