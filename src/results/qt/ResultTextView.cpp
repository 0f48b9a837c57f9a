#include "ResultTextView.h"

#include "ResultPageLists.h"
#include "TextSection.h"

#include <QComboBox>
#include <QList>
#include <QSignalBlocker>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

void ShowTextSection(QTextEdit& edit, const TextSection& section)
{
    const double pixelsPerPoint = edit.logicalDpiX() / 72.0;
    edit.clear();
    QTextDocument* document = edit.document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (int i = 0; i < section.LineCount(); ++i) {
        QList<QTextOption::Tab> tabs;
        for (double stop : section.TabStopsOfLine(i))
            tabs.append(QTextOption::Tab(stop * pixelsPerPoint, QTextOption::LeftTab));
        QTextBlockFormat format;
        format.setTabPositions(tabs);
        if (i == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        cursor.insertText(QString::fromStdString(section.Line(i)));
    }
    cursor.endEditBlock();
}

void ShowResultList(QComboBox& box, const ResultList& list)
{
    const QSignalBlocker quiet(box);
    box.clear();
    for (const std::string& item : list.items)
        box.addItem(QString::fromStdString(item));
    box.setCurrentIndex(list.selected);
}
