/*
 * Keeps typed combo box values as typed, reports them, and widens lists that open too narrow.
 * OnTypedValue attaches a watch owned by the box, which StopTypedValues later finds among the
 * child objects and silences.
 */
#include "ComboBoxes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QStyle>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace platform {

namespace {

class TypedValueWatch : public QObject {
public:
    TypedValueWatch(QComboBox* box, std::function<void()> take) : QObject(box), take_(std::move(take)) {}
    // An empty function rather than a null one, as calling an empty std::function throws.
    void Stop() { take_ = [] {}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Leaving the box afterwards calls take again, so take must bear a repeated value.
                take_();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                take_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> take_;
};

} // namespace

void SetTypedEditable(QComboBox* box, bool editable)
{
    box->setEditable(editable);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Must follow setEditable, which creates the line edit together with its completer.
    if (editable)
        box->setCompleter(nullptr);
}

void ShowBoxText(QComboBox* box, const QString& text)
{
    box->setEditText(text);
    if (QLineEdit* edit = box->lineEdit(); edit && !box->hasFocus())
        edit->setCursorPosition(0);
}

void OnTypedValue(QComboBox* box, std::function<void()> take)
{
    box->installEventFilter(new TypedValueWatch(box, std::move(take)));
}

void StopTypedValues(QWidget* within)
{
    for (QObject* child : within->findChildren<QObject*>()) {
        // The class has no Q_OBJECT, so qobject_cast could not tell it from other children.
        auto* watch = dynamic_cast<TypedValueWatch*>(child);
        if (!watch)
            continue;
        if (QObject* box = watch->parent())
            box->removeEventFilter(watch);
        watch->Stop();
    }
}

void FitOpenList(QWidget* shown)
{
    if (!shown || !shown->isWindow())
        return;
    auto* box = qobject_cast<QComboBox*>(shown->parentWidget());
    if (!box || box->count() == 0)
        return;
    QAbstractItemView* view = box->view();
    const QStyle* style = shown->style();
    // A column hint of 150 and a frame of 1 need 150 + 2 + 8 = 160.
    int needed = view->sizeHintForColumn(0) + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    if (box->count() > box->maxVisibleItems())
        needed += style->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (shown->width() >= needed)
        return;
    QRect place = shown->geometry();
    place.setWidth(needed);
    if (const QScreen* screen = shown->screen()) {
        const QRect room = screen->availableGeometry();
        if (place.right() > room.right())
            place.moveRight(room.right());
        // Done after the right edge, so a list wider than the screen keeps its start visible.
        if (place.left() < room.left())
            place.moveLeft(room.left());
    }
    shown->setGeometry(place);
}

} // namespace platform
