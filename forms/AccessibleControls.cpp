#include "forms/AccessibleControls.h"

#include "forms/AccessibleLogView.h"
#include "forms/LogView.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

namespace {

// What Qt's own view of a combo box offers (the drop-down list and the field as children, the
// value, opening the list), named as any other control is: its accessible name, else its buddy.
class NamedComboBox final : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    int childCount() const override { return box()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i)->object() == child->object())
                return i;
        return -1;
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? box()->currentText() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = box()->isEditable();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << showMenuAction();
    }

    void doAction(const QString& action) override {
        if (action != showMenuAction())
            return QAccessibleWidget::doAction(action);
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* accessibleControl(const QString& className, QObject* object) {
    if (auto* log = qobject_cast<LogView*>(object); log && className == QLatin1String("LogView"))
        return makeAccessibleLogView(log);
    if (auto* box = qobject_cast<QComboBox*>(object);
        box && className == QLatin1String("QComboBox") && !box->accessibleName().isEmpty())
        return new NamedComboBox(box);
    // A line drawn between parts of a window is a separator, not a frame to look into.
    if (auto* line = qobject_cast<QFrame*>(object);
        line && className == QLatin1String("QFrame") &&
        (line->frameShape() == QFrame::HLine || line->frameShape() == QFrame::VLine))
        return new QAccessibleWidget(line, QAccessible::Separator);
    // Asked first under the window's own class, which Qt knows nothing of.
    if (auto* window = qobject_cast<QWidget*>(object);
        window && window->windowType() == Qt::Window &&
        className == QLatin1String(object->metaObject()->className()) &&
        object->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleControls() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    (void)installed;
}
