#pragma once

#include <QWidget>

// The About window: the program's name, the maker's picture and two notices. No logic.
// Its controls are made the first time it is shown: laying out their texts loads the desktop's
// fonts, which a program that starts in the tray need not wait for.
class TAbtForm final : public QWidget {
    Q_OBJECT

public:
    TAbtForm();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();

    bool built_ = false;
    bool placed_ = false;
};

extern TAbtForm* AbtForm;
