// The frame-model writer: turns the open project into the frame-model text
// of its member (a chain of straight elements along the member axis) and
// solves it in the three frame models: model 1 without shear deformation,
// model 2 with it, and model 3, the per-ply model of members made of
// several I-joists joined by clips.
//
// Usual use, once per analysis: SplitLoadsBySpan (the working load set),
// BuildCalculationModel (the texts), RunCalculationModel (load, check and
// solve). The texts go into plain line lists that the main window's text
// pages show.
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

#include <memory>
#include <string>
#include <vector>

class FEM_kaikki;
class QELPUU_data;
struct SectionServices;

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
// sets its result-point count to the number of elements.
void ComputeNodePositions(QELPUU_data& project, const SectionServices& services, Qellukuvektori& positions);

// Adds x to the list unless a value lies within x - tolerance .. x +
// tolerance (both ends included); tolerance 0 refuses only x itself.
// Returns true when added.
bool AddPosition(Qellukuvektori& positions, double x, double tolerance);

// Segment number (1-based) of position x in the project's segment table:
// the first row with start <= x <= end; 1 when none.
int EffectiveLengthSegmentAt(const QELPUU_data& project, double x);

// Writes the model text (and the per-ply text when it applies) into the
// texts; both lists are emptied first, the output is left alone. Writer
// notes are appended to texts.notes.
void BuildCalculationModel(QELPUU_data& project, const SectionServices& services, CalculationTexts& texts);

// Loads the texts into the three models, checks model 1 and solves them.
// Returns 0 when every model the design checks will ask (model 1, model 2,
// and model 3 when the per-ply text is used) was solved; then the project's
// calculated flag is 1. Otherwise -1, the flag 0 and the failing model's
// messages in texts.output. Models 2 and 3 must have the shear switch set.
int RunCalculationModel(QELPUU_data& project, FEM_kaikki& model1, FEM_kaikki& model2, FEM_kaikki& model3,
                        CalculationTexts& texts);
int RunCalculationModel(QELPUU_data& project, FrameModels& models, CalculationTexts& texts);
// Into the project's own three frame models.
int RunCalculationModel(QELPUU_data& project, CalculationTexts& texts);

// The whole chain of one analysis: split the loads, write and run.
// Returns RunCalculationModel's result. The first form uses the project's
// own section services and frame models; the notes list is refilled.
int RunAnalysis(QELPUU_data& project, CalculationTexts& texts);
int RunAnalysis(QELPUU_data& project, const SectionServices& services, FrameModels& models,
                CalculationTexts& texts);
