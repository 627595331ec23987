#pragma once

#include <QWidget>

class QLabel;

// The About window: the program's name, the maker's picture and two notices. No logic.
class TAbtForm final : public QWidget {
    Q_OBJECT

public:
    TAbtForm();

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};

extern TAbtForm* AbtForm;
