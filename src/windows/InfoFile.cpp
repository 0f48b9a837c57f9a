#include "InfoFile.h"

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
    if (path.empty() || !textfile::exists(path))
        return info;
    std::string bytes;
    if (!textfile::readBytes(path, bytes))
        return info;
    info.content = std::move(bytes);
    info.kind = InfoKindOf(path);
    if (info.kind == InfoKind::Rtf)
        info.rich = platform::ReadRtf(info.content);
    return info;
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
