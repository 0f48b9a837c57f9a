/*
 * Answers every path alike, existing or not, since neither disk nor project is touched.
 */
#include "InputFileOpen.h"

#include "QELPUU_data.h"

int OpenInputFile(QELPUU_data& project, const std::string& path, std::string& message)
{
    (void)project;
    message = "Cannot open " + path + ": this version of the program cannot read input files yet.";
    return -1;
}
