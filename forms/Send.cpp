#include "forms/Send.h"

#include "forms/AccessibleControls.h"
#include "forms/FormsApplication.h"
#include "forms/LocalText.h"
#include "forms/LogView.h"
#include "forms/MenuItem.h"

#include "core/gateway/GatewayLink.h"
#include "core/settings/SendFormSettings.h"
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
#include <QStatusBar>
#include <QTimer>

#include <functional>
#include <utility>

TSndForm* SndForm = nullptr;

namespace {
constexpr int stripHeight = 41;
constexpr int rowTop = 8;
constexpr int rowHeight = 21;
constexpr int statusHeight = 21;
constexpr int msgLeft = 200;
constexpr int msgRightGap = 2;
constexpr int dropDownItems = 8;
} // namespace

TSndForm::TSndForm(quillet::GatewayLink& link, std::function<bool()> receiveFlag)
    : link_(link), receiveFlag_(std::move(receiveFlag)),
      legacyText_(quillet::makeAnsiCodePage(quillet::desktopAnsiCodePage())),
      exchange_(*this, *this, link, *legacyText_),
      receiveErrors_(
          [this](std::function<void()> job) {
              QMetaObject::invokeMethod(this, std::move(job), Qt::QueuedConnection);
          },
          std::bind_front(&FormsApplication::showException, Application)) {
    setWindowTitle(QStringLiteral("Send/Receive Messages"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    createControls();
    createUdpComponents();
}

// The server goes first, before any control: no datagram can then reach a destroyed control.
TSndForm::~TSndForm() {
    IdUDPServer1.reset();
    IdUDPClient1.reset();
}

// Each control's hint is also its name for screen readers; the button is named by its caption.
void TSndForm::createControls() {
    installAccessibleControls();
    Rx = new LogView(log_, this);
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
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(dropDownItems);
        box->setToolTip(QLatin1String(hint));
        box->setAccessibleName(box->toolTip());
        return box;
    };
    ToHost = makeBox("ToHost", "Enter IP or name");
    Msg = makeBox("Msg", "Enter Message");
    Msg->installEventFilter(this);
    Msg->lineEdit()->installEventFilter(this);

    SndBtn = new QPushButton(QStringLiteral("&Send"), this);
    SndBtn->setObjectName(QStringLiteral("SndBtn"));
    SndBtn->setToolTip(QStringLiteral("Right click to edit"));
    SndBtn->setAutoDefault(false);
    connect(SndBtn, &QPushButton::clicked, this, &TSndForm::SndBtnClick);

    hostList_ = std::make_unique<ListBox>(ToHost);
    messageList_ = std::make_unique<ListBox>(Msg);
    createEditMenu();

    setTabOrder(SndBtn, ToHost);
    setTabOrder(ToHost, Msg);
    layOutControls();
}

void TSndForm::createEditMenu() {
    EditPopup1 = new QMenu(this);
    EditPopup1->setObjectName(QStringLiteral("EditPopup1"));
    addMenuItem(EditPopup1, "AddHost1", "Add Host", this, &TSndForm::AddHost1Click);
    addMenuItem(EditPopup1, "RemoveHost1", "Remove Host", this, &TSndForm::RemoveHost1Click);
    SortHosts1 =
        addMenuItem(EditPopup1, "SortHosts1", "Sort Hosts", this, &TSndForm::SortHosts1Click);
    EditPopup1->addSeparator();
    addMenuItem(EditPopup1, "AddMessage1", "Add Message", this, &TSndForm::AddMessage1Click);
    addMenuItem(EditPopup1, "RemoveMessage1", "Remove Message", this,
                &TSndForm::RemoveMessage1Click);
    SortMessages1 = addMenuItem(EditPopup1, "SortMessages1", "Sort Messages", this,
                                &TSndForm::SortMessages1Click);
    EditPopup1->addSeparator();
    addMenuItem(EditPopup1, "Clearreceived1", "Clear Received", this,
                &TSndForm::Clearreceived1Click);
    SortHosts1->setCheckable(true);
    SortMessages1->setCheckable(true);
    connect(EditPopup1, &QMenu::aboutToShow, this, &TSndForm::EditPopup1Popup);

    SndBtn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SndBtn, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { EditPopup1->exec(SndBtn->mapToGlobal(at)); });
    // From the keyboard: the menu key (which Qt turns into the request above) or Shift+F10 on the
    // focused button opens the menu below it.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), SndBtn);
    menuKey->setContext(Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this,
            [this] { EditPopup1->exec(SndBtn->mapToGlobal(SndBtn->rect().bottomLeft())); });
}

void TSndForm::createUdpComponents() {
    IdUDPClient1 = std::make_unique<quillet::UdpClient>();
    IdUDPServer1 = std::make_unique<quillet::UdpServer>(
        Application->mainThreadHandOver(), std::bind_front(&TSndForm::IdUDPServer1UDPRead, this),
        [this](std::exception_ptr error) { receiveErrors_.report(error); });
}

void TSndForm::FormCreate() {
    auto settings = quillet::loadSendFormSettings(Application->settingsFile());
    moveOuter(settings.place.left, settings.place.top);
    resizeOuter(settings.place.width, settings.place.height);
    IdUDPClient1->setPort(settings.port);
    IdUDPServer1->setDefaultPort(settings.port);
    quillet::restoreLists(settings, hostList_->list(), messageList_->list());
    hostList_->showItems();
    messageList_->showItems();
    IdUDPServer1->open();
    link_.Status(*this);
}

void TSndForm::SendText(const std::string& text, const std::string& host) {
    quillet::sendTextThrough(*IdUDPClient1, text, host);
}

void TSndForm::SndBtnClick() {
    exchange_.sendButtonClick();
}

void TSndForm::IdUDPServer1UDPRead(const quillet::ReceivedDatagram& datagram) {
    exchange_.datagramReceived(datagram);
}

void TSndForm::FormClose() {
    quillet::saveSendFormSettings(Application->settingsFile(),
                                  quillet::settingsOf(outerPlace(), IdUDPClient1->port(),
                                                      hostList_->list(), messageList_->list()));
}

// The check marks follow the lists' flags, which the settings file may have set.
void TSndForm::EditPopup1Popup() {
    SortMessages1->setChecked(messageList_->list().sorted());
    SortHosts1->setChecked(hostList_->list().sorted());
}

void TSndForm::AddHost1Click() {
    hostList_->add();
}

void TSndForm::RemoveHost1Click() {
    hostList_->remove();
}

// The item has inverted its own check mark by now; the list takes the new mark as its flag.
void TSndForm::SortHosts1Click() {
    hostList_->setSorted(SortHosts1->isChecked());
}

void TSndForm::AddMessage1Click() {
    messageList_->add();
}

void TSndForm::RemoveMessage1Click() {
    messageList_->remove();
}

void TSndForm::SortMessages1Click() {
    messageList_->setSorted(SortMessages1->isChecked());
}

void TSndForm::Clearreceived1Click() {
    log_.clear();
    Rx->clear();
}

std::string TSndForm::hostText() const {
    return pending_.host(toLocalText(ToHost->currentText()));
}

void TSndForm::setHostText(const std::string& host) {
    scheduleRefresh(pending_.setHost(host));
}

std::string TSndForm::messageText() const {
    return toLocalText(Msg->currentText());
}

void TSndForm::setMessageText(const std::string& text) {
    Msg->setEditText(fromLocalText(text));
}

// The message logic's changes to the window are collected as each datagram is handled and reach
// the widgets together: the log takes a burst of lines in one insertion, and the status text, the
// host box and the raising of the window are set once, to the last value the burst gave them.
// Nothing is painted in between, so the user sees the same window. When that happens is the
// pacing's to say.
void TSndForm::scheduleRefresh(bool needed) {
    if (needed)
        QMetaObject::invokeMethod(this, &TSndForm::refresh, Qt::QueuedConnection);
}

void TSndForm::refresh() {
    if (const auto delay =
            pacing_.delayBeforeRefresh(quillet::RefreshPacing::Clock::now(), log_.waitingLines())) {
        QTimer::singleShot(*delay, this, &TSndForm::refresh);
        return;
    }
    const auto changes = pending_.take();
    showLogUpdate(log_.takeUpdate());
    if (changes.status)
        StatusBar->showMessage(fromLocalText(*changes.status));
    if (changes.host)
        ToHost->setEditText(fromLocalText(*changes.host));
    if (changes.bringToFront) {
        show();
        raise();
        Application->bringToFront();
    }
}

void TSndForm::showLogUpdate(quillet::ReceivedLog::Update update) {
    Rx->logChanged(update);
}

void TSndForm::addLogLine(const std::string& utf8Line) {
    log_.add(utf8Line);
    scheduleRefresh(pending_.logLineAdded());
}

void TSndForm::setStatusText(const std::string& text) {
    scheduleRefresh(pending_.setStatus(text));
}

void TSndForm::showAndBringToFront() {
    scheduleRefresh(pending_.bringToFront());
}

bool TSndForm::receiveFlag() const {
    return receiveFlag_();
}

bool TSndForm::listening() const {
    return IdUDPServer1->active();
}

int TSndForm::port() const {
    return IdUDPClient1->port();
}

// Enter in the message box sends, and the box never sees the key; Enter in the host box does not.
bool TSndForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == Msg || watched == Msg->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SndBtnClick();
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
    const int w = width();
    const int h = height();
    SndBtn->setGeometry(4, rowTop, 49, rowHeight);
    ToHost->setGeometry(56, rowTop, 137, rowHeight);
    Msg->setGeometry(msgLeft, rowTop, std::max(0, w - msgRightGap - msgLeft), rowHeight);
    Bevel1->setGeometry(0, stripHeight - 2, w, 2);
    StatusBar->setGeometry(0, h - statusHeight, w, statusHeight);
    Rx->setGeometry(0, stripHeight, w, std::max(0, h - stripHeight - statusHeight));
}

quillet::OuterPlace TSndForm::outerPlace() const {
    const QRect bounds = frameGeometry();
    return {bounds.left(), bounds.top(), bounds.width(), bounds.height()};
}

void TSndForm::moveOuter(int left, int top) {
    move(left, top); // a window's position is that of its frame
}

void TSndForm::resizeOuter(int width, int height) {
    wantedOuterSize_ = QSize(width, height);
    resize(*wantedOuterSize_ - (frameGeometry().size() - size()));
}

// Until a window manager has framed the window, its frame counts as nothing; once the frame is
// there, the size from the settings file is applied again so the outer bounds come out as stored.
bool TSndForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (wantedOuterSize_ && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        frameGeometry().size() != size()) {
        const QSize outer = *std::exchange(wantedOuterSize_, std::nullopt);
        resize(outer - (frameGeometry().size() - size()));
    }
    return handled;
}

// Closing hides the window after saving its settings; a save that fails keeps it open.
void TSndForm::closeEvent(QCloseEvent* event) {
    if (runCloseHandler(event, [this] { FormClose(); }))
        wantedOuterSize_.reset();
}
