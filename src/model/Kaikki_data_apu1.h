// Project services that work on the project object from outside: the
// lateral supports generated from the design settings, the rescaling of the
// ultimate-limit-state factors by reliability class, and the material rules
// of the material table.
#pragma once

class QELPUU_data;

// Refills the lateral-support table from the spacings above and below of
// the normal design settings. Returns the number of rows added.
int GenerateLateralSupports(QELPUU_data& project);
// Rescales the factors of the project's ultimate-limit-state combinations
// from reliability class a (a <= 0: factor 1.0) to class b. Returns 0.
int RescaleCombinationFactors(QELPUU_data& project, int a, int b);
// Rule of material row a in service class b (material table group 16): > 0
// the material may be used; 1 when there is no rule.
int MaterialServiceClassRule(QELPUU_data& project, int materialRow, int serviceClass);
// Material rule of row a (group 15): 1 enables the ultimate-limit-state
// settings. A result of 0 or less resets both system factors to 1.0.
int EvaluateMaterialRule(QELPUU_data& project, int materialRow);
