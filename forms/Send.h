#pragma once

#include "core/messaging/MessageWindow.h"
#include "core/presentation/SendControlsToBuild.h"
#include "core/presentation/SendPresenter.h"
#include "core/presentation/SendView.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class LogView;
class QMenu;
class QPushButton;
class QStatusBar;
class FormsApplication;

// The Send/Receive window: sends a typed text to a typed host and logs what arrives. Its rules are
// the presenter's; the window draws them.
class TSndForm final : public QWidget, public quillet::SendView, public quillet::TextSender {
    Q_OBJECT

public:
    explicit TSndForm(quillet::SendWindowLinks links);
    ~TSndForm() override;

    // Run once by the application right after construction.
    void FormCreate() { Presenter.create(); }
    void FormClose() { Presenter.close(); }

    void SendText(const std::string& text, const std::string& host) override {
        Presenter.SendText(text, host);
    }
    void showAndBringToFront() { Presenter.showAndBringToFront(); }

    bool listening() const { return Presenter.listening(); }
    int port() const { return Presenter.port(); }

    // Showing the window builds its controls the first time; this builds them at once.
    void buildControls();
    void setVisible(bool visible) override;

    // SendView
    std::string boxText(Box box) const override;
    void setBoxText(Box box, const std::string& text) override;
    void showItems(Box box, const std::vector<std::string>& items) override;
    void logChanged(quillet::ReceivedLog::Update update) override;
    void clearLog() override;
    void showStatusText(const std::string& text) override;
    void bringUp() override;
    bool inFront() const override;
    quillet::OuterPlace outerPlace() const override;
    void moveOuter(int left, int top) override;
    void resizeOuter(int width, int height) override;
    void post(std::function<void()> call) override;
    void postAfter(std::chrono::milliseconds delay, std::function<void()> call) override;
    void showSortMarks(bool hostsSorted, bool messagesSorted) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    LogView* Rx = nullptr;
    QStatusBar* StatusBar = nullptr;
    QFrame* Bevel1 = nullptr;
    QComboBox* ToHost = nullptr;
    QComboBox* Msg = nullptr;
    QPushButton* SndBtn = nullptr;
    QMenu* EditPopup1 = nullptr;
    QAction* SortHosts1 = nullptr;
    QAction* SortMessages1 = nullptr;

    void createControls();
    void createEditMenu();
    void createAccessKeys();
    void layOutControls();
    QComboBox* box(Box which) const { return which == Box::Host ? ToHost : Msg; }

    // Built when the window is first shown (laying out the log loads the desktop's fonts).
    std::optional<quillet::SendControlsToBuild> toBuild_{std::in_place};

    // Outer size from the settings file, applied again once the window manager's frame is known.
    std::optional<QSize> wantedOuterSize_;

public:
    // The window's rules, with its handlers (SndBtnClick, AddHost1Click, ...) under their names.
    quillet::SendPresenter Presenter;
};

// What the window takes from the application object, with its gateway link and Receive flag.
quillet::SendWindowLinks sendWindowLinks(FormsApplication& application,
                                         quillet::GatewayLink& gateway,
                                         std::function<bool()> receiveFlag);

extern TSndForm* SndForm;
