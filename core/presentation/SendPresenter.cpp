#include "core/presentation/SendPresenter.h"

#include "core/gateway/GatewayLink.h"
#include "core/settings/SendFormSettings.h"

#include <utility>

namespace quillet {

SendPresenter::SendPresenter(SendView& view, SendWindowLinks links,
                             std::unique_ptr<CodePage> legacyText,
                             std::shared_ptr<const TextCollation> collation)
    : view_(view), settingsFile_(std::move(links.settingsFile)), gateway_(links.gateway),
      receiveFlag_(std::move(links.receiveFlag)), legacyText_(std::move(legacyText)),
      exchange_(*this, *this, links.gateway, *legacyText_), hosts_(collation),
      messages_(std::move(collation)),
      receiveErrors_([this](std::function<void()> call) { view_.post(std::move(call)); },
                     std::move(links.showError)),
      server_(
          links.handOver,
          [this](const ReceivedDatagram& datagram) {
              readingBatch_ = true;
              IdUDPServer1UDPRead(datagram);
          },
          [this](std::exception_ptr error) { receiveErrors_.report(error); },
          [this] { batchHandled(); }) {}

// The server stops first (it is the last member): no datagram reaches a window half torn down.
SendPresenter::~SendPresenter() = default;

void SendPresenter::create() {
    auto settings = loadSendFormSettings(settingsFile_);
    view_.moveOuter(settings.place.left, settings.place.top);
    view_.resizeOuter(settings.place.width, settings.place.height);
    client_.setPort(settings.port);
    server_.setDefaultPort(settings.port);
    restoreLists(settings, hosts_, messages_);
    showItems(Box::Host);
    showItems(Box::Message);
    server_.open();
    gateway_.Status(*this);
}

void SendPresenter::close() {
    saveSendFormSettings(settingsFile_,
                         settingsOf(view_.outerPlace(), client_.port(), hosts_, messages_));
}

void SendPresenter::SndBtnClick() {
    exchange_.sendButtonClick();
}

void SendPresenter::IdUDPServer1UDPRead(const ReceivedDatagram& datagram) {
    exchange_.datagramReceived(datagram);
}

void SendPresenter::SendText(const std::string& text, const std::string& host) {
    sendTextThrough(client_, text, host);
}

// The settings file may have set the flags since the menu last showed.
void SendPresenter::EditPopup1Popup() {
    view_.showSortMarks(hosts_.sorted(), messages_.sorted());
}

void SendPresenter::addItem(Box box) {
    if (listOf(box).add(view_.boxText(box)))
        showItems(box);
}

void SendPresenter::removeItem(Box box) {
    if (listOf(box).remove(view_.boxText(box)))
        showItems(box);
}

void SendPresenter::setSorted(Box box, bool sorted) {
    listOf(box).setSorted(sorted);
    showItems(box);
}

void SendPresenter::toggleSorted(Box box) {
    setSorted(box, !listOf(box).sorted());
    EditPopup1Popup();
}

void SendPresenter::Clearreceived1Click() {
    log_.clear();
    view_.clearLog();
}

void SendPresenter::showItems(Box box) {
    view_.showItems(box, listOf(box).items());
}

// The message logic's changes are collected as each datagram is handled and reach the controls
// together: the log takes a burst of lines in one update, and the status text, the host box and
// the raising of the window are set once, to the last value the burst gave them. Nothing is
// painted in between, so the user sees the same window. When that happens is the pacing's to say.
// Changes made while a batch of datagrams is read are shown as soon as the batch is handled, in
// the same turn of the event loop; any others at the next turn.
void SendPresenter::scheduleRefresh(bool needed) {
    if (!needed)
        return;
    refreshDue_ = true;
    if (!readingBatch_)
        view_.post([this] { refreshIfDue(); });
}

void SendPresenter::batchHandled() {
    readingBatch_ = false;
    refreshIfDue();
}

void SendPresenter::refreshIfDue() {
    if (std::exchange(refreshDue_, false))
        refresh();
}

void SendPresenter::refresh() {
    if (const auto delay =
            pacing_.delayBeforeRefresh(RefreshPacing::Clock::now(), log_.waitingLines())) {
        view_.postAfter(*delay, [this] { refresh(); });
        return;
    }
    const auto changes = pending_.take();
    view_.logChanged(log_.takeUpdate());
    if (changes.status)
        view_.showStatusText(*changes.status);
    // A box given the text it holds would still lose its caret and selection, under the user's
    // hands when messages keep coming from the same host.
    if (changes.host && view_.boxText(Box::Host) != *changes.host)
        view_.setBoxText(Box::Host, *changes.host);
    // A window already in front is left as it is: a flood brings it up once a frame, and each
    // raise and activation is a request to the window system.
    if (changes.bringToFront && !view_.inFront())
        view_.bringUp();
}

std::string SendPresenter::hostText() const {
    return pending_.host(view_.boxText(Box::Host));
}

void SendPresenter::setHostText(const std::string& host) {
    scheduleRefresh(pending_.setHost(host));
}

std::string SendPresenter::messageText() const {
    return view_.boxText(Box::Message);
}

void SendPresenter::setMessageText(const std::string& text) {
    view_.setBoxText(Box::Message, text);
}

void SendPresenter::addLogLine(const std::string& utf8Line) {
    log_.add(utf8Line);
    scheduleRefresh(pending_.logLineAdded());
}

void SendPresenter::setStatusText(const std::string& text) {
    scheduleRefresh(pending_.setStatus(text));
}

void SendPresenter::showAndBringToFront() {
    scheduleRefresh(pending_.bringToFront());
}

} // namespace quillet
