/*
 * Shows the terms of use and agreement lines for the project's current subfolder and reports
 * whether the user agreed. The constructor builds the widgets and then calls FormShow, which finds
 * the subfolder list, takes captions and the terms file's name from it, and ends with
 * LoadAgreementLines, which reads the same list through the stored listPath_. The result starts at
 * 1 and becomes 0 only through the OK button, so both the result pointer and the project must be
 * non-null.
 */
#include "TLicenseFRM.h"

#include "CSVTiedosto.h"
#include "QELPUU_data.h"
#include "textfile.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TLicenseFRM::TLicenseFRM(QWidget* owner, int* result, QELPUU_data* project)
    : QDialog(owner), result_(result), project_(project)
{
    *result_ = 1;
    setObjectName("TLicenseFRM");
    setModal(true);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    CANCELbutton = new QPushButton("Cancel", this);
    CANCELbutton->setObjectName("CANCELbutton");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(CANCELbutton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1, 3);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    // Cancel, Escape and closing the window all leave the result at 1.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        *result_ = 0;
        accept();
    });
    connect(CANCELbutton, &QPushButton::clicked, this, [this] { reject(); });
    FormShow();
}

void TLicenseFRM::FormShow()
{
    CSVTiedosto list;
    list.ReadAsDataFile();
    const std::string folder = project_->ProgramFolder();
    listPath_ = textfile::findInFolder(folder, QELPUU_data::SubfolderFileName);
    if (!listPath_.empty())
        list.LoadFromFile(listPath_);
    // Each caption is replaced only if its row exists, so a shorter group 2 keeps the built-in
    // button texts.
    if (list.GetRowCount(2) >= 1)
        setWindowTitle(qs(list.GetRow(2, 1)));
    if (list.GetRowCount(2) >= 2)
        BitBtn1->setText(qs(list.GetRow(2, 2)));
    if (list.GetRowCount(2) >= 3)
        CANCELbutton->setText(qs(list.GetRow(2, 3)));

    // The index counts from 1: with k = 2 the terms file is named by row 2 of group 31, and the
    // agreement lines are sought in group 102 first.
    const int k = project_->subfolderIndex;
    bool notRead = false;
    if (k > 0 && list.GetRowCount(31) >= k) {
        std::string name = list.GetRow(31, k);
        std::replace(name.begin(), name.end(), '\\', '/');
        const std::string path = textfile::join(folder, name);
        std::vector<std::string> lines;
        if (textfile::readLines(path, lines) == 0) {
            QStringList text;
            for (const auto& line : lines)
                text << qs(line);
            RichEdit1->setPlainText(text.join('\n'));
        } else if (const textfile::ReadFailure failure = textfile::lastReadFailure();
                   !failure.missing() || !failure.link.empty()) {
            // Terms that are there but not read are never passed over in
            // silence: the box says which file and why.
            RichEdit1->setPlainText(qs(textfile::notReadSentence(path, "terms-of-use file", failure)));
            notRead = true;
        }
    }
    // A text of one line or none hides the box, except that a read failure is shown even when its
    // sentence is a single line.
    RichEdit1->setVisible(notRead || RichEdit1->document()->blockCount() > 1);
    LoadAgreementLines(k);
}

void TLicenseFRM::LoadAgreementLines(int k)
{
    if (k <= 0)
        return;
    CSVTiedosto list;
    list.ReadAsDataFile();
    if (!listPath_.empty())
        list.LoadFromFile(listPath_);
    // A subfolder's own group wins over the shared one: k = 3 tries group 103, then 100, and with
    // both empty the memo is hidden.
    int group = 100 + k;
    if (list.GetRowCount(group) == 0)
        group = 100;
    if (list.GetRowCount(group) == 0) {
        Memo1->hide();
        return;
    }
    Memo1->show();
    // appendPlainText adds to what is there, so a repeated call would double the lines without
    // this.
    Memo1->clear();
    for (int r = 1; r <= list.GetRowCount(group); ++r)
        Memo1->appendPlainText(qs(list.GetRow(group, r)));
}
