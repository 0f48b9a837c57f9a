// Information and help files shown in the windows' text panes. The kind
// comes from the file name: ".html"/".htm" is HTML, ".rtf" rich text (read
// with the platform's RTF reader), anything else plain UTF-8 text.
#pragma once

#include "RtfReader.h"

#include <string>

class QELPUU_data;

namespace windows {

enum class InfoKind { None, Text, Html, Rtf };

struct InfoFile {
    InfoKind kind = InfoKind::None;  // None: no such file, or it cannot be read
    std::string path;
    std::string content;      // the file as read (HTML or text; RTF source)
    platform::RichText rich;  // RTF only
    // The text a person reads: the plain text, the RTF text, or the HTML
    // with its tags left out.
    std::string PlainText() const;
};

InfoKind InfoKindOf(const std::string& path);
// Reads the file at path; kind None when there is no name or nothing at
// it. A file that is there but is not read (a folder, a named pipe, a file
// too large, one that may not be opened) gives plain text that says so:
// "The help file "<path>" was not read: " and why
// (textfile::notReadSentence).
InfoFile LoadInfoFile(const std::string& path);
// LoadInfoFile of the data folder's file of that name (blanks around it
// dropped; any case of it, as QELPUU_data::DataFilePath finds it, else
// what lies at the name).
InfoFile LoadDataInfoFile(const QELPUU_data& project, const std::string& name);

} // namespace windows
