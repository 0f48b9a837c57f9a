// The combination defaults of a structure type: the group file, named in
// the model file, whose group 401 lists the combinations a newly generated
// member of that type receives. In superuser mode the loads and
// combinations window stores the project's combinations there.
#pragma once

#include <string>

class QELPUU_data;
class CSVTiedosto;

namespace editing {

enum class DefaultsWrite {
    Written,
    NoFileForType,   // the structure type and roof variant have no defaults file
    NotLoaded,       // the file was never loaded, or no longer exists
    UnsafeName,      // the model file names a path, not a plain file of the data folder
    ReadOnly,        // the file is read-only (or the user may not write it)
    NoCombinations,  // the combination table is empty
    WriteFailed,     // the old file is left whole
    Refused,         // the file would hold what the start-up check refuses (DefaultsFileProblem)
};

// The defaults object of the project's structure type (floor 1, roof by
// variant 2, 5 or 6, column 3, own structure 4); null for any other.
CSVTiedosto* DefaultsFileOfProject(QELPUU_data& project);

// Replaces the file's lines by group 401 with every row of the project's
// combination table and an empty group 999, and saves it (through a
// temporary file; enciphered when it was read enciphered). A file is
// written only when it exists, was loaded from the data folder, the model
// file names it by a plain file name, and what it would hold is what the
// start-up check takes of a defaults file (its text, DataFileTextProblem,
// and its combinations, DefaultsFileProblem). why, when given, receives
// the sentence naming the file for a file refused (Refused), read-only
// (ReadOnly) or not written (WriteFailed); the file is then as it was.
DefaultsWrite WriteCombinationDefaults(QELPUU_data& project, std::string* why = nullptr);

} // namespace editing
