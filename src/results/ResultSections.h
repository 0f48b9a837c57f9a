// The section writers of the result text of one design situation: the
// project information (1); the structure (member, section, material
// values, spans, supports, holes, notches, user points and fire exposure),
// the loads by load case and the load combinations with their factors (2
// to 4); the support reactions (6), the connectors (7) and the design
// basis (8). The result-file assembler sets the project's result-text
// situation and the section's tab stops first.
//
// The design page's property list of the chosen section shares the section
// rules of the structure section (SectionRules.h).
#pragma once

#include <string>
#include <vector>

class CSVTiedosto;
class QELPUU_data;
class TextSection;

// Section 2; scratch is the assembler's scratch file (not used).
void WriteStructureSection(TextSection& section, QELPUU_data& project, CSVTiedosto* scratch);
// Section 3; with clear the section is emptied first.
void WriteLoadSection(TextSection& section, QELPUU_data& project, int clear);
// Section 4; with clear the section is emptied first.
void WriteCombinationSection(TextSection& section, QELPUU_data& project, int clear);

// Section 1, the project information: program and version, situation,
// author, contact, site, client, the project notes, the member name and
// the further project text. The section is cleared first.
void WriteProjectInfoSection(TextSection& section, QELPUU_data& project);
// Section 8, the design basis: fixed sentences and those that the model's
// state or the vocabulary's own formulas choose. Cleared first.
void WriteDesignBasisSection(TextSection& section, QELPUU_data& project);
// Appends numbered design-basis block a (2..20): every row of printout
// group 49 + a that is not "?", or, without that group, row a of group 112.
void AddVocabularyGroupLines(TextSection& section, QELPUU_data& project, int a);

// The printout group of a text that cites where a value comes from, for the
// situation the result text is written for: in the fire design the partial
// factor and kmod are those of EN 1995-1-2 (gamma_M,fi, 2.3; kmod,fi,
// 4.2.2), so there the design basis (groups 56 and 120), the material's
// factors and their basis lines (128, 109) and the design section's basis
// line (1021) are read from group 2000 + g, row for row the same as group g,
// where the printout texts hold it. Group g itself otherwise.
int SituationPrintGroup(const QELPUU_data& project, int group);

// Section 6, the support reactions (envelopes, bearing stress and
// utilisation, uplift note; by settings the blocks per load-duration
// class, per load case and in member axes). Cleared first. The entry point
// writes for design-code version 4 and leaves the section alone otherwise.
void WriteResultsSection4(TextSection& section, QELPUU_data& project);
void WriteResultsSection(TextSection& section, QELPUU_data& project);

// Section 7, the connectors chosen at the supports with their two
// utilisations. Cleared first; stays empty without a chosen connector or
// without a project.
void WriteConnectorSection(TextSection& section, QELPUU_data* project);

// Refills list with the properties of the chosen section, one item a line,
// columns separated by blanks. Always 0.
int FillSectionPropertyList4(std::vector<std::string>& list, int mode, QELPUU_data& project);
