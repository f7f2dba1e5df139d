#pragma once

#include <QMessageBox>

// Moves a dialog that is being shown to the centre of its parent's window, kept on the screen.
// A dialog centres itself before it is shown but then takes back that it was placed, and a
// window manager puts a window that the program did not place where it likes, often at a
// corner of the screen. Called as the dialog is shown, when it has its final size, the move
// gives the window manager the place.
void centreOnParentWindow(QWidget *dialog);

// A message box that opens centred on the window that shows it.
class MessageBox : public QMessageBox
{
    Q_OBJECT
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override;
};
