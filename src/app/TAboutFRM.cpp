/*
 * Builds two modal dialogs whose captions come from the project's vocabulary, addressed by group
 * and row. The first needs a project and fills itself during construction: FormShow hands the
 * computer's facts to ShowVersionAndComputerInfo and then loads the about text, so the widgets
 * must exist before that call. The second asks a yes/no question, works without a project, and
 * returns its outcome through the caller's pointers in Answer, which both buttons reach. Those
 * pointers are stored, so their targets must outlive the dialog's use.
 */
#include "TAboutFRM.h"

#include "CSVTiedosto.h"
#include "QELPUU_data.h"
#include "TextBoxFile.h"
#include "WelcomePage.h"
#include "textfile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The length is passed along, so the conversion does not stop at a NUL inside the text.
QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// ---- About -------------------------------------------------------------

TAboutFRM::TAboutFRM(QWidget* owner, QELPUU_data* project) : QDialog(owner), project_(project)
{
    setObjectName("TAboutFRM");
    setModal(true);
    // Closing only hides the window, so the object and its public widgets stay valid for the
    // owner.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    // Scales the default size instead of fixing one: a 10 point font becomes 12 point.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Label1->setFont(bold);
    IdentifierL = new QLabel(this);
    IdentifierL->setObjectName("IdentifierL");
    ComputerInfoL = new QLabel(this);
    ComputerInfoL->setObjectName("ComputerInfoL");
    RichEdit1 = new QTextBrowser(this);
    RichEdit1->setObjectName("RichEdit1");
    // A clicked link must not replace the about text with another document.
    RichEdit1->setOpenLinks(false);
    OKbutton = new QPushButton("OK", this);
    OKbutton->setObjectName("OKbutton");
    OKbutton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(IdentifierL);
    layout->addWidget(ComputerInfoL);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(buttons);
    resize(640, 380);
    connect(OKbutton, &QPushButton::clicked, this, &QDialog::accept);
    FormShow();
}

void TAboutFRM::FormShow()
{
    ShowVersionAndComputerInfo(welcome::PhysicalMemoryBytes(), welcome::ProcessorCount());
    // Row 1 of group 11 names the about file; without that row an empty name goes on to
    // DataFileToRead.
    const std::string about = project_->vocabulary.GetRowCount(11) >= 1 ? project_->vocabulary.GetText(11, 1) : "";
    LoadTextBoxFile(RichEdit1, project_->DataFileToRead(about));
}

void TAboutFRM::ShowVersionAndComputerInfo(std::uint64_t physicalMemoryBytes, int processors)
{
    const KieliSanasto& words = project_->vocabulary;
    CSVTiedosto identifier;
    identifier.stripFlag = 1;
    // The edition line of the data folder; an identifier file that is there
    // but is not read is told in its place, by its name and why.
    std::string shown = " ";
    // An empty path skips the load, and the failure branch tests the path again because
    // lastReadFailure would then describe some earlier read. A missing file, or one without group
    // 11, leaves the single blank.
    const std::string path = project_->DataFileToRead("identifier.dat");
    if (!path.empty() && identifier.LoadFromFile(path) == 0) {
        if (identifier.GetRowCount(11) > 0)
            shown = identifier.GetRow(11, 1);
    } else if (const textfile::ReadFailure& failure = textfile::lastReadFailure(); !path.empty() && !failure.missing()) {
        shown = textfile::notReadSentence(path, "identifier file", failure);
    }
    setWindowTitle(qs(words.GetText(821, 1)));
    OKbutton->setText(qs(words.GetText(821, 2)));
    Label1->setText(qs(words.GetText(821, 3) + " " + project_->version));
    IdentifierL->setText(qs(shown));
    const std::string computer = welcome::ComputerInfoText(words, physicalMemoryBytes, processors);
    ComputerInfoL->setText(qs(computer));
    // The vocabulary decides whether the computer line appears: without group 1261 the label is
    // filled but hidden.
    ComputerInfoL->setVisible(words.GetRowCount(1261) > 0);
}

// ---- Profile-search question --------------------------------------------

TEtsitaankoFRM::TEtsitaankoFRM(QWidget* owner, QELPUU_data* project, int* answer, int* deleteExtraLoads,
                               int* deleteHoles)
    : QDialog(owner), project_(project), answer_(answer), deleteExtraLoads_(deleteExtraLoads),
      deleteHoles_(deleteHoles)
{
    setObjectName("TEtsitaankoFRM");
    setModal(true);
    // The English captions here remain only when no project is given; otherwise ApplyLanguageTexts
    // replaces them.
    Label1 = new QLabel("Do you want to find first suitable profile?", this);
    Label1->setObjectName("Label1");
    Button1 = new QPushButton("YES", this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton("NO", this);
    Button2->setObjectName("Button2");
    CheckBox1 = new QCheckBox("Delete existing extra loadings from the model before calculation", this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox2 = new QCheckBox("Delete existing holes", this);
    CheckBox2->setObjectName("CheckBox2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CheckBox1);
    layout->addWidget(CheckBox2);
    layout->addLayout(buttons);
    // Both buttons end in accept(), so the dialog code does not tell YES from NO; only the answer
    // value does. Closing with Escape bypasses Answer and leaves the caller's variables as they
    // were.
    connect(Button1, &QPushButton::clicked, this, [this] { Answer(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Answer(0); });
    if (project_)
        ApplyLanguageTexts();
}

void TEtsitaankoFRM::ApplyLanguageTexts()
{
    const KieliSanasto& words = project_->vocabulary;
    setWindowTitle(qs(words.GetText(811, 1)));
    Label1->setText(qs(words.GetText(811, 2)));
    Button1->setText(qs(words.GetText(811, 3)));
    Button2->setText(qs(words.GetText(811, 4)));
    CheckBox1->setText(qs(words.GetText(811, 5)));
    CheckBox2->setText(qs(words.GetText(811, 6)));
    // A hidden box is still read by Answer, so unless code ticks it, this one reports 0. The holes
    // box is offered only when the project has holes.
    CheckBox1->hide();
    CheckBox2->setVisible(project_->holes.rowCount > 0);
}

void TEtsitaankoFRM::Answer(int value)
{
    // Results are written before accept(), so they are in place when a waiting exec() returns.
    if (answer_)
        *answer_ = value;
    if (deleteExtraLoads_)
        *deleteExtraLoads_ = CheckBox1->isChecked() ? 1 : 0;
    if (deleteHoles_)
        *deleteHoles_ = CheckBox2->isChecked() ? 1 : 0;
    accept();
}
