// The whole numbers of a quick structure's parameter sets (the model
// file's groups t*100+11, an input file's group 651) as the model generator
// reads them: which of them name a row of a list of the model file (a load
// case of the type's load-case list, a variant load type), count the spans,
// choose a section family or switch something on, and which hold their
// codes only. The input-file reader refuses a saved set whose number names
// what no list holds: the generator would give its load or its choice to
// none, or to another.
#pragma once

#include "RowCheck.h"

class WizardVektori;

// The check of parameter set `set` (1 to 3) of the structure type of code
// typeCode (1 floor beam, 2, 5 and 6 the roof beam's variants, 3 column, 4
// own structure) against the lists of the model file.
RowCheck QuickParameterCheck(const WizardVektori& model, int typeCode, int set, const Qelalkio& row);
