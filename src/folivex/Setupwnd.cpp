#include "Setupwnd.h"

#include "Qelpdfcommandswnd.h"
#include "WindowDisplay.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <string_view>

namespace folivex {

namespace {

const char* const kErrorText =
    "Error occurred during creation of the pdf document, please select \"Quit\"-button --------->";

} // namespace

bool HasRealDisplay()
{
    return !windowdisplay::ShowsNoWindow(QGuiApplication::platformName().toStdString());
}

TSetupFRM::TSetupFRM(const std::string& programPath, std::vector<std::string> arguments, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      data_(std::make_unique<KAIKKI_data>(programPath, std::move(arguments)))
{
    setObjectName("SetupFRM");
    setWindowTitle("Folivex");
    resize(901, 678);

    auto* layout = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setFixedHeight(119);
    auto* strip = new QVBoxLayout(panel);
    strip->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    Label2 = new QLabel(kErrorText, panel);
    Label2->setObjectName("Label2");
    Label2->setVisible(false);
    QuitBTN = new QPushButton("Quit", panel);
    QuitBTN->setObjectName("QuitBTN");
    top->addWidget(Label2);
    top->addStretch();
    top->addWidget(QuitBTN);
    auto* row = new QHBoxLayout;
    LoadDataBTN = new QPushButton("Load the setup", panel);
    LoadDataBTN->setObjectName("LoadDataBTN");
    RunCommandsBTN = new QPushButton("Run commands", panel);
    RunCommandsBTN->setObjectName("RunCommandsBTN");
    Button1 = new QPushButton("Show PDF commands", panel);
    Button1->setObjectName("Button1");
    row->addWidget(LoadDataBTN);
    row->addWidget(RunCommandsBTN);
    row->addWidget(Button1);
    row->addStretch();
    strip->addLayout(top);
    strip->addLayout(row);
    strip->addStretch();
    layout->addWidget(panel);

    PageControl1 = new QTabWidget(this);
    auto* setupPage = new QWidget(this);
    auto* setupLayout = new QVBoxLayout(setupPage);
    setupLayout->addWidget(new QLabel("Setup file:", setupPage));
    SetupMemo = new QPlainTextEdit(setupPage);
    SetupMemo->setObjectName("SetupMemo");
    SetupMemo->setReadOnly(true);
    SetupMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    setupLayout->addWidget(SetupMemo);
    PageControl1->addTab(setupPage, "Setup");
    CommandsMemo = new QPlainTextEdit(this);
    CommandsMemo->setObjectName("CommandsMemo");
    CommandsMemo->setReadOnly(true);
    CommandsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    PageControl1->addTab(CommandsMemo, "Commands");
    layout->addWidget(PageControl1);

    connect(QuitBTN, &QPushButton::clicked, this, &QWidget::close);
    connect(LoadDataBTN, &QPushButton::clicked, this, [this] { LoadDataBTNClick(); });
    // Buttons pressed by a person: an exception is shown, never let into
    // the event loop.
    const auto guarded = [this](void (TSetupFRM::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                QMessageBox::critical(this, "Folivex", QString::fromUtf8(e.what()));
            }
        };
    };
    connect(RunCommandsBTN, &QPushButton::clicked, this, guarded(&TSetupFRM::RunCommandsBTNClick));
    connect(Button1, &QPushButton::clicked, this, guarded(&TSetupFRM::Button1Click));
}

TSetupFRM::~TSetupFRM() = default;

void TSetupFRM::ShowSetup()
{
    SetupMemo->clear();
    const CalcCmdsCSV* main = data_->interpreter->File(0);
    if (!data_->mainFileLoaded || !main)
        return;
    // One text, set at once: a line of its own for each would lay the memo
    // out again at every line.
    const int shown = std::min(main->LineCount(), SetupLinesShown);
    QString text;
    for (int i = 0; i < shown; ++i) {
        const std::string_view line = main->Line(i);
        const std::string_view before = line.substr(0, line.find('\0'));
        if (i > 0)
            text += '\n';
        text += QString::fromUtf8(before.data(), static_cast<qsizetype>(before.size()));
    }
    if (shown < main->LineCount())
        text += QString::fromStdString("\n(" + std::to_string(main->LineCount() - shown) +
                                       " more lines are not shown here.)");
    SetupMemo->setPlainText(text);
}

void TSetupFRM::LoadDataBTNClick()
{
    ShowSetup();
}

void TSetupFRM::RunCommandsBTNClick()
{
    data_->RunCommands();
    CommandsMemo->clear();
    if (data_->interpreter->debugFlag == 1) {
        CommandsMemo->appendPlainText("[ ==== 101 ==== ]");
        for (const std::string& line : data_->interpreter->DebugLogLines())
            CommandsMemo->appendPlainText(QString::fromUtf8(line.c_str()));
    }
}

void TSetupFRM::Button1Click()
{
    TQelpdfcommandsFRM window(this, data_->developerMode, data_->interpreter.get());
    if (data_->developerMode == 1) {
        window.exec();
        return;
    }
    window.CreatePdf();
}

void TSetupFRM::ShowErrorStrip()
{
    // Only the top row stays: the error text and "Quit".
    findChild<QWidget*>("Panel1")->setFixedHeight(67);
    PageControl1->hide();
    LoadDataBTN->hide();
    RunCommandsBTN->hide();
    Button1->hide();
    Label2->setVisible(true);
    setFixedHeight(67);
    show();
    showsError_ = true;
}

bool TSetupFRM::FormShow()
{
    ShowSetup();
    if (data_->developerMode == 1) {
        resize(width(), 450);
        show();
        return true;
    }
    try {
        RunCommandsBTNClick();
        Button1Click();
    } catch (const std::exception& e) {
        error_ = e.what();
    } catch (...) {
        error_ = "unknown error";
    }
    if (!error_.empty() && HasRealDisplay()) {
        QMessageBox::critical(nullptr, "Folivex", QString::fromUtf8(error_.c_str()));
        ShowErrorStrip();
    }
    return false;
}

} // namespace folivex
