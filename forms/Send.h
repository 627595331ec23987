#pragma once

#include "core/messaging/MessageExchange.h"
#include "core/net/UdpClient.h"
#include "core/net/UdpServer.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// The Send/Receive window: sends a typed text to a typed host and logs what arrives.
class TSndForm final : public QWidget, public quillet::MessageWindow, public quillet::TextSender {
    Q_OBJECT

public:
    TSndForm();
    ~TSndForm() override;

    // Run once by the application right after construction.
    void FormCreate();

    void SendText(const std::string& text, const std::string& host) override;

    void SndBtnClick();
    void IdUDPServer1UDPRead(const quillet::ReceivedDatagram& datagram);
    void Clearreceived1Click();

    // MessageWindow
    std::string hostText() const override;
    void setHostText(const std::string& host) override;
    std::string messageText() const override;
    void setMessageText(const std::string& text) override;
    void addLogLine(const std::string& line) override;
    void setStatusText(const std::string& text) override;
    void showAndBringToFront() override;
    bool receiveFlag() const override;

    QPlainTextEdit* Rx = nullptr;
    QStatusBar* StatusBar = nullptr;
    QFrame* Bevel1 = nullptr;
    QComboBox* ToHost = nullptr;
    QComboBox* Msg = nullptr;
    QPushButton* SndBtn = nullptr;
    QMenu* EditPopup1 = nullptr;
    std::unique_ptr<quillet::UdpClient> IdUDPClient1;
    std::unique_ptr<quillet::UdpServer> IdUDPServer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createUdpComponents();
    void layOutControls();
    void scheduleRefresh();
    void refresh();

    quillet::MessageExchange exchange_;
    // What the message logic has changed since the widgets were last brought up to date.
    struct PendingChanges {
        QStringList logLines;
        std::optional<QString> status;
        std::optional<QString> host;
        bool bringToFront = false;
        bool scheduled = false;
    } pending_;
    QElapsedTimer lastRefresh_;
};

extern TSndForm* SndForm;
