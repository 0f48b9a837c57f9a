// A project that uses every part of the input file, for the tests of its
// reader and writer.
#pragma once

#include "QELPUU_data.h"

namespace inputtest {

// A project that uses every part of the file.
inline void Populate(QELPUU_data& p, int structureType, int roofVariant, int family)
{
    // Type and variant together give the structure type code: type 2 with variant 3 is code 6.
    p.structureType = structureType;
    p.roofVariant = roofVariant;
    p.LoadSettings();
    p.sectionFamily = family;
    // The fourth text is a single blank, the form in which the file holds an empty text.
    p.projectTexts = {"Author A", "contact@x", "Site", " ", "other"};
    p.geometry.spacing = 600.0;
    p.geometry.pitchAngle = structureType == 2 ? 15.0 : 0.0;
    p.geometry.spanLength = 7200.0;
    p.geometry.memberName = "Beam B1";
    // Clear drops the rows only; the span and the name set above stay and are saved.
    p.geometry.Clear();
    p.geometry.AddRowFromText("S1;1;6111000;0;90;0;0;0");
    p.geometry.AddRowFromText("S2;1;6011000;3600;120;1;0;0");
    p.geometry.AddRowFromText("S3;1;6021000;7200;90;0;2;5000");
    // The second field tells a support (1) from a hinge (2).
    p.geometry.AddRowFromText("H1;2;6111000;5000;0;0;0;0");
    // With setting 351 at 0 only the hinge row J1 is read back for a floor beam, not L1 and L2.
    p.lateralSupports.AddRowFromText("L1;1;6001000;1200;0;0;0;0");
    p.lateralSupports.AddRowFromText("L2;1;6003000;2400;0;0;0;0");
    p.lateralSupports.AddRowFromText("J1;2;6111000;5000;0;0;0;0");
    p.holes.AddRowFromText("hole 1;0;1;0;0;0;1500;80;80;0;0");
    p.holes.AddRowFromText("hole 2;1;0;0;0;0;2500;150;60;20;0");
    p.userPoints.AddRowFromText("P1;0;0;0;0;0;1800;0;0;0;0;0;0;0;0;0");
    p.notches.AddRowFromText("N1;2;1;0;0;0;0;50;100;0;0");
    // A sloped cut at the member's end; its angle, here 30, must lie between 0 and 180 degrees or
    // the reader refuses the file.
    p.notches.AddRowFromText("N2;15;2;0;0;0;7200;40;80;30;0");
    auto& loads = p.projectLoads;
    // Emptied first so that the indexes used below hold: 0 Dead, 1 Live, 2 Snow.
    loads.loadCases.Clear();
    loads.combinations.Clear();
    loads.AddLoadCase("Dead", 1, 0.0, 0.0, 0.0);
    loads.AddLoadCase("Live", 3, 0.7, 0.5, 0.3, 50.0, 25.0);
    loads.AddLoadCase("Snow", 4, 0.7, 0.2, 0.0);
    loads.AddLoad("g", 0, LoadLine, 2, 1, 0, -0.5, -0.5, 0.0, 7200.0);
    loads.AddLoad("F", 1, LoadPoint, 2, 1, 0, -3000.0, 0.0, 1800.0, 0.0);
    loads.AddLoad("M", 1, LoadPoint, 6, 1, 0, 1.5e5, 0.0, 900.0, 0.0);
    // A negative direction code means the member's own axes, a positive one the global axes.
    loads.AddLoad("area", 2, LoadArea, -2, 2, 0, -0.0012345, -0.002, 0.0, 3600.0);
    loads.AddLoad("axial", 2, LoadPoint, 1, 1, 0, 2000.0, 0.0, 7200.0, 0.0);
    // Each header comes before its factor rows, as the reader demands; three headers and five
    // factors make eight rows.
    loads.combinations.AddCombination(0, DesignUltimate, 1);
    loads.combinations.AddFactor(0, 0, 1.35);
    loads.combinations.AddFactor(0, 1, 1.5, 1);
    loads.combinations.AddCombination(1, DesignServiceability, 1);
    loads.combinations.AddFactor(1, 0, 1.0);
    loads.combinations.AddFactor(1, 2, 1.0, 2);
    loads.combinations.AddCombination(2, DesignFireUltimate, 2);
    loads.combinations.AddFactor(2, 0, 1.0);
    p.coldSettings.SetReal(1, 2.5);
    p.coldSettings.SetReal(11, -1.0);
    p.coldSettings.SetInt(14, 2);
    p.coldSettings.AddAllowedDeflection("1;300;0");
    p.fireSettings.SetInt(1, 1);
    p.fireSettings.SetReal(5, 0.7);
    p.notes.AddRow(500, "project note; with a separator");
    p.notes.AddRow(521, "section note");
    p.extraInputGroups.AddRow(3, "free;text");
    p.vibrationSheet.SetVariableFromLine("Damping;0.02");
    p.functionsSheet.SetVariableFromLine("kfac;1.25");
    // Class 2 suits I-joists too; class 3 would be lowered to 2 on opening, with a notice.
    p.materials.serviceClass = 2;
    p.taperedValues[3] = 450.0;
    // A tapered member takes its width from the current profile, as it does
    // whenever the program looks at the section.
    p.CurrentSectionDimensions(nullptr, nullptr, nullptr, nullptr, 1, -1.0, 0);
    p.fire.fireReals[1] = 60.0;
    p.fire.fireInts[5] = 2;
}

} // namespace inputtest
