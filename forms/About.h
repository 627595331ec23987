#pragma once

#include <QWidget>

// The About window: the program's name, the maker's picture and two notices. No logic.
class TAbtForm final : public QWidget {
    Q_OBJECT

public:
    TAbtForm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};

extern TAbtForm* AbtForm;
