// The text fields of a model (names, the author, the site...) between the
// files and the windows that take them as typed.
#pragma once

#include <string>

// A text field of a model (a name, the author, the site...) as a window
// shows it for typing: without the blanks around it, and empty for the
// files' "no text" (a single blank, or " ?" for a new member's name), so
// that nothing stands before what a user types into it.
std::string ShownTextField(const std::string& stored);
// What a window stores for a text field as typed: the text without the
// blanks around it; an empty field is stored as the files' "no text", one
// blank.
std::string StoredTextField(const std::string& typed);
