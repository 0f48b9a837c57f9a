// The text a person is shown when an input file is refused, or read with a
// remark: which file, the plain-English explanation of what is wrong
// and where, and last the reader's own message line with its code, which is
// what a report of the problem should quote (in English: the reader's
// numbered message "virhenumero = N" reads "error number N").
#pragma once

#include <string>

// code, message and explanation as QELPUU_data::LoadInputFile gives them
// (code < 0 refused, > 0 read with a remark).
std::string InputFileMessageText(const std::string& path, int code, const std::string& message,
                                 const std::string& explanation);

// The same text on one line (its paragraphs joined by a blank), for an
// automation error line or a log: the reader's message as the reader gives
// it.
std::string InputFileMessageLine(const std::string& path, int code, const std::string& message,
                                 const std::string& explanation);
