/*
 * Draws the send and receive window and passes clicks, Enter and closing to the presenter, which
 * calls back through the view methods here. Until the window is first shown it has no controls:
 * box texts, lists, sort marks and status text wait in toBuild_, and while that is set the control
 * pointers are still null. buildControls() empties it, creates the controls and replays the kept
 * values, after which the same methods work on the controls directly. Text passes between the
 * presenter's strings and Qt's through fromLocalText and toLocalText.
 */
#include "forms/Send.h"

#include "forms/AccessibleControls.h"
#include "forms/FormsApplication.h"
#include "forms/LocalText.h"
#include "forms/LocaleCollation.h"
#include "forms/LogView.h"
#include "forms/MenuItem.h"

#include "core/presentation/SendLayout.h"
#include "core/text/AnsiCodePage.h"
#include "core/text/LocaleCodePage.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

TSndForm* SndForm = nullptr;

namespace {
using namespace quillet::send_layout;

// A box's drop-down list, with the text in the box kept as it is.
void fillBox(QComboBox* box, const std::vector<std::string>& items, const QString& text) {
    QStringList shown;
    shown.reserve(qsizetype(items.size()));
    for (const auto& item : items)
        shown.append(fromLocalText(item));
    // Clearing and refilling changes the current index and text several times; with signals
    // blocked no listener sees those passing states.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(shown);
    // Adding items to an empty box makes the first one current and puts it in the edit field.
    // Dropping that choice also clears the field, so the text is set last.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

} // namespace

quillet::SendWindowLinks sendWindowLinks(FormsApplication& application,
                                         quillet::GatewayLink& gateway,
                                         std::function<bool()> receiveFlag) {
    // The exception handler keeps a plain pointer to the application, which must therefore outlive
    // these links.
    return {application.settingsFile(), application.mainThreadHandOver(), gateway,
            std::move(receiveFlag),
            std::bind_front(&FormsApplication::showException, &application)};
}

// Presenter is the last member, so toBuild_ is already filled and the control pointers are null
// when it is given *this.
TSndForm::TSndForm(quillet::SendWindowLinks links)
    : Presenter(*this, std::move(links), quillet::makeAnsiCodePage(quillet::desktopAnsiCodePage()),
                std::make_shared<LocaleCollation>()) {
    setWindowTitle(QStringLiteral("Send/Receive Messages"));
    // With CustomizeWindowHint only the hints listed here apply, which leaves out the minimize and
    // maximize buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

// The presenter, and with it the server, goes before any control: no datagram can then reach a
// destroyed control.
TSndForm::~TSndForm() = default;

// show() comes through here too, so the controls exist before the window appears. Hiding a window
// that was never shown builds nothing.
void TSndForm::setVisible(bool visible) {
    if (visible)
        buildControls();
    QWidget::setVisible(visible);
}

void TSndForm::buildControls() {
    if (!toBuild_)
        return;
    // Emptied before anything is created: the calls below test toBuild_, and while it was set they
    // would write the values back into it, or return early, instead of reaching the controls.
    const quillet::SendControlsToBuild given = *std::exchange(toBuild_, std::nullopt);
    createControls();
    for (const Box which : {Box::Host, Box::Message})
        fillBox(box(which), given.box(which).items, fromLocalText(given.box(which).text));
    showStatusText(given.statusText);
    showSortMarks(given.hostsSorted, given.messagesSorted);
    Rx->logChanged(quillet::everyShownLine(Presenter.log()));
}

// Each control's hint is also its name for screen readers; the button is named by its caption.
void TSndForm::createControls() {
    installAccessibleControls();
    Rx = new LogView(Presenter.log(), this);
    Rx->setObjectName(QStringLiteral("Rx"));
    Rx->setFocusPolicy(Qt::ClickFocus);
    Rx->setToolTip(QStringLiteral("Received messages"));
    Rx->setAccessibleName(Rx->toolTip());

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    const auto makeBox = [this](const char* name, const char* hint) {
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setEditable(true);
        // Enter must not add the typed text to the list; the items change only through fillBox().
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(dropDownItems);
        box->setToolTip(QLatin1String(hint));
        box->setAccessibleName(box->toolTip());
        return box;
    };
    ToHost = makeBox("ToHost", "Enter IP or name");
    Msg = makeBox("Msg", "Enter Message");
    // The filter sits on both the box and its inner line edit, so Enter is caught whichever of
    // them gets the key.
    Msg->installEventFilter(this);
    Msg->lineEdit()->installEventFilter(this);

    SndBtn = new QPushButton(QStringLiteral("&Send"), this);
    SndBtn->setObjectName(QStringLiteral("SndBtn"));
    SndBtn->setToolTip(QStringLiteral("Right click to edit"));
    SndBtn->setAutoDefault(false);
    connect(SndBtn, &QPushButton::clicked, this, [this] { Presenter.SndBtnClick(); });

    createEditMenu();
    createAccessKeys();

    setTabOrder(SndBtn, ToHost);
    setTabOrder(ToHost, Msg);
    // Resizes before the controls existed were ignored, so the first placement has to be made
    // here.
    layOutControls();
}

void TSndForm::createEditMenu() {
    EditPopup1 = new QMenu(this);
    EditPopup1->setObjectName(QStringLiteral("EditPopup1"));
    addMenuItem(EditPopup1, "AddHost1", "Add Host", this, [this] { Presenter.AddHost1Click(); });
    addMenuItem(EditPopup1, "RemoveHost1", "Remove Host", this,
                [this] { Presenter.RemoveHost1Click(); });
    SortHosts1 = addMenuItem(EditPopup1, "SortHosts1", "Sort Hosts", this,
                             [this] { Presenter.SortHosts1Click(); });
    EditPopup1->addSeparator();
    addMenuItem(EditPopup1, "AddMessage1", "Add Message", this,
                [this] { Presenter.AddMessage1Click(); });
    addMenuItem(EditPopup1, "RemoveMessage1", "Remove Message", this,
                [this] { Presenter.RemoveMessage1Click(); });
    SortMessages1 = addMenuItem(EditPopup1, "SortMessages1", "Sort Messages", this,
                                [this] { Presenter.SortMessages1Click(); });
    EditPopup1->addSeparator();
    addMenuItem(EditPopup1, "Clearreceived1", "Clear Received", this,
                [this] { Presenter.Clearreceived1Click(); });
    // A click flips a checkable item's mark before its handler runs; showSortMarks() then sets the
    // mark the presenter wants.
    SortHosts1->setCheckable(true);
    SortMessages1->setCheckable(true);
    connect(EditPopup1, &QMenu::aboutToShow, this, [this] { Presenter.EditPopup1Popup(); });

    SndBtn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SndBtn, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { EditPopup1->exec(SndBtn->mapToGlobal(at)); });
    // From the keyboard: the menu key (which Qt turns into the request above) or Shift+F10 on the
    // focused button opens the menu below it.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), SndBtn);
    // Works only while the button itself has the focus, so Shift+F10 in the boxes is left alone.
    menuKey->setContext(Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this,
            [this] { EditPopup1->exec(SndBtn->mapToGlobal(SndBtn->rect().bottomLeft())); });
}

// The button gets its Alt key from the & in its caption; the boxes have no caption, so theirs are
// made here. The pointers are copied, so both boxes must already exist.
void TSndForm::createAccessKeys() {
    for (auto [key, target] :
         {std::pair{Qt::ALT | Qt::Key_H, ToHost}, std::pair{Qt::ALT | Qt::Key_M, Msg}}) {
        auto* accessKey = new QShortcut(QKeySequence(key), this);
        connect(accessKey, &QShortcut::activated, target,
                [target] { target->setFocus(Qt::ShortcutFocusReason); });
    }
}

void TSndForm::showSortMarks(bool hostsSorted, bool messagesSorted) {
    if (toBuild_) {
        toBuild_->hostsSorted = hostsSorted;
        toBuild_->messagesSorted = messagesSorted;
        return;
    }
    // setChecked() does not emit triggered, so setting a mark never runs the sort handlers.
    SortHosts1->setChecked(hostsSorted);
    SortMessages1->setChecked(messagesSorted);
}

std::string TSndForm::boxText(Box which) const {
    return toBuild_ ? toBuild_->box(which).text : toLocalText(box(which)->currentText());
}

void TSndForm::setBoxText(Box which, const std::string& text) {
    if (toBuild_)
        toBuild_->box(which).text = text;
    else
        box(which)->setEditText(fromLocalText(text));
}

// Replaces the list but not the text. currentText() returns a copy, which survives the clearing of
// the box in fillBox().
void TSndForm::showItems(Box which, const std::vector<std::string>& items) {
    if (toBuild_)
        toBuild_->box(which).items = items;
    else
        fillBox(box(which), items, box(which)->currentText());
}

// The call runs on the window's thread in a later turn of the event loop, never inside post()
// itself, and is dropped if the window is destroyed first.
void TSndForm::post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void TSndForm::postAfter(std::chrono::milliseconds delay, std::function<void()> call) {
    QTimer::singleShot(delay, this, std::move(call));
}

void TSndForm::showStatusText(const std::string& text) {
    if (toBuild_)
        toBuild_->statusText = text;
    else
        StatusBar->showMessage(fromLocalText(text));
}

bool TSndForm::inFront() const {
    return isVisible() && isActiveWindow();
}

void TSndForm::bringUp() {
    // Comes first, since the first show() also builds the controls.
    show();
    raise();
    Application->bringToFront();
}

// Until the log view is built, the log alone holds the lines; the view takes them when built.
void TSndForm::clearLog() {
    if (!toBuild_)
        Rx->clear();
}

void TSndForm::logChanged(quillet::ReceivedLog::Update update) {
    if (!toBuild_)
        Rx->logChanged(update);
}

// Enter in the message box sends, and the box never sees the key; Enter in the host box does not.
bool TSndForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == Msg || watched == Msg->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Presenter.SndBtnClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSndForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutControls();
}

void TSndForm::layOutControls() {
    if (toBuild_)
        return;
    const int w = width();
    const int h = height();
    // The button ends at 4 + 49 = 53 and the host box runs from 56 to 193; of the three, only the
    // message box grows with the window.
    SndBtn->setGeometry(4, rowTop, 49, rowHeight);
    ToHost->setGeometry(56, rowTop, 137, rowHeight);
    // In a window narrower than both gaps together the width would be negative, so it stops at 0.
    Msg->setGeometry(msgLeft, rowTop, std::max(0, w - msgRightGap - msgLeft), rowHeight);
    // The line takes the last two rows of the strip, ending where the log begins.
    Bevel1->setGeometry(0, stripHeight - 2, w, 2);
    StatusBar->setGeometry(0, h - statusHeight, w, statusHeight);
    Rx->setGeometry(0, stripHeight, w, std::max(0, h - stripHeight - statusHeight));
}

// Measured with the frame, as moveOuter() and resizeOuter() expect, so a stored place can be
// applied again unchanged.
quillet::OuterPlace TSndForm::outerPlace() const {
    const QRect bounds = frameGeometry();
    return {bounds.left(), bounds.top(), bounds.width(), bounds.height()};
}

void TSndForm::moveOuter(int left, int top) {
    move(left, top); // a window's position is that of its frame
}

void TSndForm::resizeOuter(int width, int height) {
    wantedOuterSize_ = QSize(width, height);
    // resize() takes the size without the frame. For an outer 400 x 300 and a frame adding 8 x 30,
    // it gets 392 x 270; with no frame known yet it gets the full 400 x 300, which event() later
    // corrects.
    resize(*wantedOuterSize_ - (frameGeometry().size() - size()));
}

// Until a window manager has framed the window, its frame counts as nothing; once the frame is
// there, the size from the settings file is applied again so the outer bounds come out as stored.
bool TSndForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (wantedOuterSize_ && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        frameGeometry().size() != size()) {
        // Emptied before resizing, because resize() can send another Resize event back into this
        // method. It also makes the correction happen once, so later resizing by the user stands.
        const QSize outer = *std::exchange(wantedOuterSize_, std::nullopt);
        resize(outer - (frameGeometry().size() - size()));
    }
    return handled;
}

// Closing hides the window after saving its settings; a save that fails keeps it open.
void TSndForm::closeEvent(QCloseEvent* event) {
    // After a successful close, a size still waiting for its frame is dropped, so the next showing
    // does not apply it.
    if (runCloseHandler(event, [this] { FormClose(); }))
        wantedOuterSize_.reset();
}
