// The design page's settings buttons as a user meets them: each is enabled
// by its boxes, a click opens its window, and what is set there reaches the
// design. The result-file page's project information and the accessories
// figure's picture menu.
#include "testapp.h"
#include "Headless.h"
#include "PaintBox.h"
#include "TAsetuksetFRMView.h"
#include "TFireFRM.h"
#include "TFireFRMView.h"
#include "TMitAseFRMView.h"
#include "TProjektiTiedotFRMView.h"
#include "TpaaikkunaFRM.h"
#include "TulosVektorit.h"
#include "WindowWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#ifndef VELTRANO_EXAMPLES
#error "VELTRANO_EXAMPLES must name the examples folder"
#endif

namespace {

const std::string FloorBeam = std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01";

void TurnTo(TpaaikkunaFRM& w, int page)
{
    w.PageControl1->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

// Runs `inWindow` on the modal window that the next click opens; it closes
// the window itself. Returns whether a modal window came.
bool ClickAndHandle(QAbstractButton* button, const std::function<void(QWidget*)>& inWindow)
{
    bool came = false;
    // The timer goes with this call: a click that opens nothing leaves no
    // handler behind for the next window.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            came = true;
            inWindow(modal);
        }
    });
    timer.start(0);
    button->click();
    return came;
}

// Which window a modal widget is: the design settings page (1-4, 11-14),
// 100 + the fire window's mode, 200 + the settings window's mode.
int WindowCode(QWidget* modal)
{
    if (auto* settings = dynamic_cast<TMitAseFRMView*>(modal))
        return settings->Controller().Page() + (settings->Controller().Situation() == 2 ? 10 : 0);
    if (auto* fire = dynamic_cast<TFireFRMView*>(modal))
        return 100 + fire->Controller().Mode();
    if (auto* options = dynamic_cast<TAsetuksetFRMView*>(modal))
        return 200 + options->Controller().Mode();
    return 0;
}

void Cancel(QWidget* modal)
{
    if (auto* fire = dynamic_cast<TFireFRMView*>(modal))
        fire->ClickCancel();
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
}

// Ticks a box as the user does (a click), when it is not ticked.
void Tick(QCheckBox* box)
{
    if (!box->isChecked())
        box->click();
}

// The utilisation [%] of the member check with code `code` of the normal
// design, or -1 when the run wrote none.
double CheckUtilisation(const QELPUU_data& p, int code)
{
    double u = -1.0;
    for (int r = 0; r < p.stressResults.rowCount; ++r)
        if (p.stressResults.GetInt(r, 0) == code)
            u = std::max(u, p.stressResults.GetReal(r, 0));
    return u;
}

// The utilisation [%] of the allowed-deflection row of kind `kind`.
double DeflectionUtilisation(const QELPUU_data& p, int kind)
{
    double u = -1.0;
    for (int r = 0; r < p.displacementResults.rowCount; ++r)
        if (p.displacementResults.GetInt(r, 1) == kind)
            u = std::max(u, p.displacementResults.GetReal(r, 0));
    return u;
}

} // namespace

// Every settings button of the design page: enabled exactly when its box,
// its group box (ultimate or serviceability) and its situation box are
// ticked; a click opens its window. The boxes are clicked as a user clicks
// them, and no button is enabled by the test.
TEST(SettingsButtons, FollowTheirBoxesAndOpenTheirWindows)
{
    ProgramHome home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowWith70x245(w));
    TurnTo(w, TpaaikkunaFRM::DesignPage);
    QWidget* page = w.pages[TpaaikkunaFRM::DesignPage];
    ASSERT_TRUE(w.Panel64->isVisibleTo(page));

    struct Row {
        QPushButton* button;
        QCheckBox* box;        // the button's own box
        QCheckBox* group;      // the ultimate or serviceability box; null for the situation's own button
        QCheckBox* situation;  // null for the situation's own button
        int window;            // WindowCode of the window it opens
    };
    const Row rows[] = {
        {w.KylmaAseBTN, w.KylmaCheck, nullptr, nullptr, 200},
        {w.JannAseBTN, w.JannitysCheck, nullptr, w.KylmaCheck, 4},
        {w.NurjAseBTN, w.NurjahdusCheck, w.JannitysCheck, w.KylmaCheck, 1},
        {w.KiepAseBTN, w.KiepahdusCheck, w.JannitysCheck, w.KylmaCheck, 2},
        {w.SiirAseBTN, w.SiirtymaCheck, w.SlsCheck, w.KylmaCheck, 3},
        {w.VarahtelyAseBTN, w.VarahtelyCheck, w.SlsCheck, w.KylmaCheck, 201},
        {w.PaloAseBTN, w.FireCheck, nullptr, nullptr, 102},
        {w.FireJannAseBTN, w.FireJannitysCheck, nullptr, w.FireCheck, 14},
        {w.FireNurjAseBTN, w.FireNurjahdusCheck, w.FireJannitysCheck, w.FireCheck, 11},
        {w.FireKiepAseBTN, w.FireKiepahdusCheck, w.FireJannitysCheck, w.FireCheck, 12},
        {w.FireSiirAseBTN, w.FireSiirtymaCheck, w.FireSlsCheck, w.FireCheck, 13},
    };
    for (const Row& r : rows) {
        const std::string name = r.button->objectName().toStdString();
        SCOPED_TRACE(name);
        ASSERT_TRUE(r.button->isVisibleTo(page));
        // The boxes the button hangs on, ticked from the outside in.
        for (QCheckBox* b : {r.situation, r.group, r.box})
            if (b) {
                ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
                Tick(b);
            }
        EXPECT_TRUE(r.button->isEnabled());
        int opened = 0;
        EXPECT_TRUE(ClickAndHandle(r.button, [&](QWidget* modal) {
            opened = WindowCode(modal);
            Cancel(modal);
        }));
        EXPECT_EQ(opened, r.window);

        // Each box unticked disables the button, and ticked again enables it.
        for (QCheckBox* b : {r.box, r.group, r.situation}) {
            if (!b)
                continue;
            SCOPED_TRACE(b->objectName().toStdString());
            b->click();
            EXPECT_FALSE(r.button->isEnabled());
            // A disabled button opens nothing.
            EXPECT_FALSE(ClickAndHandle(r.button, Cancel));
            b->click();
            EXPECT_TRUE(r.button->isEnabled());
        }
    }
    // A page refresh sets the same states from the settings.
    w.RefreshDesignPage();
    for (const Row& r : rows)
        EXPECT_TRUE(r.button->isEnabled()) << r.button->objectName().toStdString();
    w.KylmaCheck->click();
    w.RefreshDesignPage();
    for (const Row& r : rows)
        EXPECT_EQ(r.button->isEnabled(), r.situation == w.FireCheck || r.button == w.PaloAseBTN)
            << r.button->objectName().toStdString();
}

// What a settings window sets reaches the design: an accepted window runs
// the design again, and the check the setting belongs to changes by the
// hand value.
TEST(SettingsButtons, AcceptedSettingsReachTheDesign)
{
    ProgramHome home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowWith70x245(w));
    QELPUU_data& p = w.Project();
    TurnTo(w, TpaaikkunaFRM::DesignPage);
    if (w.FireCheck->isChecked())
        w.FireCheck->click();

    // Deflection: the model's first allowed deflection is kind 4 at L/300.
    // w / (L/400) = (w / (L/300)) x 400 / 300: the utilisation rises by 4/3.
    {
        const double before = DeflectionUtilisation(p, 4);
        ASSERT_GT(before, 0.0);
        const int runs = w.DesignRuns().started;
        bool accepted = false;
        ASSERT_TRUE(ClickAndHandle(w.SiirAseBTN, [&](QWidget* modal) {
            auto* settings = dynamic_cast<TMitAseFRMView*>(modal);
            ASSERT_NE(settings, nullptr);
            ASSERT_EQ(settings->Ylper[0]->currentText().toStdString(), "300");
            settings->Ylper[0]->setEditText("400");
            accepted = settings->ClickOK();
        }));
        ASSERT_TRUE(accepted);
        EXPECT_EQ(w.DesignRuns().started, runs + 1);
        EXPECT_NEAR(DeflectionUtilisation(p, 4), before * 4.0 / 3.0, 1e-6 * before);
    }

    // System factor: 1.00 -> 1.10 multiplies the bending strength by 1.1
    // (EN 1995-1-1 6.6), so the bending utilisation falls to 1 / 1.1.
    {
        const double before = CheckUtilisation(p, 9);
        ASSERT_GT(before, 0.0);
        bool accepted = false;
        ASSERT_TRUE(ClickAndHandle(w.JannAseBTN, [&](QWidget* modal) {
            auto* settings = dynamic_cast<TMitAseFRMView*>(modal);
            ASSERT_NE(settings, nullptr);
            settings->OsaVarmuusCB->setCurrentText("1.10");
            accepted = settings->ClickOK();
        }));
        ASSERT_TRUE(accepted);
        EXPECT_NEAR(CheckUtilisation(p, 9), before / 1.1, 1e-6 * before);
    }

    // Lateral-torsional buckling: the upper edge held only at the supports
    // instead of along its whole length. 70 x 245 C24 over 4200 mm; the
    // model asks for the general critical stress (EN 1995-1-1 eq. 6.31) with
    // the load on the compressed edge (lef = span + 2 h) and the torsion
    // constant Itor = kt h b^3 of the series formula, kt = (1 - 0.63 q + 0.052 q^5) / 3
    // with q = b / h = 0.2857: kt = 0.27337:
    //   lef = 4200 + 490 = 4690 mm; Iz = 245 x 70^3 / 12 = 7.003e6 mm4;
    //   Itor = 0.27337 x 245 x 70^3 = 2.297e7 mm4; Wy = 70 x 245^2 / 6 = 7.003e5 mm3
    //   sigma,crit = pi sqrt(7400 Iz 464 Itor) / (lef Wy) = 22.48 N/mm2
    //   lambda,rel = sqrt(24 / 22.48) = 1.033; kcrit = 1.56 - 0.75 x 1.033 = 0.785
    // The bending check with kcrit rises from the plain bending by 1 / kcrit.
    {
        const double plain = CheckUtilisation(p, 9);
        ASSERT_GT(plain, 0.0);
        bool accepted = false;
        ASSERT_TRUE(ClickAndHandle(w.KiepAseBTN, [&](QWidget* modal) {
            auto* settings = dynamic_cast<TMitAseFRMView*>(modal);
            ASSERT_NE(settings, nullptr);
            ASSERT_TRUE(settings->TuentaRB[7]->isChecked());
            settings->TuentaRB[2]->click();
            accepted = settings->ClickOK();
        }));
        ASSERT_TRUE(accepted);
        const double b = 70.0, h = 245.0, lef = 4200.0 + 2.0 * h;
        const double q = b / h, kt = (1.0 - 0.63 * q + 0.052 * q * q * q * q * q) / 3.0;
        const double Iz = h * b * b * b / 12.0, Itor = kt * h * b * b * b, Wy = b * h * h / 6.0;
        const double critical = std::acos(-1.0) * std::sqrt(7400.0 * Iz * 464.0 * Itor) / (lef * Wy);
        const double kcrit = 1.56 - 0.75 * std::sqrt(24.0 / critical);
        EXPECT_NEAR(CheckUtilisation(p, 9), plain / kcrit, 0.002 * plain);
    }

    // Analysis options: without the shear deformation the deflection of the
    // simply supported beam under its uniform load loses its shear part:
    //   w = 5 q L^4 / (384 E I) + q L^2 / (8 G (5/6) b h)
    //   shear / bending = 0.96 E h^2 / (G L^2) = 0.96 x 11000 x 245^2 / (690 x 4200^2) = 0.0521
    {
        const double withShear = DeflectionUtilisation(p, 4);
        ASSERT_GT(withShear, 0.0);
        bool accepted = false;
        ASSERT_TRUE(ClickAndHandle(w.KylmaAseBTN, [&](QWidget* modal) {
            auto* options = dynamic_cast<TAsetuksetFRMView*>(modal);
            ASSERT_NE(options, nullptr);
            ASSERT_TRUE(options->LeikkausSiirtymaCheck->isChecked());
            options->LeikkausSiirtymaCheck->click();
            options->OKbutton->click();
            accepted = options->result() == QDialog::Accepted;
        }));
        ASSERT_TRUE(accepted);
        const double shearPart = 0.96 * 11000.0 * 245.0 * 245.0 / (690.0 * 4200.0 * 4200.0);
        EXPECT_NEAR(DeflectionUtilisation(p, 4), withShear / (1.0 + shearPart), 0.002 * withShear);
    }

    // Floor vibration: the limit a of the deflection under a 1 kN point load
    // from 1.5 to 1.0 mm/kN (EN 1995-1-1 7.3.3 (7.3)); the check w / a
    // rises by 1.5 / 1.0.
    {
        int id = -1;
        double before = 0.0;
        for (int r = 0; r < p.vibrationResults.rowCount; ++r)
            if (p.vibrationResults.GetReal(r, 2) == 1.5) {
                id = p.vibrationResults.GetInt(r, 1);
                before = p.vibrationResults.GetReal(r, 0);
            }
        ASSERT_GE(id, 0);
        ASSERT_GT(before, 0.0);
        bool accepted = false;
        ASSERT_TRUE(ClickAndHandle(w.VarahtelyAseBTN, [&](QWidget* modal) {
            auto* options = dynamic_cast<TAsetuksetFRMView*>(modal);
            ASSERT_NE(options, nullptr);
            ASSERT_TRUE(options->ValueListEditor1->SetValue(0, "1.0"));
            options->OKbutton->click();
            accepted = options->result() == QDialog::Accepted;
        }));
        ASSERT_TRUE(accepted);
        double after = -1.0, limit = 0.0;
        for (int r = 0; r < p.vibrationResults.rowCount; ++r)
            if (p.vibrationResults.GetInt(r, 1) == id) {
                after = p.vibrationResults.GetReal(r, 0);
                limit = p.vibrationResults.GetReal(r, 2);
            }
        EXPECT_DOUBLE_EQ(limit, 1.0);
        EXPECT_NEAR(after, before * 1.5, 1e-6 * before);
    }

    // A cancelled window changes nothing and runs nothing.
    {
        const double before = DeflectionUtilisation(p, 4);
        const int runs = w.DesignRuns().started;
        ASSERT_TRUE(ClickAndHandle(w.SiirAseBTN, [&](QWidget* modal) {
            auto* settings = dynamic_cast<TMitAseFRMView*>(modal);
            ASSERT_NE(settings, nullptr);
            settings->Ylper[0]->setEditText("200");
            settings->reject();
        }));
        EXPECT_EQ(w.DesignRuns().started, runs);
        EXPECT_DOUBLE_EQ(DeflectionUtilisation(p, 4), before);
    }
}

// The fire window: the required fire resistance reaches the fire design.
// Only the bottom edge of the 70 x 245 C24 joist is exposed (the user
// unticks the sides; the floor covers the top). EN 1995-1-2 4.2.2 with
// beta_n = 0.8 mm/min (sawn softwood, Table 3.1), d0 = 7 mm and k0 = 1
// from 20 minutes on (Table 4.1):
//   R30: d_ef = 0.8 x 30 + 1 x 7 = 31 mm; residual 70 x (245 - 31) = 70 x 214
//   R60: d_ef = 0.8 x 60 + 1 x 7 = 55 mm; residual 70 x (245 - 55) = 70 x 190
// The fire combination G + psi1 Q (EN 1990 6.4.3.3, psi1 = 0.5 of the
// imposed load) on the 600 mm spacing, with the self weight of the whole
// section (rho_mean 420 kg/m3):
//   q_fi = 1.0 x 0.6 + 0.07 x 0.245 x 4.120 + 0.5 x 2.0 x 0.6 = 1.2707 kN/m
//   M_fi = 1.2707 x 4.2^2 / 8 = 2.8018 kNm
// Fire strength fm,d,fi = kmod,fi kfi fm,k / gammaM,fi = 1.0 x 1.25 x 24 / 1.0
// = 30 N/mm2 (EN 1995-1-2 2.3, Table 2.1):
//   R30: W = 70 x 214^2 / 6 = 534 287 mm3; sigma = 5.244 N/mm2; 17.48 %
// M_fi and fm,d,fi do not depend on the time, and W = b h^2 / 6, so the
// bending utilisation rises from R30 to R60 by (214 / 190)^2 = 1.26856.
TEST(SettingsButtons, FireResistanceTimeReachesTheFireDesign)
{
    ProgramHome home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowWith70x245(w));
    QELPUU_data& p = w.Project();
    TurnTo(w, TpaaikkunaFRM::DesignPage);
    ASSERT_TRUE(w.Panel64->isVisible());
    // The fire design alone, so the results of the run are the fire's.
    Tick(w.FireCheck);
    Tick(w.FireJannitysCheck);
    if (w.KylmaCheck->isChecked())
        w.KylmaCheck->click();

    const auto setTime = [&](const char* minutes) {
        bool accepted = false;
        const int runs = w.DesignRuns().started;
        EXPECT_TRUE(ClickAndHandle(w.PaloAseBTN, [&](QWidget* modal) {
            auto* fire = dynamic_cast<TFireFRMView*>(modal);
            ASSERT_NE(fire, nullptr);
            for (int side : {TFireFRM::Left, TFireFRM::Top, TFireFRM::Right})
                if (fire->FireCheck[side]->isChecked())
                    fire->FireCheck[side]->click();
            if (!fire->FireCheck[TFireFRM::Bottom]->isChecked())
                fire->FireCheck[TFireFRM::Bottom]->click();
            fire->ComboBox11->setEditText(minutes);
            accepted = fire->ClickOK();
        }));
        EXPECT_TRUE(accepted);
        EXPECT_EQ(w.DesignRuns().started, runs + 1);
    };

    // The design tree's information lines show d_ef.
    if (!w.InfoOnOffBTN->isChecked())
        w.InfoOnOffBTN->click();
    const auto shows = [&](const std::string& line) {
        for (QTreeWidgetItemIterator it(w.MitoitusTulokset); *it; ++it)
            if ((*it)->text(0).toStdString() == line)
                return true;
        return false;
    };
    const std::string def = p.vocabulary.GetText(530, 16);

    setTime("30");
    EXPECT_EQ(p.fire.fireReals[1], 30.0);
    EXPECT_TRUE(shows(def + " 31.00 mm"));
    const double r30 = CheckUtilisation(p, 9);
    ASSERT_GT(r30, 0.0);
    const double qFire = 1.0 * 0.6 + 0.07 * 0.245 * 420.0 * 9.81e-3 + 0.5 * 2.0 * 0.6;  // kN/m
    const double moment = qFire * 4.2 * 4.2 / 8.0 * 1e6;                                   // Nmm
    EXPECT_NEAR(r30, 100.0 * moment / (70.0 * 214.0 * 214.0 / 6.0) / 30.0, 0.001 * r30);

    setTime("60");
    EXPECT_EQ(p.fire.fireReals[1], 60.0);
    EXPECT_TRUE(shows(def + " 55.00 mm"));
    const double r60 = CheckUtilisation(p, 9);
    EXPECT_NEAR(r60, r30 * (214.0 / 190.0) * (214.0 / 190.0), 1e-4 * r60);
}

// Project information from the result-file page: the new author shows in
// the result text at once when the first section is in the file.
TEST(ResultFilePageButtons, ProjectInformationRebuildsTheResultText)
{
    ProgramHome home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowWith70x245(w));
    TurnTo(w, TpaaikkunaFRM::ResultFilePage);
    ASSERT_TRUE(w.ProjektiInfoBTN->isEnabled());
    const std::string author = "A. N. Author of the joists";
    ASSERT_EQ(w.TulosRichEditAll->toPlainText().toStdString().find(author), std::string::npos);
    bool opened = false;
    ASSERT_TRUE(ClickAndHandle(w.ProjektiInfoBTN, [&](QWidget* modal) {
        auto* info = dynamic_cast<TProjektiTiedotFRMView*>(modal);
        ASSERT_NE(info, nullptr);
        opened = true;
        info->edits[0]->setText(QString::fromStdString(author));
        info->OKbutton->click();
    }));
    ASSERT_TRUE(opened);
    EXPECT_EQ(w.Project().projectTexts[0], author);
    EXPECT_NE(w.TulosRichEditAll->toPlainText().toStdString().find(author), std::string::npos);
}

// The accessories page's figure has the picture menu of the other figures:
// picture to the clipboard.
TEST(AccessoriesPage, FigureHasThePictureMenu)
{
    ProgramHome home;
    TpaaikkunaFRM w({FloorBeam});
    ASSERT_TRUE(ShowWith70x245(w));
    w.resize(1000, 800);
    TurnTo(w, TpaaikkunaFRM::AccessoriesPage);
    QWidget* figure = w.PaintBox3;
    ASSERT_EQ(figure->contextMenuPolicy(), Qt::CustomContextMenu);
    ASSERT_GT(figure->width(), 5);
    QString first;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        first = menu->actions().value(0)->text();
        menu->setActiveAction(menu->actions().value(0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    emit figure->customContextMenuRequested(QPoint(10, 10));
    EXPECT_EQ(first.toStdString(), w.Project().vocabulary.GetText(111, 1));
    EXPECT_EQ(home.clipboard.formats.count("image/png"), 1u);
}
