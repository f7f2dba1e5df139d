#pragma once

#include <QSlider>

// The slider of a point in a solution, from letter 0 to the last replayed letter. Left and Right
// go one letter, PageUp and PageDown ten, Home and End to either end, as on any slider; with
// Ctrl, Left and Right ask for the previous or next letter that pushes a box, which only the
// solution knows. Assistive technologies read its value as a text ("Letter 120 of 8,003: move
// 98, push 22"), which it is given, and find the same in its description.
class PointSlider : public QSlider
{
    Q_OBJECT
public:
    explicit PointSlider(QWidget *parent = nullptr);

    void setValueText(const QString &text);
    const QString &valueText() const { return m_valueText; }

signals:
    void previousPushRequested();
    void nextPushRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_valueText;
};
