#pragma once

#include <QMessageBox>

// Moves a dialog that is being shown to the centre of its parent's window, kept on the screen.
// A dialog centres itself before it is shown but then takes back that it was placed, and a
// window manager puts a window that the program did not place where it likes, often at a
// corner of the screen. Called as the dialog is shown, when it has its final size, the move
// gives the window manager the place.
void centreOnParentWindow(QWidget *dialog);

// Gives the focus back, when `dialog` closes, to the control that had it as the dialog opened,
// in its window made active again. Without it a keyboard user may be left with no focus: a
// window manager need not activate the window that a dialog stood over, nor does Qt's offscreen
// platform.
void returnFocusOnClose(QDialog *dialog);

// A message box that opens centred on the window that shows it, and gives the focus back where
// it was when it closes.
class MessageBox : public QMessageBox
{
    Q_OBJECT
public:
    MessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
               QWidget *parent,
               Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

protected:
    void showEvent(QShowEvent *event) override;
};
