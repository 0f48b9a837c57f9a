// Result envelopes: the smallest and the largest value of every row and
// column over all combinations of a design type. Row i of an envelope table
// belongs to row i of the single-combination results (the same point along
// the member, or the same support); rows are matched by index.
#pragma once

class QELPUU_data;
class Qelvektori;

// Start values of a new envelope row (minimum; the maximum takes the
// negative): forces, deflections and reactions.
constexpr double ForceEnvelopeStart = 1e30;
constexpr double DeflectionEnvelopeStart = 1000000.0;
constexpr double ReactionEnvelopeStart = 1e20;
// Load-duration classes of the shipped material file; a per-class reaction
// table holds 6 columns for each class its caller knows of (the rows of
// material group 1).
constexpr int EnvelopeDurationClasses = 6;

// Updates row i of an envelope table from the current row: a missing row
// starts at start (minimum) or -start (maximum) in every real column; the
// position column (when firstPosition is true, column 0) takes the current
// row's position; columns from..to (both included) of the envelope take the
// current values cur[0..] when smaller (minimum) or greater (maximum).
void UpdateEnvelopeRow(Qelvektori& envelope, int i, bool maximum, double start, bool hasPosition, double position,
                       int from, int to, const double* cur);

// Internal forces of every combination of design type t.
void ForceEnvelope4(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum, int t);

// Deflection quantity of row r of the allowed-deflection table, in column c
// (1..3) of the tables, over the serviceability combinations of its group.
void DeflectionEnvelope4(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum, int c, int r);

// Support reactions of every combination of design type t; the per-class
// tables (6 columns per load-duration class, or null) take each combination
// in the columns of its class. A class whose columns lie beyond the table's
// width is left out of them.
void SupportReactionEnvelope4(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum,
                              Qelvektori* minimumPerClass, Qelvektori* maximumPerClass, int t, int lateral,
                              int axes);
