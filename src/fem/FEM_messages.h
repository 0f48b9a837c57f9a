// The frame solver's messages in English. The model check and the solution
// write their findings into the model's message text in the solver's own
// (Finnish) words; that text stays as it is, the log of the run. What a
// person is shown comes from the vocabulary instead: row n of the
// user-interface group MessageTextGroup is the English of message n of the
// table in FEM_messages.cpp, with "#" standing for each number the message
// carries, in order (no '%': vocabulary texts never hold one).
#pragma once

#include <string>
#include <vector>

class CSVTiedosto;
class KieliSanasto;

namespace fem {

constexpr int MessageTextGroup = 1901;
// Rows of that group, one per message the solver writes.
constexpr int MessageTextRows = 41;

// The vocabulary row of a message line, 0 when the line is not one of the
// solver's messages; the numbers the line carries go to numbers.
int MessageTextRow(const std::string& line, std::vector<std::string>* numbers = nullptr);

// The English of a message line: its vocabulary row with the numbers put in.
// A line that is no solver message, or whose row the vocabulary lacks, is
// given as it stands.
std::string EnglishMessage(const std::string& line, const KieliSanasto& vocabulary);

// Every message of a model's message text in English, in order (the group
// headers left out).
std::vector<std::string> EnglishMessages(const CSVTiedosto& messageText, const KieliSanasto& vocabulary);

} // namespace fem
