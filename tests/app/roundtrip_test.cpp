// A project the program saved always opens again: for every structure type
// and every section family the design page offers, a new model gets every
// item its dialogs can create (each support kind including a hanger and a
// spring support, each lateral support, each hole shape, each notch type,
// a hinge, each user point kind, each load kind in each offered direction)
// through the dialogs' controllers, and the additional parts and imported
// holes and notches an automation call creates. The model is saved, opened in
// a fresh session and saved again: the file opens and the second save is the
// first byte for byte.
#include "testapp.h"
#include "DesignPageLogic.h"
#include "Headless.h"
#include "KuormaVektori.h"
#include "LisaOsatVektori.h"
#include "LoviVektori.h"
#include "MallinLuonti.h"
#include "ModelReset.h"
#include "QELPUU_data.h"
#include "ReikaVektori.h"
#include "SectionFamilies.h"
#include "SivuTukiVektori.h"
#include "StructureDialog.h"
#include "TKuormatFRM.h"

#include "testutil.h"
#include "numbers.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where two saved files differ, for a failure's message.
std::string Difference(const std::string& first, const std::string& second)
{
    const std::string line = FirstDifference(first, second);
    return line.empty() ? "the files differ only in their line ends" : line;
}

// The items of a project in memory, every number to five digits (the file
// keeps loads in N/mm to six decimals, so a generated line load of
// 0.0465874 N/mm opens as 0.046587): what the round trip must carry.
std::string Items(const QELPUU_data& p)
{
    std::ostringstream out;
    out.precision(5);
    out << p.StructureTypeCode() << ' ' << p.sectionFamily << ' ' << p.geometry.memberName << ' '
        << p.geometry.spanLength << ' ' << p.geometry.pitchAngle << ' ' << p.geometry.spacing << '\n';
    const struct {
        const char* name;
        const Qelvektori* table;
    } tables[] = {{"supports", &p.geometry},     {"lateral supports", &p.lateralSupports},
                  {"parts", &p.additionalParts}, {"holes", &p.holes},
                  {"user points", &p.userPoints}, {"notches", &p.notches},
                  {"load cases", &p.projectLoads.loadCases}, {"loads", &p.projectLoads}};
    for (const auto& t : tables) {
        for (int r = 0; r < t.table->rowCount; ++r) {
            const Qelalkio* row = t.table->Row(r);
            out << t.name << ' ' << r << ':';
            for (const auto& text : row->texts)
                out << ' ' << (text ? *text : std::string("-"));
            for (int v : row->ints)
                out << ' ' << v;
            for (double v : row->reals)
                out << ' ' << v;
            out << '\n';
        }
    }
    return out.str();
}

struct RoundTrip : ::testing::Test {
    testutil::TempDir dir;
    platform::ScriptedDialogs dialogs;

    void SetUp() override
    {
        testutil::copyShippedData(dir.path());
        // A data folder that offers the spring field and the elastic
        // support kind besides what the shipped one offers.
        const std::string model = dir.file("EC5_EN/model001.dat");
        std::vector<std::string> lines;
        ASSERT_EQ(textfile::readLines(model, lines), 0);
        std::vector<std::string> edited;
        for (const auto& line : lines) {
            edited.push_back(line);
            if (line == "[ ==== 5 ==== ]") {
                edited.push_back("471;1");
                edited.push_back("475;1");
            }
        }
        ASSERT_EQ(textfile::writeLinesAtomic(model, edited), 0);
    }

    // A session as the program starts it.
    std::unique_ptr<QELPUU_data> Session() { return std::make_unique<QELPUU_data>(dir.file("veltrano"), 0); }

    // A new model of the structure type, as choosing the type starts it.
    std::unique_ptr<QELPUU_data> NewModel(int type, int variant)
    {
        auto p = Session();
        p->structureType = type;
        p->roofVariant = variant;
        p->LoadSettings();
        MallinLuonti generator(p.get());
        ResetModel(*p, generator, nullptr);
        return p;
    }

    // The section family as the design page's shape box chooses it: the
    // family's library from its first row.
    static void ChooseFamily(QELPUU_data& p, int family)
    {
        p.sectionFamily = family;
        if (SectionLibrary* library = sectionfamily::Library(p, family)) {
            if (library->fileFlag == 1 && !library->FileName().empty()) {
                const std::string file = library->FileName();
                library->ReadFile(file, 1);
                library->ApplyFilter();
            }
            library->activeRow = library->rowCount > 0 ? 0 : -1;
        }
        // The design page then shows the section, which also gives a
        // tapered member the width of its profile.
        p.CurrentSectionDimensions(nullptr, nullptr, nullptr, nullptr, 1, -1.0, 0);
    }

    // Opens a structure dialog for a new item, lets fill set the fields and
    // presses OK, which must take the item.
    void Structure(QELPUU_data& p, int mode, const std::string& what,
                   const std::function<void(StructureDialog&)>& fill)
    {
        StructureDialog d(p, -1, mode, &dialogs);
        d.FormShow();
        fill(d);
        dialogs.messages.clear();
        EXPECT_TRUE(d.OKbuttonClick()) << what << ": "
                                       << (dialogs.messages.empty() ? "" : dialogs.messages.front().text);
    }

    // Every item of the structure dialog, at places apart from each other.
    void StructureItems(QELPUU_data& p)
    {
        const double L = p.geometry.spanLength;
        auto at = [L](double share) { return num::fixed(share * L, 1); };
        // The end of a member whose length has decimals, as typed (along
        // the horizontal projection where the dialog shows that).
        const double shownL =
            p.structureDialogOption == 1 ? L * std::cos(p.geometry.pitchAngle * 3.141592653589793 / 180.0) : L;
        const std::string end = num::fixed(std::floor(shownL * 100.0) / 100.0, 2);
        Structure(p, StructureDialog::Member, "member", [](StructureDialog& d) { d.c("Edit1").text = "Beam B1"; });

        // The support kinds offered, the no-width entry (a hanger) and a
        // spring; every support well apart from the others.
        StructureDialog probe(p, -1, StructureDialog::Support, &dialogs);
        probe.FormShow();
        const int kinds = static_cast<int>(probe.c("ComboBox12").items.size());
        EXPECT_EQ(kinds, 5);
        int placed = 0;
        auto support = [&](int kind, const std::string& width, const std::string& spring, int stiffener) {
            ++placed;
            Structure(p, StructureDialog::Support, "support kind " + std::to_string(kind) + " " + width + " " + spring,
                      [&](StructureDialog& d) {
                          d.c("Edit11").text = "S" + std::to_string(placed);
                          d.c("ComboBox12").index = kind;
                          d.ComboBox12Change();
                          // A fixed support stands only at an end.
                          d.c("ComboBox13").text = kind == 3 ? "0" : at(0.07 * placed);
                          d.c("ComboBox14").text = width;
                          if (d.c("ComboBox15").visible)
                              d.c("ComboBox15").index = stiffener;
                          if (d.c("ComboBox16").visible && !spring.empty())
                              d.c("ComboBox16").text = spring;
                      });
        };
        // Only the new model's end support stays; the fixed one stands at
        // the start.
        for (int r = p.geometry.rowCount - 1; r >= 0; --r)
            if (p.geometry.GetInt(r, GeometryInt::Type) == RakenneVektori::Support &&
                p.geometry.GetReal(r, GeometryReal::X) < L - 1.0)
                p.geometry.DeleteRow(r);
        for (int kind = 0; kind < kinds; ++kind)
            support(kind, "90", "", 0);
        support(0, probe.noWidthText, "", 0);
        support(0, "120", "5000", 1);
        support(1, "100", probe.c("ComboBox16").items.back(), 0);

        // Lateral supports where the table is in use: each restraint, one
        // with copies at a spacing.
        double table = 0.0;
        if (p.Setting(351, table) && table == 1.0) {
            for (int code = 0; code < 4; ++code)
                Structure(p, StructureDialog::LateralSupport, "lateral support " + std::to_string(code),
                          [&](StructureDialog& d) {
                              d.c("Edit21").text = "L" + std::to_string(code + 1);
                              d.c("ComboBox23").index = code;
                              d.ComboBox23Change();
                              d.c("ComboBox22").text = at(0.11 + 0.05 * code);
                          });
            Structure(p, StructureDialog::LateralSupport, "lateral supports copied", [&](StructureDialog& d) {
                d.c("ComboBox22").text = at(0.5);
                d.c("KopioiCheck").checked = true;
                d.KopioiCheckClick();
                d.c("ComboBox24").text = num::fixed(0.2 * L, 0);
            });
        }

        for (int shape : {0, 1})
            Structure(p, StructureDialog::Hole, "hole shape " + std::to_string(shape), [&](StructureDialog& d) {
                d.c("Edit31").text = shape == 0 ? "round" : "rectangular";
                d.c("ComboBox32").index = shape;
                d.ComboBox32Change();
                d.c("ComboBox33").text = at(0.3 + 0.1 * shape);
                d.c("ComboBox34").text = "60";
                d.c("ComboBox35").text = "40";
                d.c("ComboBox36").text = "5";
            });

        StructureDialog notches(p, -1, StructureDialog::Notch, &dialogs);
        notches.FormShow();
        EXPECT_EQ(std::vector<int>(notches.notchTypeOfItem.begin(), notches.notchTypeOfItem.begin() + notches.notchTypeCount),
                  (std::vector<int>{1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}));
        for (int entry = 0; entry < notches.notchTypeCount; ++entry) {
            const int type = notches.notchTypeOfItem[static_cast<std::size_t>(entry)];
            Structure(p, StructureDialog::Notch, "notch type " + std::to_string(type), [&](StructureDialog& d) {
                d.c("Edit41").text = "N" + std::to_string(type);
                d.c("ComboBox42").index = entry;
                d.ComboBox42Change();
                d.c("ComboBox43").text = type % 2 == 1 ? "0" : end;
                d.c("ComboBox44").text = "30";
                d.c("ComboBox45").text = "50";
            });
        }

        Structure(p, StructureDialog::Hinge, "hinge", [&](StructureDialog& d) {
            d.c("Edit51").text = "J1";
            d.c("ComboBox52").text = at(0.45);
        });

        for (int kind : {0, 1})
            Structure(p, StructureDialog::UserPoint, "user point kind " + std::to_string(kind), [&](StructureDialog& d) {
                d.c("Edit61").text = "P" + std::to_string(kind + 1);
                d.c("ComboBox62").index = kind;
                d.ComboBox62Change();
                d.c("ComboBox63").text = at(0.55 + 0.1 * kind);
                for (int k = 64; k <= 68; ++k)
                    d.c("ComboBox" + std::to_string(k)).text = std::to_string(k - 60) + ".5";
                if (!d.c("ComboBox69").items.empty())
                    d.c("ComboBox69").index = static_cast<int>(d.c("ComboBox69").items.size()) - 1;
            });
    }

    // A load of each kind in each direction the load dialog offers, in the
    // first and the last load case; line and area loads also in each of
    // their forms.
    void Loads(QELPUU_data& p)
    {
        const int cases = p.projectLoads.loadCases.rowCount;
        ASSERT_GT(cases, 0);
        const double L = p.geometry.spanLength;
        for (int loadCase : {0, cases - 1}) {
            for (int kind : {TKuormatFRM::Point, TKuormatFRM::Moment, TKuormatFRM::Line, TKuormatFRM::Area}) {
                TKuormatFRM probe(p, loadCase, -1, kind, &dialogs);
                probe.FormShow();
                for (int direction : probe.allowedDirections) {
                    if (direction == 999)
                        continue;
                    const bool spread = kind == TKuormatFRM::Line || kind == TKuormatFRM::Area;
                    const std::string base = kind == TKuormatFRM::Line ? "ComboBox1" : "ComboBox2";
                    const int forms = spread && probe.c(base + "4").visible
                                          ? std::max(1, static_cast<int>(probe.c(base + "4").items.size()))
                                          : 1;
                    for (int form = 0; form < forms; ++form) {
                        TKuormatFRM d(p, loadCase, -1, kind, &dialogs);
                        d.FormShow();
                        const std::string what = "load kind " + std::to_string(kind) + " direction " +
                                                 std::to_string(direction) + " form " + std::to_string(form) +
                                                 " case " + std::to_string(loadCase);
                        if (spread) {
                            d.c(base + "3").index = d.DirectionSlotIndex(direction);
                            kind == TKuormatFRM::Line ? d.ComboBox13Change() : d.ComboBox23Change();
                            if (d.c(base + "4").visible) {
                                d.c(base + "4").index = form;
                                kind == TKuormatFRM::Line ? d.ComboBox14Change() : d.ComboBox24Change();
                            }
                            d.c(base + "5").text = num::fixed(0.1 * L, 1);
                            d.c(base + "6").text = num::fixed(0.8 * L, 1);
                            d.c(base + "7").text = "1,25";
                            kind == TKuormatFRM::Line ? d.ComboBox17Change() : d.ComboBox27Change();
                            d.c(base + "8").text = "0.75";
                        } else {
                            d.c("ComboBox3").index = d.DirectionSlotIndex(direction);
                            d.ComboBox3Change();
                            d.c("ComboBox4").text = num::fixed(0.35 * L, 1);
                            d.c("ComboBox5").text = "2.5";
                        }
                        d.c(kind == TKuormatFRM::Line   ? "Edit11"
                            : kind == TKuormatFRM::Area ? "Edit21"
                                                        : "Edit1")
                            .text = "q " + what;
                        dialogs.messages.clear();
                        EXPECT_TRUE(d.OKbuttonClick())
                            << what << ": " << (dialogs.messages.empty() ? "" : dialogs.messages.front().text);
                    }
                }
            }
        }
        // A point load copied at a spacing.
        TKuormatFRM d(p, 0, -1, TKuormatFRM::Point, &dialogs);
        d.FormShow();
        d.c("ComboBox4").text = "100";
        d.c("ComboBox5").text = "1";
        d.c("KopioiPisteKuormatCheck").checked = true;
        d.KopioiPisteKuormatCheckClick();
        d.c("ComboBox6").text = num::fixed(0.3 * L, 0);
        EXPECT_TRUE(d.OKbuttonClick()) << "copied point loads";
    }

    // What an automation call adds: each kind of additional part, and holes
    // and notches of every imported kind.
    static void ImportedItems(QELPUU_data& p)
    {
        const double L = p.geometry.spanLength;
        // As an automation call starts: the member's length is known.
        const KeyedImportState state{0.0, L, 0.0, 0.0, 0.0};
        int n = 0;
        for (const char* kind : {"clip", "nail", "bolt", "screw"}) {
            const double x = 0.1 * L + 150.0 * n++;
            EXPECT_EQ(p.additionalParts.ImportKeyedLine(
                          106, std::string("a;") + kind + ";part " + kind + ";" + num::fixed(x, 0) + ";" +
                                   num::fixed(x + 100.0, 0) + ";0;0;1.5",
                          state),
                      1)
                << kind;
        }
        for (int kind = 1; kind <= 6; ++kind)
            EXPECT_EQ(p.holes.ImportKeyedLine(101, "imported hole;" + std::to_string(kind) + ";" +
                                                       num::fixed(0.2 * L + 100.0 * kind, 0) + ";50;30;10",
                                              state),
                      1)
                << "imported hole kind " << kind;
        for (int type : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}) {
            const bool sloped = type % 10 == 5 || type % 10 == 6;
            EXPECT_EQ(p.notches.ImportKeyedLine(105, "imported notch;" + std::to_string(type) + ";" +
                                                         (type % 2 == 1 ? "0" : num::fixed(L, 6)) + ";40;60;" +
                                                         (sloped ? "30" : "0"),
                                                state),
                      1)
                << "imported notch type " << type;
        }
    }

    // Saves, opens in a fresh session and saves again.
    void ExpectRoundTrip(QELPUU_data& p, const std::string& what)
    {
        const std::string first = dir.file("first.s01"), second = dir.file("second.s01");
        ASSERT_EQ(p.SaveInputFile(first, 0), 0) << what;
        auto q = Session();
        std::string message, explanation;
        ASSERT_EQ(q->LoadInputFile(first, &message, &explanation), 0) << what << ": " << explanation;
        ASSERT_EQ(q->SaveInputFile(second, 0), 0) << what;
        const std::string a = testutil::readAll(first), b = testutil::readAll(second);
        EXPECT_TRUE(a == b) << what << ": " << Difference(a, b);
        const std::string before = Items(p), after = Items(*q);
        EXPECT_TRUE(before == after) << what << ": an item changed: " << Difference(before, after);
    }
};

TEST_F(RoundTrip, EveryItemTheDialogsCreateOpensAgainUnchanged)
{
    const struct {
        int type, variant;
    } types[] = {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {4, 1}};
    for (const auto& t : types) {
        auto probe = NewModel(t.type, t.variant);
        const designpage::SectionShapes shapes = designpage::SectionShapeItems(*probe);
        for (std::size_t i = 0; i < shapes.items.size(); ++i) {
            const int family = shapes.order[i];
            const std::string what = "type " + std::to_string(t.type) + " variant " + std::to_string(t.variant) +
                                     " family " + std::to_string(family);
            SCOPED_TRACE(what);
            auto p = NewModel(t.type, t.variant);
            ChooseFamily(*p, family);
            StructureItems(*p);
            Loads(*p);
            ImportedItems(*p);
            // Two holes and twelve notches through the dialogs, six and
            // twelve imported; the dialog's hinge; both user points.
            EXPECT_EQ(p->holes.rowCount, 8);
            EXPECT_EQ(p->notches.rowCount, 24);
            EXPECT_GE(p->lateralSupports.CountType(2), 1);
            EXPECT_EQ(p->userPoints.rowCount, 2);
            EXPECT_EQ(p->additionalParts.rowCount, 4);
            ExpectRoundTrip(*p, what);
        }
    }
}

} // namespace
