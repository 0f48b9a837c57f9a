// The frame-model writer: turns the open project into the frame-model text
// of its member (a chain of straight elements along the member axis) and
// solves it in the three frame models: model 1 without shear deformation,
// model 2 with it, and model 3, the per-ply model of members made of
// several I-joists joined by clips.
//
// Usual use, once per analysis: SplitLoadsBySpan (the working load set),
// BuildCalculationModel (the texts), RunCalculationModel (load, check and
// solve). The texts go into plain line lists that the main window's text
// pages show, and into cells, the numbers the models read from the lines,
// which the models load without reading the lines again.
//
// An elastic support is modelled as a link bar from the member node to a
// held foot node perpendicular to the member; the bar's axial stiffness is
// the spring constant (split equally between the plies of the per-ply
// model), so the spring acts perpendicular to the member at any pitch.
//
// Numbering: position node k (1-based) lies at the k-th node position;
// element k joins nodes k and k + 1. The foot node of an elastic support at
// position k, and the link element that joins it to node k, are numbered
// k + 1000 while the member has at most 1000 nodes, and k + the next whole
// thousand above the node count otherwise, so that no foot node ever takes
// a position node's number. In the per-ply model ply s adds s * Q to every
// number (the foot offset then counts the nodes of all plies), and the clip
// element between plies s and s + 1 at clip position j is numbered
// 2001 + 10 j + s: the design checks read every per-ply member above 2000
// as a clip. Links that would reach 2001 are numbered above every clip
// number instead. A per-ply model whose ply elements would pass 2000, or
// with more than 11 plies, cannot be numbered so: it is not written, and
// the run then fails with a message instead of answering zeros.
#pragma once

#include "Qellukuvektori.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FEM_kaikki;
class QELPUU_data;
struct SectionServices;

// The rows of a model text as numbers: every field read from the text it
// has in its line as the frame models read a plain decimal (its digits, a
// whole number a double holds exactly, divided by the exact power of ten
// of its decimals: the double nearest to the decimal), so that models
// loaded from the cells hold to the bit what the text would give them.
struct ModelCells {
    struct Field {
        double value = 0.0;
        int whole = 0;
        bool isWhole = false;  // no point and at most nine digits
    };
    struct Row {
        int first = 0;  // its first field in fields
        int count = 0;
    };
    struct Group {
        int number = 0;  // 101 nodes .. 701 couplings, 999 the end
        std::vector<Row> rows;
    };
    std::vector<Group> groups;
    std::vector<Field> fields;
    int lines = 0;          // the lines of the text, headers included
    bool complete = true;   // every field a plain number under a group
    void Clear();
    void Header(int group);
    // A row from its text, fields separated by ';'.
    void AddRow(std::string_view text);
    // A row field by field, each as the text it has in the row: a field's
    // text, a whole number (as std::to_chars writes it), a number with
    // decimals (as num::fixed writes it).
    void BeginRow();
    void AddField(std::string_view text);
    void AddField(long long whole);
    void AddFixed(double value, int decimals);

private:
    // The field of a number or a short text read lately: a model repeats
    // the same few (the load of a case on each element, the length of an
    // element, the codes of its ends) row after row.
    struct FixedSeen {
        bool used = false;
        std::uint64_t bits = 0;
        int decimals = 0;
        Field field;
        bool fits = true;
    };
    std::array<FixedSeen, 8> fixedSeen_{};
    struct TextSeen {
        char text[16] = {};
        std::size_t size = 0;  // none yet
        Field field;
        bool plain = false;
    };
    TextSeen textSeen_{};
    __attribute__((always_inline)) void Append(const Field& f)
    {
        fields.push_back(f);
        if (!groups.empty() && !groups.back().rows.empty())
            ++groups.back().rows.back().count;
    }
};

// Whether the cells can stand for their text: every field a plain number,
// each group once, each row with the fields of its table (whole numbers
// where the table takes them).
bool CellsFit(const ModelCells& cells);

// Loads a model from the cells of its text as the text would load it:
// every table emptied, then each group's rows added in the text's order.
// False, the model untouched, when the cells do not fit (CellsFit).
bool LoadCells(FEM_kaikki& model, const ModelCells& cells);

// The texts of one analysis.
struct CalculationTexts {
    std::vector<std::string> model;   // the frame-model text of the member
    std::vector<std::string> clips;   // the per-ply text (empty when not used)
    std::vector<std::string> output;  // messages of the last run
    // Notes of the load splitting and the writer: loads that were moved
    // onto the member, cut or left out. RunCalculationModel shows them in
    // the output after its own messages.
    std::vector<std::string> notes;
    // Set by the writer when the member needs the per-ply model but its
    // numbers would not fit; the run then fails.
    bool plyModelRefused = false;
    // The writer writes the lines of model and clips (for the pages that
    // show them); without them (a search's trial) it writes the cells alone,
    // the lines only when the cells cannot stand for them.
    bool linesWanted = true;
    // The project's model 2 is loaded but not solved (a search's trial):
    // SolveDeferredShearModel solves it when a check needs it.
    bool deferShearModel = false;
    // The two texts as numbers; the models load from these when complete.
    ModelCells modelCells, clipCells;
};

// Three frame models, the second and third with shear deformation. The
// project's own models can be used instead; any three models will do as
// long as models 2 and 3 have the shear switch set.
struct FrameModels {
    FrameModels();
    ~FrameModels();
    FrameModels(const FrameModels&) = delete;
    FrameModels& operator=(const FrameModels&) = delete;
    FEM_kaikki& Model(int n);  // 1..3

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Node positions along the member (mm from its start, ascending) for the
// open project; rebuilds the project's effective-length segment table and
// sets its result-point count to the number of elements. No two positions
// lie within valuerange::SamePosition of each other: a support, hinge or
// other feature that near a node stands on that node.
void ComputeNodePositions(QELPUU_data& project, const SectionServices& services, Qellukuvektori& positions);

// Adds x to the list unless a value v lies within the tolerance of it
// (|v - x| <= tolerance); tolerance 0 refuses only x itself. Returns true
// when added.
bool AddPosition(Qellukuvektori& positions, double x, double tolerance);

// Segment number (1-based) of position x in the project's segment table:
// the first row with start <= x <= end; 1 when none.
int EffectiveLengthSegmentAt(const QELPUU_data& project, double x);

// Writes the model text (and the per-ply text when it applies) into the
// texts, as lines when texts.linesWanted and always as cells; lines and
// cells are emptied first, the output is left alone. Writer notes are
// appended to texts.notes.
void BuildCalculationModel(QELPUU_data& project, const SectionServices& services, CalculationTexts& texts);

// Loads the texts into the three models (from their cells when these fit,
// else from their lines), checks model 1 and solves them.
// Returns 0 when every model the design checks will ask (model 1, model 2,
// and model 3 when the per-ply text is used) was solved; then the project's
// calculated flag is 1. Otherwise -1, the flag 0 and the failing model's
// messages in texts.output. Models 2 and 3 must have the shear switch set.
int RunCalculationModel(QELPUU_data& project, FEM_kaikki& model1, FEM_kaikki& model2, FEM_kaikki& model3,
                        CalculationTexts& texts);
int RunCalculationModel(QELPUU_data& project, FrameModels& models, CalculationTexts& texts);
// Into the project's own three frame models.
int RunCalculationModel(QELPUU_data& project, CalculationTexts& texts);

// Solves the project's model 2 when its solve was deferred (see
// CalculationTexts::deferShearModel). False when that solve failed: the
// project's calculated flag is then 0 (true when nothing was deferred).
bool SolveDeferredShearModel(QELPUU_data& project);

// The whole chain of one analysis: split the loads, write and run.
// Returns RunCalculationModel's result. The first form uses the project's
// own section services and frame models; the notes list is refilled.
int RunAnalysis(QELPUU_data& project, CalculationTexts& texts);
int RunAnalysis(QELPUU_data& project, const SectionServices& services, FrameModels& models,
                CalculationTexts& texts);
